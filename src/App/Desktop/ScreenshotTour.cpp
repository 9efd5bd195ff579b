/*
 * Drives the app through its pages in each appearance and saves a picture of each. The whole tour
 * is first queued as steps, which are either an action or a wait. The queue then runs on the main
 * thread until a wait's condition holds, when a timer takes over and tests it again until it
 * clears or its time is up. Frames counted from the window's signal tell when a page has come to
 * rest.
 */
#include "ScreenshotTour.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <set>

#include "App/Models/AppUsageModel.hpp"
#include "App/Models/AppsModel.hpp"
#include "App/Models/BackgroundTask.hpp"
#include "App/Models/BreakdownModel.hpp"
#include "App/Models/CleanupModel.hpp"
#include "App/Models/CompressModel.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/FindModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/Views/ViewPalette.hpp"
#include "Platform/RunningApplications.hpp"
#include "WindowCapture.hpp"

namespace spacehound {

namespace {

constexpr int pollMs = 100;
// How long a page may keep drawing or loading (a spinner, a running copy) before it is pictured as it is.
constexpr std::chrono::seconds restLimit(5);
// Also ends a wait that the rest limit cannot: one where the page stays busy or no frame is drawn.
constexpr int settleLimitSeconds = 60;

// Whether an image or a loader under `item` is still loading (Image.Loading and Loader.Loading are 2).
bool isLoading(const QQuickItem& item)
{
    // The classes are matched by name and the status read as a property, so no private Qt header
    // is needed.
    if ((item.inherits("QQuickImageBase") || item.inherits("QQuickLoader"))
        && item.property("status").toInt() == 2)
        return true;
    const QList<QQuickItem*> children = item.childItems();
    return std::ranges::any_of(children, [](const QQuickItem* child) { return isLoading(*child); });
}
constexpr QSize windowSize(1320, 860);
const QStringList appearances { QStringLiteral("light"), QStringLiteral("dark") };

} // namespace

ScreenshotTour::ScreenshotTour(AppModel& model, ViewPalette& palette, QString folder, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_palette(palette)
    , m_folder(std::move(folder))
{
    // Each poll starts the timer again itself, so a slow condition cannot let polls pile up.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_waitingWhile ? poll() : next(); });
}

QString ScreenshotTour::pageFileName(int number, const QString& page, const QString& appearance)
{
    // The number is padded to two digits: 3, "find" and "dark" give "03-find-dark.png". Page and
    // appearance are filled in by one call, so a percent sign in the page's name is not taken for
    // a place marker.
    return QStringLiteral("%1-%2-%3.png").arg(number, 2, 10, QLatin1Char('0')).arg(page, appearance);
}

QString ScreenshotTour::helpFileName(const QString& appearance)
{
    return QStringLiteral("10-help-%1.png").arg(appearance);
}

void ScreenshotTour::start()
{
    script();
    next();
}

void ScreenshotTour::run(std::function<void()> action)
{
    Step step;
    step.action = std::move(action);
    m_steps.push_back(std::move(step));
}

// The limit counts from the moment the step is reached, not from when it is queued.
void ScreenshotTour::waitWhile(std::function<bool()> condition, int limitSeconds)
{
    Step step;
    step.waitWhile = std::move(condition);
    step.limit = std::chrono::seconds(limitSeconds);
    m_steps.push_back(std::move(step));
}

void ScreenshotTour::settle(std::function<bool()> busy)
{
    // The action and the condition are separate steps that outlive this call, so they share their
    // state through a pointer.
    auto settling = std::make_shared<Settling>();
    run([this, settling] {
        // Read when the step runs, so frames drawn during earlier steps do not count.
        settling->frames = m_frames.load();
        settling->started = Clock::now();
        // A frame is asked for, so one comes even when the step changed nothing on the screen.
        if (m_window)
            m_window->update();
    });
    waitWhile(
        [this, settling, busy = std::move(busy)] {
            // Say the count is 40 at the start: a poll that sees 41 sets drawn, the next sees 42
            // and goes on waiting, and one that sees 42 again finds the page at rest.
            const int frames = m_frames.load();
            const bool drew = frames != settling->frames;
            settling->frames = frames;
            // Tested after the count is stored, so frames drawn while busy are not taken for the
            // settled page's frame.
            if (busy && busy())
                return true;
            if (!m_window)
                return false;
            if (!settling->drawn) {
                settling->drawn = drew;
                return true;
            }
            // Measured from the start of settling, busy time included, but applied only once a
            // frame has been drawn.
            if (Clock::now() - settling->started >= restLimit)
                return false;
            // Still drawing (an animation, a fading sheet), loading or working in the background: the page is
            // pictured once a poll passes without any of these.
            return drew || isLoading(*m_window->contentItem()) || backgroundPool().activeThreadCount() > 0;
        },
        settleLimitSeconds);
}

// Only queues the steps; nothing here touches the model until next() reaches it. A step may
// therefore rely on what earlier ones have done, and moving one changes what the later ones find.
void ScreenshotTour::script()
{
    run([this] { (void)QDir().mkpath(m_folder); });
    run([this] {
        // Kept so that the last steps can restore it.
        m_reduceMotion = m_palette.reduceMotion();
        m_palette.setReduceMotion(true);
        m_model.window()->setShowOnboarding(false);
    });
    waitWhile([] { return !WindowCapture::findMainWindow(); }, 30);
    run([this] { arrangeWindow(); });
    settle();
    run([this] { m_model.scan(ScanTarget::home()); });
    // A wait is skipped when its condition does not hold at once, so the scan must already report
    // its scanning phase when the step before returns.
    waitWhile([this] { return m_model.scan()->phaseKind() == ScanModel::PhaseKind::scanning; }, 900);
    waitWhile([this] { return m_model.cleanup()->isAnalyzing(); }, 300);
    run([this] { m_model.loadApplications(false); });
    run([this] {
        // Without a tree, as after a failed scan, the duplicates search is left out and the wait
        // below still covers the applications.
        if (!m_model.scan()->tree())
            return;
        m_model.findDuplicates();
        // Leaves the root's details in the scan model's cache, where the map page's inspector finds them.
        m_model.scan()->details(0, [](const std::optional<ScanModel::Details>&) {});
    });
    waitWhile(
        [this] {
            return m_model.duplicates()->phaseKind() == DuplicatesModel::PhaseKind::running
                || m_model.apps()->isLoading();
        },
        600);
    run([this] { m_model.find()->setText(QStringLiteral("report")); });
    run([this] { m_model.measureBreakdown(); });
    waitWhile([this] { return m_model.breakdown()->isMeasuring(); }, 300);
    // The later steps use m_media without a check, so this one has to stay ahead of them.
    run([this] {
        m_media = std::make_unique<TourMedia>(*m_model.compress());
        m_media->prepare();
    });
    waitWhile([this] { return m_media->isPreparing(); }, 300);
    for (const QString& appearance : appearances)
        scriptAppearance(appearance);
    // The tour set the palette directly, so applying the stored setting brings back the person's
    // own look.
    run([this] {
        m_model.settings()->applyAppearance();
        m_palette.setReduceMotion(m_reduceMotion);
    });
    // The program is not left to quit in the middle of the photo's copy.
    waitWhile([this] { return m_media->isRunning(); }, 600);
    run([] { QCoreApplication::quit(); });
}

void ScreenshotTour::scriptAppearance(const QString& appearance)
{
    run([this, appearance] { m_palette.setAppearanceSetting(appearance); });
    // Read while the script is being built, unlike the calls inside the steps, so the list of
    // pages is fixed before the first step runs.
    const QList<SectionDetails> sections = m_model.window()->sectionList();
    for (int index = 0; index < sections.size(); ++index) {
        const auto section = static_cast<WindowState::AppSection>(index);
        const QString page = WindowState::rawValue(section);
        // Captured by value, since the loop is long over when the step runs.
        run([this, section] { m_model.window()->setSection(section); });
        // Selected before settling, because the wait below looks at the usage of the selected
        // application.
        if (section == WindowState::AppSection::applications)
            run([this] { m_model.apps()->setSelectedPath(largestRunningApplication()); });
        if (section == WindowState::AppSection::compress)
            run([this] { m_media->startRunning(); });
        if (section == WindowState::AppSection::applications) {
            // A running application's usage card draws its charts from the second reading on.
            settle([this] {
                const AppUsageModel& usage = *m_model.appUsage();
                // With nothing selected, or an application that is not running, this is false at
                // once and the page settles like the others.
                return usage.bundleID() && usage.running().contains(*usage.bundleID())
                    && usage.history().size() < 2;
            });
        } else {
            settle();
        }
        run([this, index, page, appearance] { capturePage(index + 1, page, appearance); });
    }
    run([this] { m_model.window()->setHelpTopic(WindowState::HelpTopic::overview); });
    // Busy until the sheet has a rectangle, so the page behind it is not taken for the settled
    // help.
    settle([this] { return m_window && WindowCapture::currentSheetRect(*m_window).isEmpty(); });
    run([this, appearance] { captureHelp(appearance); });
    // Closed again so that the sheet does not cover the next appearance's pages.
    run([this] { m_model.window()->setHelpTopic(std::nullopt); });
    settle();
}

// Runs steps in a loop until a wait is needed, then returns to the event loop, which must run for
// the app to make progress. With the queue empty no timer is started and the tour is over.
void ScreenshotTour::next()
{
    while (!m_steps.empty()) {
        // Taken off the queue before it runs, so the queue is consistent whatever the action does.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        if (step.action)
            step.action();
        if (step.waitWhile) {
            if (!step.waitWhile())
                continue; // a condition that no longer holds makes no pause
            m_waitingWhile = std::move(step.waitWhile);
            m_deadline = Clock::now() + step.limit;
            m_timer.start(pollMs);
            return;
        }
    }
}

void ScreenshotTour::poll()
{
    // Running out of time is no error: the tour goes on with whatever is on the screen.
    if (m_waitingWhile() && Clock::now() < m_deadline) {
        m_timer.start(pollMs);
        return;
    }
    // Cleared first, because next() may store the condition of another wait.
    m_waitingWhile = {};
    next();
}

std::optional<std::string> ScreenshotTour::largestRunningApplication() const
{
    // A copy, so sorting leaves the model's own order alone. The first match below is the largest
    // only because the list is sorted.
    std::vector<InstalledApp> apps = m_model.apps()->apps();
    AppsModel::sortBySize(apps);
    std::vector<Platform::ApplicationBundle> bundles;
    for (const InstalledApp& app : apps)
        bundles.push_back({ app.path, app.name, app.bundleID, app.kind });
    std::set<std::string> running;
    // Several processes of one application fall together in the set; those without a bundle
    // identifier cannot be matched and are passed over.
    for (const Platform::RunningApplication& application :
        Platform::runningApplications(Platform::ProcFileSystem(), bundles)) {
        if (application.bundleIdentifier)
            running.insert(*application.bundleIdentifier);
    }
    for (const InstalledApp& app : apps) {
        if (app.bundleID && running.contains(*app.bundleID))
            return app.path;
    }
    return std::nullopt;
}

void ScreenshotTour::arrangeWindow()
{
    QQuickWindow* window = WindowCapture::findMainWindow();
    if (!window)
        return;
    // Until this is set, settling asks for no frame and ends at once unless its page is busy.
    m_window = window;
    // Emitted on the render thread where there is one.
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
    window->resize(windowSize);
    // On a free area of 1920 by 1080 at the origin the centre is (959, 539), which puts the window
    // at (299, 109).
    if (const QScreen* screen = window->screen())
        window->setPosition(
            screen->availableGeometry().center() - QPoint(windowSize.width() / 2, windowSize.height() / 2));
    WindowCapture::bringForward(*window);
}

void ScreenshotTour::capturePage(int number, const QString& page, const QString& appearance)
{
    // The result is dropped, so a picture that cannot be saved does not stop the tour.
    if (QQuickWindow* window = WindowCapture::findMainWindow())
        (void)WindowCapture::save(*window, QDir(m_folder).filePath(pageFileName(number, page, appearance)));
}

void ScreenshotTour::captureHelp(const QString& appearance)
{
    QQuickWindow* window = WindowCapture::findMainWindow();
    if (!window)
        return;
    const QRectF sheet = WindowCapture::currentSheetRect(*window);
    // An empty rectangle means that no sheet came up in time, and then no help picture is written.
    if (!sheet.isEmpty())
        (void)WindowCapture::save(*window, QDir(m_folder).filePath(helpFileName(appearance)), sheet);
}

} // namespace spacehound
