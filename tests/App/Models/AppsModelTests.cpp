#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <semaphore>

#include "App/Models/AppsModel.hpp"
#include "AppInventory/Fixture.hpp"
#include "AppInventory/LocalHTTPServer.hpp"
#include "SafetyGuard/DenialReason.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SystemMonitor/FakeSystem.hpp"

using namespace spacehound;
using test::LocalHTTPServer;
using test::writeFileAt;

namespace {

constexpr int generousMs = 60000;

const std::string appcast
    = "<?xml version=\"1.0\"?>\n"
      "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
      "<enclosure url=\"https://example.com/Editor-3.1.zip\" sparkle:version=\"101\" "
      "sparkle:shortVersionString=\"3.1\"/></item></channel></rss>";

void answer(const std::string& path, int connection)
{
    if (path == "/feed")
        LocalHTTPServer::reply(connection, 200, appcast);
    else if (path == "/damaged")
        LocalHTTPServer::reply(connection, 200, "<rss><channel><item><enclosure sparkle:version=");
    else
        LocalHTTPServer::reply(connection, 200, "");
}

std::vector<std::string> namesOf(const std::vector<InstalledApp>& apps)
{
    std::vector<std::string> names;
    for (const InstalledApp& app : apps)
        names.push_back(app.name);
    return names;
}

// Lets the work already queued on the pools end and hands its results to the model.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class AppsModelTests : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TemporaryFolder> m_folder;
    std::string m_root;
    std::string m_home;
    std::unique_ptr<LocalHTTPServer> m_server;

    std::string app(const std::string& name) const { return m_root + "/Applications/" + name + ".app"; }

    void makeApp(const std::string& path, const std::string& identifier, const std::string& feed = {})
    {
        std::string body = test::plistString("CFBundleIdentifier", identifier)
            + test::plistString("CFBundleShortVersionString", "3.0")
            + test::plistString("CFBundleVersion", "100");
        if (!feed.empty())
            body += test::plistString("SUFeedURL", m_server->url(feed));
        test::makeBundle(path, body);
        writeFileAt(path + "/Contents/MacOS/binary", std::string(20000, 'b'));
    }

    SafetyGuard guard(const std::vector<std::string>& userProtected = {}) const
    {
        return SafetyGuard(
            m_home, m_folder->path() + "/Spacehound.app", m_folder->path() + "/data", userProtected);
    }

    AppsModel::Environment environment(AppInventoryService::ApplicationLookup lookup = {}) const
    {
        AppsModel::Environment made;
        made.home = m_home;
        made.systemRoot = m_root;
        made.isKnownApplication = lookup ? std::move(lookup) : [](const std::string&) { return false; };
        made.launchctl = m_folder->path() + "/bin/launchctl";
        return made;
    }

    // Loads and waits for the whole load, the login items included.
    static bool loadAndWait(AppsModel& model, const SafetyGuard& safety, bool force = false)
    {
        model.load(force, safety);
        return QTest::qWaitFor([&] { return !model.isLoading(); }, generousMs);
    }

private Q_SLOTS:
    void initTestCase() { ::setenv("no_proxy", "127.0.0.1", 1); }

    void init()
    {
        m_folder = std::make_unique<test::TemporaryFolder>();
        m_root = m_folder->path() + "/root";
        m_home = m_folder->path() + "/home";
        m_server = std::make_unique<LocalHTTPServer>(answer);
        makeApp(app("Editor"), "com.example.Editor", "/feed");
        makeApp(app("Broken"), "com.example.Broken", "/damaged");
        makeApp(app("Empty"), "com.example.Empty", "/empty");
        makeApp(app("Plain"), "com.example.Plain");
        makeApp(m_home + "/Applications/Notes.app", "com.apple.Notes", "/feed");
        writeFileAt(
            m_home + "/Library/Application Support/com.example.Editor/state", std::string(30000, 's'));
        writeFileAt(m_home + "/Library/Containers/com.gone.tool/data", std::string(40000, 'x'));
        writeFileAt(m_home + "/Library/Preferences/com.gone.small.plist", "p");
        test::writePlist(m_home + "/Library/LaunchAgents/com.example.agent.plist",
            test::plistString("Label", "com.example.agent"));
    }

    void cleanup()
    {
        settle();
        m_server.reset();
        m_folder.reset();
    }

