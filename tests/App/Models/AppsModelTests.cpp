/*
 * Runs the applications model against a throwaway root and home folder and a local HTTP server
 * that plays the update feeds. init() lays out five bundles, one application's support file, two
 * orphans and one login item before each test, and many later counts follow from that layout.
 * Loads, update checks and login item switches finish through the event loop, so tests start them
 * on the main thread and wait for a state or signal. cleanup() lets queued work end before the
 * server and the folder it may use disappear.
 */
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
#include "App/Models/ModelText.hpp"
#include "AppInventory/Fixture.hpp"
#include "AppInventory/LocalHTTPServer.hpp"
#include "Platform/PseudoFiles.hpp"
#include "SafetyGuard/DenialReason.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SystemMonitor/FakeSystem.hpp"

using namespace spacehound;
using test::LocalHTTPServer;
using test::writeFileAt;

namespace {

// A ceiling for waits that end as soon as their condition holds, so the large value costs time
// just when a test fails.
constexpr int generousMs = 60000;

// Offers version 3.1 (build 101), newer than the 3.0 (build 100) that makeApp() writes into each
// bundle, so a check against this feed must report an available update.
const std::string appcast
    = "<?xml version=\"1.0\"?>\n"
      "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
      "<enclosure url=\"https://example.com/Editor-3.1.zip\" sparkle:version=\"101\" "
      "sparkle:shortVersionString=\"3.1\"/></item></channel></rss>";

// Gives three kinds of feed: a valid one, one cut off in the middle of an attribute, and an empty
// body for other paths such as /empty. The status is 200 in each case, so a failure has to come
// from reading the body, not from the HTTP status.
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
    // The order matters: results are posted by the workers, so handling events before the pool is
    // done could miss some. Waiting on the pool blocks the main thread, and nothing is delivered
    // until the loop below.
    backgroundPool().waitForDone();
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

    // Writes a bundle at version 3.0, build 100. A non-empty feed is a path on the local server,
    // so m_server must exist before such a call; without one the plist gets no SUFeedURL key. The
    // 20000-byte binary gives the bundle a size to measure.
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

    // The application and data paths handed to the guard lie beside the test's root and home, not
    // inside them, so they don't overlap the fixtures. Extra paths in userProtected are refused as
    // the user's own choice.
    SafetyGuard guard(const std::vector<std::string>& userProtected = {}) const
    {
        return SafetyGuard(
            m_home, m_folder->path() + "/Spacehound.app", m_folder->path() + "/data", userProtected);
    }

    // Points the model at the temporary home and root instead of the real ones. Without a lookup
    // no identifier counts as a known application, so files left by com.gone.tool are reported as
    // orphans.
    AppsModel::Environment environment(AppInventoryService::ApplicationLookup lookup = {}) const
    {
        AppsModel::Environment made;
        made.home = m_home;
        made.systemRoot = m_root;
        made.isKnownApplication = lookup ? std::move(lookup) : [](const std::string&) { return false; };
        return made;
    }

    // Loads and waits for the whole load, the login items included.
    static bool loadAndWait(AppsModel& model, const SafetyGuard& safety, bool force = false)
    {
        // isLoading() is already true when load() returns, so the wait can't succeed before a
        // started load has run. On a timeout the result is false, which callers check with
        // QVERIFY.
        model.load(force, safety);
        return QTest::qWaitFor([&] { return !model.isLoading(); }, generousMs);
    }

private Q_SLOTS:
    // Keeps requests to the local server from being sent through a proxy set in the environment.
    // It runs once, before the first test, and replaces an inherited value.
    void initTestCase() { ::setenv("no_proxy", "127.0.0.1", 1); }

    void init()
    {
        m_folder = std::make_unique<test::TemporaryFolder>();
        m_root = m_folder->path() + "/root";
        m_home = m_folder->path() + "/home";
        // Must come before the bundles, because makeApp() asks the server for the address it
        // writes as SUFeedURL.
        m_server = std::make_unique<LocalHTTPServer>(answer);
        makeApp(app("Editor"), "com.example.Editor", "/feed");
        makeApp(app("Broken"), "com.example.Broken", "/damaged");
        makeApp(app("Empty"), "com.example.Empty", "/empty");
        makeApp(app("Plain"), "com.example.Plain");
        // Has a feed like Editor, but an Apple identifier, which lets a test show that it is left
        // out of the update check.
        makeApp(m_home + "/Applications/Notes.app", "com.apple.Notes", "/feed");
        writeFileAt(
            m_home + "/Library/Application Support/com.example.Editor/state", std::string(30000, 's'));
        // The two orphans differ greatly in size, 40000 bytes against 1, which makes the order
        // expected of the orphan list unambiguous.
        writeFileAt(m_home + "/Library/Containers/com.gone.tool/data", std::string(40000, 'x'));
        writeFileAt(m_home + "/Library/Preferences/com.gone.small.plist", "p");
        writeFileAt(m_home + "/.config/autostart/agent.desktop", test::desktopEntry("Agent", "Exec=agent\n"));
    }

