// spacehound-bench map-zoom ROOT [--size WxH] [--zooms N]: scans ROOT through the app model, opens the map
// page in a window of the given size (default 1320x860) drawn by Qt Quick's software renderer (offscreen
// unless QT_QPA_PLATFORM says otherwise), then N times (default 10) clicks the largest folder of the first
// ring and, once that zoom has settled, the hole. It measures each click until the first frame after it is
// on screen, and each frame the zooms draw (polish, sync, paint and flush), and prints
// {"nodes","zooms","frames","click_to_frame_ms","click_to_frame_p95_ms","click_to_frame_max_ms","frame_ms",
// "frame_p95_ms","frame_max_ms"} (medians, 95th percentiles and maxima over both directions).
// Settings and data go to a temporary home, so the developer's own are left alone.
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "App/Shell/AppModel.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/ViewCore/SunburstLayout.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "SunburstChartItem.hpp"
#include "ViewCommands.hpp"

Q_IMPORT_QML_PLUGIN(SpacehoundPlugin)

namespace spacehound::bench {
namespace {

// The page as the window shows it, on the page background.
constexpr const char* pageSource = R"(
import QtQuick
import Spacehound

Window {
    color: AppPalette.pageBackground
    visible: true
    readonly property Item page: page
    MapPage {
        id: page
        anchors.fill: parent
        presenter: SpaceExplorer {
            app: AppModel
        }
    }
}
)";

constexpr double waitSeconds = 120;

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Figures figuresOf(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[static_cast<std::size_t>(std::ceil(share * static_cast<double>(times.size()))) - 1];
    };
    return { at(0.5), at(0.95), times.back() };
}

