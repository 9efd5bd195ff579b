/*
 * Runs the app's own models and QML pages in a temporary home and times the frames they draw.
 * ViewBenchProgram sets the environment, lets its caller fill the home and only then makes the
 * models; a scan through the model and a page window follow. A FrameClock attached to that window
 * records its frames, which scrolling turns into times and figuresOf sums up. Waiting goes through
 * runUntil, which keeps the event loop turning so that models and window can progress.
 */
#include "ViewBench.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "FieldGuide/FieldGuide.hpp"

// Links in the static QML module that openPage imports; the macro has to stand outside any
// namespace.
Q_IMPORT_QML_PLUGIN(SpacehoundPlugin)

namespace spacehound::bench {

// Takes a copy because it sorts the times; no times give default figures.
Figures figuresOf(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    // Nearest rank, counted from 1: of 10 times the median is the 5th (index 4), and the 95th
    // percentile is ceil(9.5), the 10th. An empty list would have no valid index.
    const auto at = [&](double share) {
        return times[static_cast<std::size_t>(std::ceil(share * static_cast<double>(times.size()))) - 1];
    };
    return { at(0.5), at(0.95), times.back() };
}

std::optional<ScrollOptions> parseScrollOptions(
    const Arguments& arguments, std::string_view countOption, const ScrollOptions& defaults)
{
    std::vector<std::string_view> names { countOption, "--size", "--step" };
    // A command without a default for frames does not accept the option.
    if (defaults.frames)
        names.push_back("--frames");
    if (!positional(arguments, names).empty())
        return std::nullopt;
    ScrollOptions options = defaults;
    // A number that cannot be read becomes 0, which the range check at the end refuses.
    if (const auto count = option(arguments, countOption))
        options.count = positiveCount(*count).value_or(0);
    if (const auto frames = option(arguments, "--frames"); frames && defaults.frames)
        options.frames = positiveCount(*frames).value_or(0);
    if (const auto step = option(arguments, "--step"))
        options.step = std::atof(step->c_str());
    if (const auto size = option(arguments, "--size");
        size && !parseSize(*size, options.width, options.height))
        return std::nullopt;
    // Text that atof cannot read gives a step of 0 and is refused here too; missing frames count
    // as 1 and pass.
    if (options.count < 1 || options.frames.value_or(1) < 1 || options.step <= 0)
        return std::nullopt;
    return options;
}

// Reaching the end early is a success with fewer times; false means that a wait ran out.
bool scrollThrough(QQuickItem& list, const FrameClock& clock, int frames, double step, ScrollTimes& times)
{
    for (int frame = 0; frame < frames; ++frame) {
        // The list's length is an estimate that changes as rows are made: read its end every step.
        const double end = list.property("originY").toDouble() + list.property("contentHeight").toDouble()
            + list.property("bottomMargin").toDouble() - list.height();
        const double from = list.property("contentY").toDouble();
        // The last step may be short: from 900 with an end of 1000 and a step of 240 it goes to
        // 1000 and adds 100 to the distance.
        const double to = std::min(end, from + step);
        if (to <= from)
            break;
        // Taken before the step is queued, so this is also the index of the first frame that ends
        // after it.
        const std::size_t before = clock.count();
        const double stepped = monotonicSeconds();
        // The step is an event, as a wheel turn is: the rows it scrolls away are deleted later by the event
        // loop, which does not happen to objects let go outside of any event.
        bool ran = false;
        bool took = false;
        QMetaObject::invokeMethod(
            &list,
            [&] {
                list.setProperty("contentY", to);
                // A list that took back the step (its estimated length shrank as rows were made) draws
                // nothing.
                took = list.property("contentY").toDouble() > from;
                ran = true;
            },
            Qt::QueuedConnection);
        if (!runUntil([&] { return ran; }, 30))
            return false;
        // Tested before waiting for a frame, since an unmoved list would use up the whole 30
        // seconds.
        if (!took)
            break;
        if (!runUntil([&] { return clock.count() > before; }, 30))
            return false;
        times.stepToFrameMs.push_back((clock.frames()[before].end - stepped) * 1000);
        times.frameMs.push_back(clock.frames()[before].ms);
        times.scrolled += to - from;
    }
    return true;
}

// A condition that already holds returns true without handling any event. The limit is checked
// between rounds of events, so one long event can overrun it.
bool runUntil(const std::function<bool()>& done, double seconds)
{
    const double until = monotonicSeconds() + seconds;
    while (!done()) {
        if (monotonicSeconds() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

FrameClock::FrameClock(QQuickWindow& window)
{
    // Direct connections read the clock as the signal is emitted; queued ones would add the wait
    // in the event loop to the frame.
    QObject::connect(
        &window, &QQuickWindow::beforeFrameBegin, &window, [this] { m_began = monotonicSeconds(); },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
            const double end = monotonicSeconds();
            m_frames.push_back({ end, (end - m_began) * 1000 });
        },
        Qt::DirectConnection);
}

namespace {

// Points the home, the settings and the data folder into `folder`.
void useHome(const QString& folder)
{
    const QByteArray home = folder.toLocal8Bit();
    // The XDG variables are set as well because inherited values would win over the folders
    // derived from HOME.
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("SPACEHOUND_DATA_DIR", home + "/data");
}

// A tree alone is not enough, as its analysis may still be running.
bool isSettled(AppModel& model)
{
    return model.scan()->hasTree() && model.scan()->phaseKind() != ScanModel::PhaseKind::scanning
        && !model.cleanup()->isAnalyzing() && !model.cleanupFlow()->isCleaning();
}

// The environment comes first: the application object and the models read it when they are made.
QTemporaryDir& preparedHome()
{
    // Static, so the folder outlives the application and models that use it and is removed at
    // exit.
    static QTemporaryDir home;
    if (home.isValid())
        useHome(home.path());
    // A platform chosen by the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to be set before the first window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return home;
}

} // namespace

// Members are made in this order and destroyed in reverse: the home sets the environment before
// the application starts, and the kit goes before the model it reads.
struct ViewBenchProgram::Parts {
    QTemporaryDir& home = preparedHome();
    // QGuiApplication keeps references to argc and argv, so they live here beside it.
    int argc = 1;
    char name[23] = "spacehound-bench-views";
    char* argv[2] = { name, nullptr };
    QGuiApplication application { argc, argv };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<ViewKit> kit; // reads the model's field guide
    bool seeded = true;
};

ViewBenchProgram::ViewBenchProgram(const std::function<bool(const QString& home)>& seed)
    : m_parts(std::make_unique<Parts>())
{
    // Seeding comes before the models are made, so they start with the home already filled.
    if (seed && m_parts->home.isValid())
        m_parts->seeded = seed(m_parts->home.path());
    ViewKit::prepareApplication();
    m_parts->model = std::make_unique<AppModel>();
    m_parts->kit = std::make_unique<ViewKit>(m_parts->model->fieldGuide());
    QmlSingleton<AppModel>::publish(m_parts->model.get());
}

// Defined here, where Parts is a complete type that unique_ptr can delete.
ViewBenchProgram::~ViewBenchProgram() = default;

bool ViewBenchProgram::isValid() const
{
    return m_parts->home.isValid() && m_parts->seeded;
}

QString ViewBenchProgram::home() const
{
    return m_parts->home.path();
}

AppModel& ViewBenchProgram::model()
{
    return *m_parts->model;
}

ViewKit& ViewBenchProgram::kit()
{
    return *m_parts->kit;
}

bool scanThroughModel(AppModel& model, const std::string& root)
{
    model.scanFolder(QByteArray::fromStdString(root));
    // Failure ends the wait too, so a failed scan is reported at once instead of at the time
    // limit.
    if (!runUntil(
            [&] { return isSettled(model) || model.scan()->phaseKind() == ScanModel::PhaseKind::failed; })) {
        std::fprintf(stderr, "the scan did not finish\n");
        return false;
    }
    if (model.scan()->phaseKind() == ScanModel::PhaseKind::failed) {
        std::fprintf(stderr, "%s\n", qPrintable(model.scan()->failureMessage()));
        return false;
    }
    return true;
}

std::unique_ptr<PageWindow> openPage(QQmlEngine& engine, const QString& page, int width, int height)
{
    // The given QML must contain an item with the id "page"; the window exposes it as a property
    // for the lookup below.
    const QString source = QStringLiteral(R"(
import QtQuick
import Spacehound

Window {
    color: AppPalette.pageBackground
    visible: true
    readonly property Item page: page
    %1
}
)")
                               .arg(page);
    QQmlComponent component(&engine);
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/bench/Page.qml")));
    auto opened = std::make_unique<PageWindow>();
    // Passed as initial properties so that the window has its size before its creation completes.
    opened->root.reset(component.createWithInitialProperties(
        { { QStringLiteral("width"), width }, { QStringLiteral("height"), height } }));
    opened->window = qobject_cast<QQuickWindow*>(opened->root.get());
    opened->page = opened->window ? opened->window->property("page").value<QQuickItem*>() : nullptr;
    // One check covers QML that failed to load, a root that is no window and a missing page, since
    // each leaves this pointer null.
    if (!opened->page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    return opened;
}

} // namespace spacehound::bench