    void cleanup()
    {
        // Work from a finished test may still read the folder or call the server, so it is drained
        // before either is destroyed.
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

        // The names are in alphabetical order across both folders: Notes comes from the home
        // folder, the other four from the root. Index 1 below is therefore Editor, whose one
        // leftover is its Application Support folder.
        QCOMPARE(namesOf(model.apps()),
            (std::vector<std::string> { "Broken", "Editor", "Empty", "Notes", "Plain" }));
        QVERIFY(std::ranges::all_of(model.apps(), &InstalledApp::isMeasured));
        QCOMPARE(model.measuredCount(), 5);
        QVERIFY(measured.count() >= 1);
        QCOMPARE(model.apps()[1].leftovers.size(), 1u);
        QCOMPARE(model.orphans().size(), 2u);
        QCOMPARE(Paths::lastComponent(model.orphans()[0].path), "com.gone.tool");
        QCOMPARE(model.orphanBytes(),
            model.orphans()[0].stats->allocatedSize + model.orphans()[1].stats->allocatedSize);
        // Waited for rather than compared at once, so the check doesn't depend on when the login
        // items arrive relative to the other results.
        QTRY_COMPARE_WITH_TIMEOUT(model.launchItems().size(), 1u, generousMs);

        // Without force nothing happens again in this run.
        QSignalSpy loading(&model, &AppsModel::isLoadingChanged);
        model.load(false, guard());
        QCOMPARE(loading.count(), 0);
        QVERIFY(!model.isLoading());
    }

    // Applications measured while the main thread was busy are applied together: one change of the list
    // and of the count for all of them, not one each (which, for a thousand, kept the window from drawing
    // until the last was in).
    void measuredApplicationsWaitingTogetherAreAppliedTogether()
    {
        AppsModel model(environment(), nullptr);
        QSignalSpy changes(&model, &AppsModel::appsChanged);
        std::vector<int> counts;
        // Records the value at each signal, not just how many there were, so a step-by-step count
        // such as 1, 2, 3 would be seen.
        connect(
            &model, &AppsModel::measuredCountChanged, this, [&] { counts.push_back(model.measuredCount()); });

        // The main thread handles no events between here and the end of waitForDone(), which
        // imitates a busy window. The count must then go from 0 straight to 5, in a single signal.
        model.load(false, guard());
        // The load runs to its end; everything it hands back waits in the queue.
        backgroundPool().waitForDone();
        QVERIFY(QTest::qWaitFor([&] { return !model.isLoading(); }, generousMs));
        QCOMPARE(counts, std::vector<int> { 5 });
        // The list as found, then every measured application at once.
        QCOMPARE(changes.count(), 2);
        QVERIFY(std::ranges::all_of(model.apps(), &InstalledApp::isMeasured));
    }

    void anEmptyInventoryStillFindsTheOrphans()
    {
        // Removes the bundles from both places but leaves their support files. Editor's folder
        // then joins com.gone.tool and com.gone.small, which makes the three orphans expected
        // below.
        test::removeTree(m_root + "/Applications");
        test::removeTree(m_home + "/Applications");
        AppsModel model(environment(), nullptr);
        QVERIFY(loadAndWait(model, guard()));
        QVERIFY(model.apps().empty());
        QCOMPARE(model.measuredCount(), 0);
        // The support files of the applications just removed are orphans now.
        QCOMPARE(model.orphans().size(), 3u);
    }