// Runs the event loop until `done` holds; false when it does not within the bound.
bool runUntil(const std::function<bool()>& done)
{
    const double until = monotonicSeconds() + waitSeconds;
    while (!done()) {
        if (monotonicSeconds() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Points the home, the settings and the data folder into `folder`.
void useHome(const QString& folder)
{
    const QByteArray home = folder.toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("SPACEHOUND_DATA_DIR", home + "/data");
}

bool isSettled(AppModel& model)
{
    return model.scan()->hasTree() && model.scan()->phaseKind() != ScanModel::PhaseKind::scanning
        && !model.cleanup()->isAnalyzing() && !model.isCleaning();
}

// Times every frame of a window: from the start of its frame to the end of its flush.
class FrameClock {
public:
    struct Frame {
        double end = 0; // seconds on the monotonic clock
        double ms = 0;
    };

    explicit FrameClock(QQuickWindow& window)
    {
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

    [[nodiscard]] const std::vector<Frame>& frames() const { return m_frames; }
    [[nodiscard]] std::size_t count() const { return m_frames.size(); }

private:
    double m_began = 0;
    std::vector<Frame> m_frames;
};

// The window's point in the middle of the first ring's largest folder, or none when it has no folder.
std::optional<QPointF> largestFolderPoint(const SpaceExplorer& explorer, const SunburstChartItem& chart)
{
    const auto* overlay = &explorer.scan()->overlay();
    const SunburstLayout layout
        = SunburstLayout::build(explorer.center(), OverlaidTree(*explorer.tree(), *overlay), {});
    const SunburstSegment* largest = nullptr;
    for (const SunburstSegment& segment : layout.segments) {
        if (segment.depth == 1 && segment.isDirectory && (!largest || segment.size > largest->size))
            largest = &segment;
    }
    if (!largest)
        return std::nullopt;
    const auto geometry = SunburstGeometry::forSize(chart.width(), chart.height(), layout.maxDepth);
    const double radius = geometry.innerRadius(1) + geometry.ringWidth / 2;
    const double angle = (largest->start + largest->end) * std::numbers::pi;
    const QPointF local(
        geometry.center.x + radius * std::sin(angle), geometry.center.y - radius * std::cos(angle));
    return chart.mapToScene(local);
}

void click(QQuickWindow& window, QPointF point)
{
    for (const auto type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, point, point, window.mapToGlobal(point), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
}

struct ZoomTimes {
    std::vector<double> clickToFrameMs;
    std::vector<double> frameMs;
};

// Clicks, then records the time to the first frame and every frame until the zoom has settled and been
// drawn. False when the click started no zoom or the zoom did not finish.
bool zoomOnce(QQuickWindow& window, const SunburstChartItem& chart, QPointF point, const FrameClock& clock,
    ZoomTimes& times)
{
    const std::size_t first = clock.count();
    const double clicked = monotonicSeconds();
    click(window, point);
    if (chart.transitionName() == QLatin1String("none"))
        return false;
    // The last frame is the first one that began after the zoom settled.
    std::optional<std::size_t> settledAt;
    const bool finished = runUntil([&] {
        if (!settledAt && chart.progress() >= 1)
            settledAt = clock.count();
        return settledAt && clock.count() > *settledAt;
    });
    if (!finished || clock.count() == first)
        return false;
    times.clickToFrameMs.push_back((clock.frames()[first].end - clicked) * 1000);
    for (std::size_t index = first; index <= *settledAt; ++index)
        times.frameMs.push_back(clock.frames()[index].ms);
    return true;
}

struct Options {
    std::string root;
    int width = 1320;
    int height = 860;
    int zooms = 10;
};

std::optional<Options> parse(const Arguments& arguments)
{
    const Arguments roots = positional(arguments, { "--size", "--zooms" });
    Options options;
    if (roots.size() != 1)
        return std::nullopt;
    options.root = roots[0];
    if (const auto size = option(arguments, "--size");
        size && !parseSize(*size, options.width, options.height))
        return std::nullopt;
    if (const auto zooms = option(arguments, "--zooms")) {
        options.zooms = std::atoi(zooms->c_str());
        if (options.zooms < 1)
            return std::nullopt;
    }
    return options;
}

int fail(const char* why)
{
    std::fprintf(stderr, "spacehound-bench map-zoom: %s\n", why);
    return 1;
}

// The page in its window, made from `pageSource`, with the parts the measurement reaches.
struct MapWindow {
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQuickItem* page = nullptr;

    [[nodiscard]] SpaceExplorer* explorer() const
    {
        return page->property("presenter").value<SpaceExplorer*>();
    }
    [[nodiscard]] SunburstChartItem* chart() const
    {
        auto* view = page->property("explorerView").value<QQuickItem*>();
        auto* pane = view ? view->property("pane").value<QQuickItem*>() : nullptr;
        return pane ? pane->property("chart").value<SunburstChartItem*>() : nullptr;
    }
};

std::optional<MapWindow> openMap(QQmlEngine& engine, const Options& options)
{
    QQmlComponent component(&engine);
    // A qrc address, so that the page loads at once.
    component.setData(pageSource, QUrl(QStringLiteral("qrc:/bench/MapZoom.qml")));
    MapWindow map;
    map.root.reset(component.createWithInitialProperties(
        { { QStringLiteral("width"), options.width }, { QStringLiteral("height"), options.height } }));
    map.window = qobject_cast<QQuickWindow*>(map.root.get());
    map.page = map.window ? map.window->property("page").value<QQuickItem*>() : nullptr;
    if (!map.page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return std::nullopt;
    }
    return map;
}

bool scan(AppModel& model, const std::string& root)
{
    model.scanFolder(QByteArray::fromStdString(root));
    if (!runUntil(
            [&] { return isSettled(model) || model.scan()->phaseKind() == ScanModel::PhaseKind::failed; }))
        return false;
    if (model.scan()->phaseKind() == ScanModel::PhaseKind::failed) {
        std::fprintf(stderr, "%s\n", qPrintable(model.scan()->failureMessage()));
        return false;
    }
    return true;
}

void emitFigures(const ZoomTimes& times, const ScanTree& tree)
{
    const Figures click = figuresOf(times.clickToFrameMs);
    const Figures frame = figuresOf(times.frameMs);
    emit({ { "nodes", tree.nodeCount() }, { "zooms", times.clickToFrameMs.size() },
        { "frames", times.frameMs.size() }, { "click_to_frame_ms", click.median },
        { "click_to_frame_p95_ms", click.p95 }, { "click_to_frame_max_ms", click.max },
        { "frame_ms", frame.median }, { "frame_p95_ms", frame.p95 }, { "frame_max_ms", frame.max } });
}

int measure(const Options& options, AppModel& model, ViewKit& kit)
{
    if (!scan(model, options.root))
        return fail("the scan did not finish");
    QQmlEngine engine;
    kit.install(engine);
    const auto map = openMap(engine, options);
    if (!map)
        return fail("the map page did not load");
    const FrameClock clock(*map->window);
    if (!runUntil([&] { return clock.count() > 0 && map->chart() && map->explorer()->hasTree(); }))
        return fail("the map was not drawn");
    const SunburstChartItem& chart = *map->chart();
    const auto inward = largestFolderPoint(*map->explorer(), chart);
    if (!inward)
        return fail("the first ring holds no folder");
    const QPointF hole = chart.mapToScene(QPointF(chart.width() / 2, chart.height() / 2));
    ZoomTimes times;
    for (int zoom = 0; zoom < options.zooms; ++zoom) {
        if (!zoomOnce(*map->window, chart, *inward, clock, times)
            || !zoomOnce(*map->window, chart, hole, clock, times))
            return fail("a click did not zoom, or the zoom did not settle");
    }
    emitFigures(times, *map->explorer()->tree());
    return 0;
}

int mapZoom(const Arguments& arguments)
{
    const auto options = parse(arguments);
    if (!options) {
        std::fprintf(stderr, "usage: spacehound-bench map-zoom %s\n", mapZoomUsage);
        return 2;
    }
    const QTemporaryDir home;
    if (!home.isValid())
        return fail("cannot make a temporary home");
    useHome(home.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int argc = 1;
    char name[] = "spacehound-bench-views";
    char* argv[] = { name, nullptr };
    const QGuiApplication application(argc, argv);
    ViewKit::prepareApplication();
    ViewKit kit;
    AppModel model;
    QmlSingleton<AppModel>::publish(&model);
    return measure(*options, model, kit);
}

const Registration registration({ "map-zoom", mapZoomUsage, mapZoom });

} // namespace
} // namespace spacehound::bench