    void loadsMeasuresAndPublishesOnce()
    {
        AppsModel model(environment(), nullptr);
        QAbstractItemModelTester appsTester(
            model.appList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester orphansTester(
            model.orphanList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy measured(&model, &AppsModel::measuredCountChanged);

        model.load(false, guard());
        QVERIFY(model.isLoading());
        QVERIFY(QTest::qWaitFor([&] { return !model.isLoading(); }, generousMs));

        QCOMPARE(namesOf(model.apps()),
            (std::vector<std::string> { "Broken", "Editor", "Empty", "Notes", "Plain" }));
        QVERIFY(std::ranges::all_of(model.apps(), &InstalledApp::isMeasured));
        QCOMPARE(model.measuredCount(), 5);
        QCOMPARE(measured.count(), 5);
        QCOMPARE(model.apps()[1].leftovers.size(), 1u);
        QCOMPARE(model.orphans().size(), 2u);
        QCOMPARE(Paths::lastComponent(model.orphans()[0].path), "com.gone.tool");
        QCOMPARE(model.orphanBytes(),
            model.orphans()[0].stats->allocatedSize + model.orphans()[1].stats->allocatedSize);
        QTRY_COMPARE_WITH_TIMEOUT(model.launchItems().size(), 1u, generousMs);

        // Without force nothing happens again in this run.
        QSignalSpy loading(&model, &AppsModel::isLoadingChanged);
        model.load(false, guard());
        QCOMPARE(loading.count(), 0);
        QVERIFY(!model.isLoading());
    }

    void anEmptyInventoryStillFindsTheOrphans()
    {
        test::removeTree(m_root + "/Applications");
        test::removeTree(m_home + "/Applications");
        AppsModel model(environment(), nullptr);
        QVERIFY(loadAndWait(model, guard()));
        QVERIFY(model.apps().empty());
        QCOMPARE(model.measuredCount(), 0);
        // The support files of the applications just removed are orphans now.
        QCOMPARE(model.orphans().size(), 4u);
    }

    void aForcedLoadReplacesTheRunningOne()
    {
        std::binary_semaphore release(0);
        std::atomic<bool> held = false;
        AppsModel model(environment([&](const std::string&) {
            if (!held.exchange(true))
                release.acquire();
            return false;
        }),
            nullptr);
        model.load(false, guard());
        QTRY_VERIFY_WITH_TIMEOUT(held.load(), generousMs);

        makeApp(app("Zed"), "com.example.Zed");
        QVERIFY(loadAndWait(model, guard(), true));
        QCOMPARE(model.apps().size(), 6u);
        release.release();
        settle();

        QCOMPARE(model.apps().size(), 6u);
        QCOMPARE(model.measuredCount(), 6);
        QVERIFY(!model.isLoading());
    }

    void updateStatesFollowEachFeed()
    {
        AppsModel model(environment(), nullptr);
        QVERIFY(loadAndWait(model, guard()));
        QSignalSpy checking(&model, &AppsModel::isCheckingUpdatesChanged);

        model.checkUpdates();
        model.checkUpdates();
        QVERIFY(model.isCheckingUpdates());
        QCOMPARE(model.updates().at(app("Editor")), UpdateStatus::checking());
        QVERIFY(QTest::qWaitFor([&] { return !model.isCheckingUpdates(); }, generousMs));
        QCOMPARE(checking.count(), 2);

        const auto& updates = model.updates();
        QCOMPARE(updates.size(), 4u);
        QVERIFY(!updates.contains(m_home + "/Applications/Notes.app"));
        QCOMPARE(updates.at(app("Editor")), UpdateStatus::available("3.1"));
        QCOMPARE(updates.at(app("Plain")), UpdateStatus::noFeed());
        for (const char* damaged : { "Broken", "Empty" }) {
            QCOMPARE(updates.at(app(damaged)).kind, UpdateStatus::Kind::failed);
            QVERIFY(!updates.at(app(damaged)).text.empty());
        }
        QCOMPARE(m_server->requests().size(), 3u);

        // A state outlives its application's row.
        test::removeTree(app("Editor"));
        QVERIFY(loadAndWait(model, guard(), true));
        QCOMPARE(model.apps().size(), 4u);
        QCOMPARE(model.updates().at(app("Editor")), UpdateStatus::available("3.1"));
    }

    void aLoginItemThatCannotBeSwitchedSaysWhy()
    {
        AppsModel model(environment(), nullptr);
        model.reloadLaunchItems();
        QTRY_COMPARE_WITH_TIMEOUT(model.launchItems().size(), 1u, generousMs);
        const LaunchItem agent = model.launchItems()[0];
        QSignalSpy errorChanged(&model, &AppsModel::launchItemErrorChanged);

        model.setEnabled(false, agent);
        QVERIFY(errorChanged.wait(generousMs));
        QCOMPARE(model.launchItemError(), "launchctl reported: launchctl couldn't be started.");
        model.setLaunchItemError(model.launchItemError());
        QCOMPARE(errorChanged.count(), 1);
        model.dismissLaunchItemError();
        QCOMPARE(model.launchItemError(), std::nullopt);

        // A switch that works lists the login items again.
        writeFileAt(m_folder->path() + "/bin/launchctl", "#!/bin/sh\nexit 0\n");
        QCOMPARE(::chmod((m_folder->path() + "/bin/launchctl").c_str(), 0755), 0);
        test::writePlist(m_home + "/Library/LaunchAgents/com.example.second.plist",
            test::plistString("Label", "com.example.second"));
        model.setEnabled(false, agent);
        QTRY_COMPARE_WITH_TIMEOUT(model.launchItems().size(), 2u, generousMs);
        QCOMPARE(model.launchItemError(), std::nullopt);
    }

    void uninstallingIsRefusedForSystemOpenAndProtectedApplications()
    {
        test::makeBundle(app("Anon"), "");
        test::FakeSystem system;
        system.setProcess(
            { .pid = 40, .name = "Editor", .executable = app("Editor") + "/Contents/MacOS/binary" });
        system.setProcess({ .pid = 41, .name = "Notes", .executable = m_home + "/Applications/Notes.app/x" });
        system.setProcess(
            { .pid = 42, .name = "Anon", .executable = app("Anon") + "/Contents/MacOS/binary" });
        AppsModel::Environment running = environment();
        running.proc = Platform::ProcFileSystem(system.proc());
        const AppsModel model(running, nullptr);

        InstalledApp editor = test::appRecord("Editor", "com.example.Editor");
        editor.path = app("Editor");
        InstalledApp notes = test::appRecord("Notes", "com.apple.Notes");
        notes.path = m_home + "/Applications/Notes.app";
        notes.isApple = true;
        InstalledApp anonymous = test::appRecord("Anon");
        anonymous.path = app("Anon");
        InstalledApp plain = test::appRecord("Plain", "com.example.Plain");
        plain.path = app("Plain");

        QCOMPARE(
            model.uninstallBlockReason(editor, guard()), "Editor is open. Quit it first, then uninstall.");
        QCOMPARE(model.uninstallBlockReason(notes, guard()), "Notes comes with the system and is protected.");
        QCOMPARE(model.uninstallBlockReason(anonymous, guard()), std::nullopt);
        QCOMPARE(model.uninstallBlockReason(plain, guard()), std::nullopt);
        const SafetyGuard protecting = guard({ plain.path });
        QCOMPARE(model.uninstallBlockReason(plain, protecting),
            std::string(explanation(*protecting.check(plain.path).reason)));
    }

    void sortingBySizeIsStable()
    {
        auto sized = [](std::string name, std::optional<std::uint64_t> bundle, std::uint64_t leftovers) {
            InstalledApp made = test::appRecord(std::move(name));
            if (bundle) {
                made.bundleStats = ItemStats {};
                made.bundleStats->allocatedSize = *bundle;
            }
            Leftover leftover;
            leftover.stats = ItemStats {};
            leftover.stats->allocatedSize = leftovers;
            made.leftovers.push_back(leftover);
            return made;
        };
        std::vector<InstalledApp> apps { sized("a", 10, 0), sized("b", std::nullopt, 30), sized("c", 5, 5),
            sized("d", 20, 10), sized("e", std::nullopt, 0) };
        AppsModel::sortBySize(apps);
        QCOMPARE(namesOf(apps), (std::vector<std::string> { "b", "d", "a", "c", "e" }));
    }

    void tabsReadTheirTitles()
    {
        for (const auto& [tab, title] :
            { std::pair(AppsModel::Tab::apps, "Apps"), std::pair(AppsModel::Tab::leftovers, "Leftovers"),
                std::pair(AppsModel::Tab::updates, "Updates"),
                std::pair(AppsModel::Tab::loginItems, "Login Items") }) {
            QCOMPARE(rawValue(tab), title);
            QCOMPARE(appsTabFromRaw(title), tab);
        }
        QCOMPARE(appsTabFromRaw("apps"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(AppsModelTests)
#include "AppsModelTests.moc"