    void aForcedLoadReplacesTheRunningOne()
    {
        // Declared before the model because the lookup holds references to both, and a worker may
        // be blocked on the semaphore.
        std::binary_semaphore release(0);
        std::atomic<bool> held = false;
        // Holds just the first caller: exchange() returns false once, and later callers find true
        // and pass. The first load thus stays stuck while the forced one runs to its end.
        AppsModel model(environment([&](const std::string&) {
            if (!held.exchange(true))
                release.acquire();
            return false;
        }),
            nullptr);
        model.load(false, guard());
        // Waits until the first load is inside the lookup, so the next load is certain to overlap
        // a running one.
        QTRY_VERIFY_WITH_TIMEOUT(held.load(), generousMs);

        // Added while the first load is held. The sixth application tells the forced load's result
        // from one made of the original five.
        makeApp(app("Zed"), "com.example.Zed");
        QVERIFY(loadAndWait(model, guard(), true));
        QCOMPARE(model.apps().size(), 6u);
        // Must precede settle(), which waits for the pool and would never return while the first
        // load is blocked. The old load may now finish, and its late results must not replace the
        // six applications or the count.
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
        // Calling it again during a check must start nothing: the spy later counts one change to
        // true and one to false, and the server sees three requests, not six.
        model.checkUpdates();
        QVERIFY(model.isCheckingUpdates());
        QCOMPARE(model.updates().at(app("Editor")), UpdateStatus::checking());
        QVERIFY(QTest::qWaitFor([&] { return !model.isCheckingUpdates(); }, generousMs));
        QCOMPARE(checking.count(), 2);

        const auto& updates = model.updates();
        // Four of the five applications get a state, since Notes is left out. Plain has no feed
        // and needs no request, so Editor, Broken and Empty account for the three requests counted
        // below.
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
        // Forced, because an ordinary load does nothing once one has completed. The row
        // disappears, leaving four applications, while the earlier update state stays under its
        // path.
        QVERIFY(loadAndWait(model, guard(), true));
        QCOMPARE(model.apps().size(), 4u);
        QCOMPARE(model.updates().at(app("Editor")), UpdateStatus::available("3.1"));
    }

