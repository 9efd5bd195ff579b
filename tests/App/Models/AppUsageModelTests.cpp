/*
 * Exercises a usage model against a monitor over a fake system, plus one test that follows a real
 * process. init() rebuilds the fake system before each test, and service() wraps it in a monitor
 * that the test holds alongside the model, so what the model shows can be compared with what the
 * monitor recorded. Results reach the model through the event loop, so the tests wait on
 * conditions or signals, and call settle() before asserting that nothing more arrived.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "App/Models/AppUsageModel.hpp"
#include "SystemMonitor/FakeSystem.hpp"

using namespace spacehound;
using namespace std::chrono_literals;

namespace {

constexpr int generousMs = 30000;
const std::string editor = "com.example.Editor";
const std::string viewer = "com.example.Viewer";

// Drains work in two steps: the pool finishes first, then the main thread delivers what the
// workers posted. Several rounds run because handling one event can queue another.
void settle()
{
    backgroundPool().waitForDone();
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class AppUsageModelTests : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeSystem> m_system;
    // Shared with the closure inside the monitor's sources, which may read it on another thread
    // while a test flips it, hence atomic and held by shared pointer.
    std::shared_ptr<std::atomic<bool>> m_appsRunning;

    // A monitor over the fake system, where the editor (pid 40) and the viewer (pid 41) run while
    // m_appsRunning says so; the editor uses twice the viewer's memory.
    std::shared_ptr<MonitorService> service()
    {
        return std::make_shared<MonitorService>(
            AppUsageModel::historyLimit, m_system->sources([running = m_appsRunning] {
                if (!*running)
                    return std::vector<Platform::RunningApplication> {};
                return std::vector<Platform::RunningApplication> {
                    { 40, "Editor", editor },
                    { 41, "Viewer", viewer },
                };
            }));
    }

private Q_SLOTS:
    void init()
    {
        m_system = std::make_unique<test::FakeSystem>();
        m_system->setCPU(100, 0, 100, 800);
        m_system->write("proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: 500 kB\n");
        m_system->setProcess({ .pid = 40, .name = "Editor", .userTicks = 10, .residentPages = 200 });
        m_system->setProcess({ .pid = 41, .name = "Viewer", .userTicks = 10, .residentPages = 100 });
        m_appsRunning = std::make_shared<std::atomic<bool>>(true);
    }

    void readingsFollowWhileSamplingAndStopWhenAsked()
    {
        const auto monitor = service();
        AppUsageModel model(monitor, 5ms, nullptr);
        QAbstractItemModelTester tester(
            model.historyList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy sampling(&model, &AppUsageModel::isSamplingChanged);
        model.setBundleID(editor);

        model.startSampling();
        // A second start while sampling must change nothing: the spy still counts one signal.
        model.startSampling();
        QCOMPARE(sampling.count(), 1);
        QVERIFY(QTest::qWaitFor([&] { return model.history().size() >= 3; }, generousMs));
        QCOMPARE(model.running(), (std::set<std::string> { editor, viewer }));
        // The first reading has nothing to compare with.
        QCOMPARE(model.history().front().cpuPercent, 0.0);
        // The editor was given 200 resident pages, so with 4096-byte pages the reading is 200 ×
        // 4096 = 819200 bytes.
        QCOMPARE(model.history().front().memoryBytes, 200 * test::FakeSystem::pageSize());

        *m_appsRunning = false;
        QTRY_VERIFY_WITH_TIMEOUT(model.running().empty(), generousMs);

        model.stopSampling();
        QVERIFY(!model.isSampling());
        QCOMPARE(sampling.count(), 2);
        const std::size_t recorded = monitor->history(editor).size();
        settle();
        QCOMPARE(monitor->history(editor).size(), recorded);

        // Stopping again, while idle, tells nobody.
        model.stopSampling();
        QCOMPARE(sampling.count(), 2);
    }

    void theShownApplicationPicksTheHistory()
    {
        const auto monitor = service();
        // Three readings are taken by hand because this model never starts sampling and can show
        // just what the monitor already holds.
        for (int reading = 0; reading < 3; ++reading)
            (void)monitor->sample();
        AppUsageModel model(monitor, 5ms, nullptr);
        QSignalSpy historyChanged(&model, &AppUsageModel::historyChanged);

        // The viewer's fetch is still to come back when the editor is chosen; only the editor's lands.
        model.setBundleID(viewer);
        model.setBundleID(editor);
        // wait() needs the signal to arrive from the event loop after this point. settle() then
        // gives a late viewer fetch the chance to land and spoil the count.
        QVERIFY(historyChanged.wait(generousMs));
        settle();
        QCOMPARE(model.history(), monitor->history(editor));
        QCOMPARE(historyChanged.count(), 1);

        // The same value fetches nothing; no application empties the history at once.
        QSignalSpy bundleChanged(&model, &AppUsageModel::bundleIDChanged);
        model.setBundleID(editor);
        settle();
        QCOMPARE(bundleChanged.count(), 0);
        QCOMPARE(historyChanged.count(), 1);
        model.setBundleID(std::nullopt);
        QVERIFY(model.history().empty());
    }

    void aModelThatGoesAwayStopsItsStream()
    {
        const auto monitor = service();
        auto model = std::make_unique<AppUsageModel>(monitor, 5ms, nullptr);
        model->setBundleID(editor);
        model->startSampling();
        QVERIFY(QTest::qWaitFor([&] { return !model->history().empty(); }, generousMs));
        model.reset();
        // The test's own shared pointer keeps the monitor alive after the model is destroyed, so
        // its history can still be read.
        const std::size_t recorded = monitor->history(editor).size();
        settle();
        QCOMPARE(monitor->history(editor).size(), recorded);
    }

    // The monitor the app model makes knows every kind of application: an AppImage that runs (a real
    // process whose executable is the file) is among the running ones, with a history of its own.
    void theMonitorFollowsARunningAppImage()
    {
        test::TemporaryFolder home;
        const std::string appImage = home / "Applications/Tool-1.0-x86_64.AppImage";
        test::makeFolder(home / "Applications");
        std::filesystem::copy_file("/bin/sleep", appImage);
        QCOMPARE(::chmod(appImage.c_str(), 0755), 0);
        QProcess tool;
        // The copied program sleeps for 1000 seconds, well beyond the two 30-second waits that
        // follow. Should a check fail and return early, QProcess kills the child in its
        // destructor.
        tool.start(QString::fromStdString(appImage), { "1000" });
        QVERIFY(tool.waitForStarted(generousMs));

        AppUsageModel model(AppUsageModel::makeMonitorService(home.path()), 5ms, nullptr);
        // For an AppImage the file path serves as the identifier, both in running() and for the
        // history.
        model.setBundleID(appImage);
        model.startSampling();
        QVERIFY(QTest::qWaitFor(
            [&] { return model.running().contains(appImage) && !model.history().empty(); }, generousMs));
        model.stopSampling();
        tool.kill();
        tool.waitForFinished(generousMs);
    }
};

QTEST_GUILESS_MAIN(AppUsageModelTests)
#include "AppUsageModelTests.moc"
