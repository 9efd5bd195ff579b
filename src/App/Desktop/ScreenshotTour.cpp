#include "ScreenshotTour.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <set>

#include "App/Models/AppsModel.hpp"
#include "App/Models/BreakdownModel.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/FindModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/Views/ViewPalette.hpp"
#include "Platform/RunningApplications.hpp"
#include "WindowCapture.hpp"

namespace spacehound {

namespace {

constexpr int pollMs = 250;
constexpr QSize windowSize(1320, 860);
const QStringList appearances { QStringLiteral("light"), QStringLiteral("dark") };

} // namespace

ScreenshotTour::ScreenshotTour(AppModel& model, ViewPalette& palette, QString folder, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_palette(palette)
    , m_folder(std::move(folder))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_waitingWhile ? poll() : next(); });
}

QString ScreenshotTour::pageFileName(int number, const QString& page, const QString& appearance)
{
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

void ScreenshotTour::pause(double seconds)
{
    Step step;
    step.pause = std::chrono::milliseconds(qRound(seconds * 1000));
    m_steps.push_back(std::move(step));
}

void ScreenshotTour::waitWhile(std::function<bool()> condition, int limitSeconds)
{
    Step step;
    step.waitWhile = std::move(condition);
    step.limit = std::chrono::seconds(limitSeconds);
    m_steps.push_back(std::move(step));
}

void ScreenshotTour::script()
{
    run([this] { (void)QDir().mkpath(m_folder); });
    run([this] { m_model.window()->setShowOnboarding(false); });
    pause(1);
    run([this] { arrangeWindow(); });
    run([this] { m_model.scan(ScanTarget::home()); });
    waitWhile([this] { return m_model.scan()->phaseKind() == ScanModel::PhaseKind::scanning; }, 900);
    waitWhile([this] { return m_model.cleanup()->isAnalyzing(); }, 300);
    run([this] { m_model.loadApplications(false); });
    run([this] {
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
    run([this] {
        m_media = std::make_unique<TourMedia>(*m_model.compress());
        m_media->prepare();
    });
    waitWhile([this] { return m_media->isPreparing(); }, 300);
    pause(2);
    for (const QString& appearance : appearances)
        scriptAppearance(appearance);
    run([this] { m_model.settings()->applyAppearance(); });
    run([] { QCoreApplication::quit(); });
}

void ScreenshotTour::scriptAppearance(const QString& appearance)
{
    run([this, appearance] { m_palette.setAppearanceSetting(appearance); });
    const QVariantList sections = m_model.window()->sectionList();
    for (int index = 0; index < sections.size(); ++index) {
        const auto section = static_cast<WindowState::AppSection>(index);
        const QString page = WindowState::rawValue(section);
        run([this, section] { m_model.window()->setSection(section); });
        if (section == WindowState::AppSection::applications)
            run([this] { m_model.apps()->setSelectedPath(largestRunningApplication()); });
        if (section == WindowState::AppSection::compress)
            run([this] { m_media->startRunning(); });
        pause(section == WindowState::AppSection::applications ? 4.0 : 2.5);
        run([this, index, page, appearance] { capturePage(index + 1, page, appearance); });
    }
    run([this] { m_model.window()->setHelpTopic(WindowState::HelpTopic::overview); });
    pause(1.5);
    run([this, appearance] { captureHelp(appearance); });
    run([this] { m_model.window()->setHelpTopic(std::nullopt); });
    pause(1.0);
}

void ScreenshotTour::next()
{
    while (!m_steps.empty()) {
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
        if (step.pause.count() > 0) {
            m_timer.start(step.pause);
            return;
        }
    }
}

void ScreenshotTour::poll()
{
    if (m_waitingWhile() && Clock::now() < m_deadline) {
        m_timer.start(pollMs);
        return;
    }
    m_waitingWhile = {};
    next();
}

std::optional<std::string> ScreenshotTour::largestRunningApplication() const
{
    std::vector<InstalledApp> apps = m_model.apps()->apps();
    AppsModel::sortBySize(apps);
    std::vector<Platform::ApplicationBundle> bundles;
    for (const InstalledApp& app : apps)
        bundles.push_back({ app.path, app.name, app.bundleID, app.kind });
    std::set<std::string> running;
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
    window->resize(windowSize);
    if (const QScreen* screen = window->screen())
        window->setPosition(
            screen->availableGeometry().center() - QPoint(windowSize.width() / 2, windowSize.height() / 2));
    WindowCapture::bringForward(*window);
}

void ScreenshotTour::capturePage(int number, const QString& page, const QString& appearance)
{
    if (QQuickWindow* window = WindowCapture::findMainWindow())
        (void)WindowCapture::save(*window, QDir(m_folder).filePath(pageFileName(number, page, appearance)));
}

void ScreenshotTour::captureHelp(const QString& appearance)
{
    QQuickWindow* window = WindowCapture::findMainWindow();
    if (!window)
        return;
    const QRectF sheet = WindowCapture::currentSheetRect(*window);
    if (!sheet.isEmpty())
        (void)WindowCapture::save(*window, QDir(m_folder).filePath(helpFileName(appearance)), sheet);
}

} // namespace spacehound