    void switchingALoginItemListsThemAgainOrSaysWhy()
    {
        // Together with agent.desktop in the home folder this makes two login items, with the
        // system-wide one second.
        const std::string systemEntry = m_root + "/etc/xdg/autostart/clip.desktop";
        writeFileAt(systemEntry, test::desktopEntry("Clipboard", "Exec=clipd\n"));
        AppsModel model(environment(), nullptr);
        QAbstractItemModelTester tester(
            model.launchItemList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.reloadLaunchItems();
        QTRY_COMPARE_WITH_TIMEOUT(model.launchItems().size(), 2u, generousMs);
        QCOMPARE(model.launchItemsLockReason(), std::nullopt);
        // Copied rather than referenced, because the switch below makes the model list the items
        // again.
        const LaunchItem clip = model.launchItems()[1];
        QCOMPARE(clip.label, "Clipboard");

        // A switch that works lists the login items again; only the user's copy is written.
        model.setEnabled(false, ModelText::exactBytes(clip.plistPath));
        QTRY_VERIFY_WITH_TIMEOUT(model.launchItems()[1].isDisabled, generousMs);
        QVERIFY(ItemInspector::exists(m_home + "/.config/autostart/clip.desktop"));
        QCOMPARE(
            Platform::readRegularFile(systemEntry, 4096), test::desktopEntry("Clipboard", "Exec=clipd\n"));

        // An autostart folder that leads elsewhere is locked, and a switch says why.
        test::removeTree(m_home + "/.config/autostart");
        // Writing through this link would change the system folder, which the lock prevents.
        test::makeSymlink(m_root + "/etc/xdg/autostart", m_home + "/.config/autostart");
        model.reloadLaunchItems();
        QTRY_COMPARE_WITH_TIMEOUT(
            model.launchItemsLockReasonText(), "Your autostart folder is a symbolic link.", generousMs);
        QSignalSpy errorChanged(&model, &AppsModel::launchItemErrorChanged);
        model.setEnabled(true, model.launchItems()[0]);
        // Succeeds if the signal comes while waiting, so the refusal must be reported through the
        // event loop and not from inside setEnabled().
        QVERIFY(errorChanged.wait(generousMs));
        QCOMPARE(model.launchItemError(),
            "Couldn't write the autostart entry: your autostart folder is a symbolic link");
        // Setting the text it already has must not signal again, so the count stays at 1.
        model.setLaunchItemError(model.launchItemError());
        QCOMPARE(errorChanged.count(), 1);
        model.dismissLaunchItemError();
        QCOMPARE(model.launchItemError(), std::nullopt);
    }

    void uninstallingIsRefusedForSystemOpenAndProtectedApplications()
    {
        // An empty plist body leaves this bundle without a CFBundleIdentifier.
        test::makeBundle(app("Anon"), "");
        test::FakeSystem system;
        system.setProcess(
            { .pid = 40, .name = "Editor", .executable = app("Editor") + "/Contents/MacOS/binary" });
        system.setProcess({ .pid = 41, .name = "Notes", .executable = m_home + "/Applications/Notes.app/x" });
        system.setProcess(
            { .pid = 42, .name = "Anon", .executable = app("Anon") + "/Contents/MacOS/binary" });
        AppsModel::Environment running = environment();
        // Running applications are looked up in the fake proc folder, so programs open on the test
        // machine can't affect the answers.
        running.proc = Platform::ProcFileSystem(system.proc());
        // No load is needed here: this overload judges the record it is given. The one that takes
        // a path answers just for listed applications.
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
        // Notes is running as well (pid 41), so this also fixes the precedence: belonging to the
        // system is reported ahead of being open.
        QCOMPARE(model.uninstallBlockReason(notes, guard()), "Notes comes with the system and is protected.");
        // Anon runs too, as pid 42, but has no identifier in its bundle, and it is expected not to
        // be blocked.
        QCOMPARE(model.uninstallBlockReason(anonymous, guard()), std::nullopt);
        QCOMPARE(model.uninstallBlockReason(plain, guard()), std::nullopt);
        // Plain was free a line earlier, so the refusal comes from the protected path alone. The
        // expected text is taken from the guard's own reason, which keeps the test independent of
        // its wording.
        const SafetyGuard protecting = guard({ plain.path });
        QCOMPARE(model.uninstallBlockReason(plain, protecting),
            std::string(explanation(*protecting.check(plain.path).reason)));
    }

    // A Flatpak, a Snap and an AppImage: listed with the bundles, updated by their manager or not at all,
    // and uninstalled as their kind allows.
    void linuxApplicationsAreListedCheckedAndGuarded()
    {
        test::makeFlatpak(
            m_root + "/var/lib/flatpak", "org.gimp.GIMP", test::desktopEntry("GIMP", "Icon=gimp\n"));
        writeFileAt(m_home + "/.var/app/org.gimp.GIMP/config", std::string(5000, 'g'));
        test::makeSnap(m_root, "firefox", "name: firefox\nversion: 121.0\n");
        const std::string appImage = m_home + "/Downloads/Tool-2.0.AppImage";
        writeFileAt(appImage, std::string(8000, 'a'));
        AppsModel model(environment(), nullptr);
        QAbstractItemModelTester selected(
            model.selectedLeftoverList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Chosen before the application is listed. The selection must be kept and its leftovers
        // filled in once the load has found and measured it.
        model.setSelectedPath(m_root + "/var/lib/flatpak/app/org.gimp.GIMP");
        QVERIFY(loadAndWait(model, guard()));
        // The order ignores case, so firefox stands before GIMP. The fixed indexes below rely on
        // it: 3 is firefox, 4 is GIMP and 7 is Tool.
        QCOMPARE(namesOf(model.apps()),
            (std::vector<std::string> {
                "Broken", "Editor", "Empty", "firefox", "GIMP", "Notes", "Plain", "Tool" }));

        // The detail pane's support files follow the selected application as it is measured.
        QCOMPARE(model.selectedLeftoverList()->rowCount(), 1);
        // Finds a role number by its name. QHash::key() gives 0, which is Qt::DisplayRole, for a
        // name that isn't there, so a misspelt role fails in the comparison rather than here.
        const QModelIndex first = model.selectedLeftoverList()->index(0, 0);
        const auto role
            = [&](QAbstractItemModel* list, const QByteArray& name) { return list->roleNames().key(name); };
        QCOMPARE(first.data(role(model.selectedLeftoverList(), "place")).toString(), "App data");
        QCOMPARE(first.data(role(model.selectedLeftoverList(), "startsUnchecked")).toBool(), false);
        model.setSelectedPath(std::nullopt);
        QCOMPARE(model.selectedLeftoverList()->rowCount(), 0);

        const QModelIndex gimpRow = model.appList()->index(4, 0);
        QCOMPARE(
            gimpRow.data(role(model.appList(), "kind")).value<AppsModel::Kind>(), AppsModel::Kind::flatpak);
        QCOMPARE(gimpRow.data(role(model.appList(), "canMoveAppToTrash")).toBool(), false);
        QVERIFY(gimpRow.data(role(model.appList(), "removalNote"))
                    .toString()
                    .contains("flatpak uninstall org.gimp.GIMP"));

        model.checkUpdates();
        QVERIFY(QTest::qWaitFor([&] { return !model.isCheckingUpdates(); }, generousMs));
        QCOMPARE(model.updates().at(model.apps()[4].path), UpdateStatus::updatedByManager("Flatpak"));
        QCOMPARE(model.updates().at(model.apps()[3].path), UpdateStatus::updatedByManager("Snap"));
        QCOMPARE(model.updates().at(appImage), UpdateStatus::noFeed());
        QCOMPARE(gimpRow.data(role(model.appList(), "update")).value<AppsModel::UpdateState>(),
            AppsModel::UpdateState::updatedByManager);
        QCOMPARE(gimpRow.data(role(model.appList(), "updateText")).toString(), "Updated by Flatpak");
        // Still the three requests for Editor, Broken and Empty: the Flatpak, the Snap and the
        // AppImage contact no feed.
        QCOMPARE(m_server->requests().size(), 3u);

        // A Flatpak's own folder is the system's, yet it is not judged: only its data folder moves. An
        // AppImage the user protects is refused like a bundle.
        const InstalledApp& gimp = model.apps()[4];
        QCOMPARE(model.uninstallBlockReason(gimp, guard()), std::nullopt);
        QCOMPARE(AppsModel::removalNote(gimp),
            "GIMP is a Flatpak app: remove it with the software centre or “flatpak uninstall org.gimp.GIMP”. "
            "Only "
            "its data folder can go to the Trash from here.");
        // Compares just the first 38 characters, the length of the expected text, and leaves the
        // rest of the note open. value_or() turns a missing note into a failed comparison instead
        // of an exception.
        QCOMPARE(AppsModel::removalNote(model.apps()[3]).value_or("").substr(0, 38),
            "firefox is a Snap app: remove it with ");
        // Without a data folder there is nothing to move: the reason says how the app itself is removed.
        QCOMPARE(model.uninstallBlockReason(model.apps()[3], guard()),
            "firefox is a Snap app with no data folder to move to the Trash. The app itself is removed with "
            "the "
            "software centre or “snap remove firefox”.");
        QCOMPARE(AppsModel::removalNote(model.apps()[7]), std::nullopt);
        const SafetyGuard protecting = guard({ appImage });
        QCOMPARE(model.uninstallBlockReason(model.apps()[7], protecting),
            std::string(explanation(*protecting.check(appImage).reason)));
    }

    // The page asks by path: an application the model has not listed (none before the first load, or one
    // that is not installed) is never answered as free to uninstall.
    void onlyAListedApplicationCanBeFreeToUninstall()
    {
        AppsModel model(environment(), nullptr);
        const QString unlisted = "This app isn't in the list of installed apps.";
        const QByteArray plain = QByteArray::fromStdString(app("Plain"));
        QCOMPARE(model.uninstallBlockReason(plain), unlisted);
        QVERIFY(loadAndWait(model, guard()));
        // For this overload an empty string means free to uninstall, so an unlisted path has to
        // produce a text.
        QCOMPARE(model.uninstallBlockReason(plain), QString());
        QCOMPARE(model.uninstallBlockReason(QByteArray::fromStdString(app("Nowhere"))), unlisted);
    }

    void sortingBySizeIsStable()
    {
        // Builds a record whose bundle may be unmeasured (nullopt) and which has exactly one
        // leftover of the given size.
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
        // Sizes are bundle plus leftovers, with an unmeasured bundle counting as 0: a = 10, b =
        // 30, c = 5 + 5 = 10, d = 20 + 10 = 30, e = 0. Larger ones come first, and the ties b, d
        // and a, c keep the order they had.
        QCOMPARE(namesOf(apps), (std::vector<std::string> { "b", "d", "a", "c", "e" }));
    }

    void tabsReadTheirTitles()
    {
        for (const auto& [tab, title] :
            { std::pair(AppsModel::Tab::apps, "Apps"), std::pair(AppsModel::Tab::leftovers, "Leftovers"),
                std::pair(AppsModel::Tab::updates, "Updates"),
                std::pair(AppsModel::Tab::loginItems, "Login Items") }) {
            // Checked in both directions, so a title that is written out reads back as the same
            // tab.
            QCOMPARE(rawValue(tab), title);
            QCOMPARE(appsTabFromRaw(title), tab);
        }
        // Matching is case-sensitive, and text that is no title gives nullopt rather than a
        // default tab.
        QCOMPARE(appsTabFromRaw("apps"), std::nullopt);
    }
};

// Provides a QCoreApplication, whose event loop the waits need, without requiring a display.
QTEST_GUILESS_MAIN(AppsModelTests)
#include "AppsModelTests.moc"
