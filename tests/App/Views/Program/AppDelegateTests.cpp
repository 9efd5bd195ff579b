// What the program does with the folders and disks it is handed (the command line, a later start): only
// the first item is opened, a folder or disk is scanned by its exact bytes, anything else is explained.
#include <QApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "App/Desktop/AppDelegate.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/Shell/SingleInstance.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/Views/ViewKit.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "Persistence/StorageLocation.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

// Drives one AppDelegate, launched once over a temporary home, by handing it items, a later
// start's arguments and a quit. Items go in as raw bytes, and the outcome shows up later in the
// shared AppModel, as the scan's target or the window's alert, so the tests poll for it. State
// carries over: a test meets the target its predecessor left, and Qt Test runs the slots in
// declared order with cleanup() after each data row. Moving a test or a row can therefore change
// what its checks prove.
class AppDelegateTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<test::TemporaryHome>();
        // A lone \xE9 followed by "t" is not valid UTF-8, so this folder's name survives only if
        // its path is passed along as bytes and never decoded.
        for (const char* folder : { "/Music", "/Videos", "/Archive \xE9t\xE9" })
            test::makeFolder(m_home->home() + folder);
        test::writeFile(m_home->home() + "/notes.txt", "notes");
        // The temporary QSettings writes its value out when it is destroyed at the end of this
        // statement, so the file is complete before the model below is made.
        QSettings(AppSettings::standardFilePath(), QSettings::IniFormat)
            .setValue("hasCompletedOnboarding", true);
        ViewKit::prepareApplication();
        m_model = std::make_unique<AppModel>();
        m_kit = std::make_unique<ViewKit>(m_model->fieldGuide());
        m_updater = std::make_unique<Updater>();
        m_delegate = std::make_unique<AppDelegate>(*m_model, *m_kit, *m_updater);
        QVERIFY(m_delegate->launch(LaunchArguments {}));
        QVERIFY(m_delegate->mainWindow());
        QVERIFY(m_delegate->mainWindow()->isVisible());
        QVERIFY(!m_model->window()->hasAlert());
        // Launching without any items must not start a scan.
        QCOMPARE(m_model->scan()->phaseKind(), ScanModel::PhaseKind::idle);
    }

    void cleanupTestCase()
    {
        // The delegate goes first because it was built on references to the others, then the kit,
        // which was made from the model's field guide. Left to the members' own destruction, in
        // reverse of declaration, the model would go before the kit.
        m_delegate.reset();
        m_kit.reset();
        m_model.reset();
    }

    // Runs after each data row too. An alert left up would satisfy the next row's wait at once,
    // and a scan still running would fail the checks that nothing is being scanned.
    void cleanup()
    {
        m_model->window()->dismissAlert();
        QTRY_VERIFY_WITH_TIMEOUT(m_model->scan()->phaseKind() != ScanModel::PhaseKind::scanning, 20000);
    }

    void theFirstFolderIsScannedByItsBytes_data()
    {
        QTest::addColumn<QByteArrayList>("items");
        QTest::addColumn<QByteArray>("scanned");
        const QByteArray home = QByteArray::fromStdString(m_home->home());
        QTest::newRow("one folder") << QByteArrayList { home + "/Music" } << home + "/Music";
        // Neighbouring rows expect different folders (Music, Videos, Archive, Music), so the
        // target left by one row can never pass for the result of the next. Keep that when adding
        // a row.
        QTest::newRow("two folders") << QByteArrayList { home + "/Videos", home + "/Music" }
                                     << home + "/Videos";
        QTest::newRow("a name that is not UTF-8")
            << QByteArrayList { home + "/Archive \xE9t\xE9" } << home + "/Archive \xE9t\xE9";
        QTest::newRow("a trailing slash") << QByteArrayList { home + "/Music/" } << home + "/Music";
    }

    void theFirstFolderIsScannedByItsBytes()
    {
        QFETCH(QByteArrayList, items);
        QFETCH(QByteArray, scanned);
        m_delegate->open(paths(items));
        // Whether it is a folder is asked off the main thread; then the scan starts, and its target
        // follows once its folder is open, which happens off the main thread too.
        const auto target = [&] {
            const auto current = m_model->scan()->target();
            // With no target yet this gives an empty array, which equals none of the expected
            // paths, so the polling goes on. Comparing byte arrays keeps the check exact for names
            // that are not UTF-8.
            return current ? QByteArray::fromStdString(current->path) : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(target(), scanned, 20'000);
        QVERIFY(!m_model->window()->hasAlert());
    }

    void anythingButAFolderIsExplained_data()
    {
        QTest::addColumn<QByteArrayList>("items");
        const QByteArray home = QByteArray::fromStdString(m_home->home());
        QTest::newRow("missing") << QByteArrayList { home + "/Nowhere" };
        QTest::newRow("a file") << QByteArrayList { home + "/notes.txt" };
        // The first item alone decides: the folder behind the file must not be scanned in its
        // place.
        QTest::newRow("a file, then a folder") << QByteArrayList { home + "/notes.txt", home + "/Music" };
        QTest::newRow("a web address") << QByteArrayList { "https://example.com/share" };
        QTest::newRow("a name that is not UTF-8 and missing") << QByteArrayList { home + "/\xFF\xFE" };
    }

    void anythingButAFolderIsExplained()
    {
        QFETCH(QByteArrayList, items);
        // Usually a folder scanned by an earlier test; a refused item must leave it as it was.
        const std::optional<ScanTarget> before = m_model->scan()->target();
        m_delegate->open(paths(items));
        // Once the alert is up the item has been judged, so the checks below do not run ahead of
        // the answer.
        QTRY_VERIFY_WITH_TIMEOUT(m_model->window()->hasAlert(), 20'000);
        QCOMPARE(m_model->window()->alertTitle(), "Spacehound scans folders and disks");
        QCOMPARE(m_model->window()->alertMessage(), "Drop a folder or a disk to see what's inside.");
        QVERIFY(m_model->scan()->phaseKind() != ScanModel::PhaseKind::scanning);
        QCOMPARE(m_model->scan()->target(), before);
    }

    // The real program started again on the same data folder hands its folders to this copy and exits; this
    // copy scans the first one, its relative path made absolute.
    void aLaterStartHandsItsFoldersToTheRunningCopy()
    {
        // Both processes must look for each other in the same runtime folder, so the later start
        // gets this one as its XDG_RUNTIME_DIR. Declared before the instance, it is removed after
        // it.
        const test::TemporaryFolder sockets;
        SingleInstance running(QByteArray::fromStdString(StorageLocation::applicationSupport()),
            QString::fromStdString(sockets.path()));
        QCOMPARE(running.start({}), SingleInstance::Role::primary);
        m_delegate->followLaterStarts(running);
        const std::string videos = m_home->home() + "/Videos";
        const auto scanned = [this] {
            const std::optional<ScanTarget> target = m_model->scan()->target();
            return target ? target->path : std::string();
        };
        // Without this the last wait could pass with nothing handed over. It holds because the
        // last folder scanned was Music, and the refused items since then left it in place.
        QVERIFY(scanned() != videos);

        QProcess later;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(sockets.path()));
        later.setProcessEnvironment(environment);
        // The relative "Videos" has to be resolved against the later start's folder, the home, to
        // give the path expected here.
        later.setWorkingDirectory(QString::fromStdString(m_home->home()));
        later.start(SPACEHOUND_PROGRAM, { "Videos", QString::fromStdString(m_home->home() + "/Music") });
        QVERIFY(later.waitForStarted());
        // Waits with this process's event loop running, which a blocking waitForFinished() would
        // not do, so the running copy can still handle events while the later one hands over.
        const bool ended = QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 60'000);
        if (!ended)
            later.kill();
        QVERIFY2(ended, "the later start did not hand over and exit");
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        const QByteArray errors = later.readAllStandardError();
        QVERIFY2(errors.trimmed().isEmpty(), errors.constData());

        QTRY_COMPARE_WITH_TIMEOUT(scanned(), videos, 20'000);
        QVERIFY(!m_model->window()->hasAlert());
    }

    void nothingHandedInChangesNothing()
    {
        // cleanup() has already waited out any earlier scan, so one seen running here would come
        // from this call.
        m_delegate->open({});
        QVERIFY(!m_model->window()->hasAlert());
        QVERIFY(m_model->scan()->phaseKind() != ScanModel::PhaseKind::scanning);
    }

    // Last, since the program then only waits to quit: a quit asked for while items move, by the window or
    // by the application, waits for the move and its record with the window up, and says so.
    void aQuitDuringAMoveWaitsWithTheWindowUp()
    {
        QVERIFY(m_model->cleanupFlow()->requestQuit());
        // Empties the tray first, so that only the batch below is staged for the move.
        m_model->tray()->unstageAll();
        std::vector<std::string> paths;
        for (int i = 0; i < 20; ++i) {
            paths.push_back(m_home->home() + "/Batch/item-" + std::to_string(i) + ".txt");
            test::makeFolder(m_home->home() + "/Batch");
            test::writeFile(paths.back(), "batch item");
        }
        bool staged = false;
        m_model->staging()->stage(paths, "Find", std::nullopt, std::nullopt, [&](int) { staged = true; });
        QTRY_VERIFY_WITH_TIMEOUT(staged, 20'000);
        m_model->staging()->requestCleanup();
        // The spy has to listen before the cleanup starts, or it could miss the signal.
        QSignalSpy ready(m_model->cleanupFlow(), &CleanupFlow::readyToQuit);
        m_model->cleanupFlow()->performCleanup();
        QVERIFY(m_model->cleanupFlow()->isCleaning());

        QQuickWindow* window = m_delegate->mainWindow();
        // close() returns false when the window refuses the close event, which is how the pending
        // move holds it open.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(m_model->cleanupFlow()->isFinishing());
        QEvent quit(QEvent::Quit);
        // sendEvent() delivers the quit at once, so the window's state can be checked on the next
        // line without waiting.
        QVERIFY(QCoreApplication::sendEvent(qApp, &quit));
        QVERIFY(window->isVisible());
        const auto* moving = window->findChild<QObject*>(QStringLiteral("movingText"));
        QVERIFY(moving);
        QVERIFY(moving->property("text").toString().startsWith(QString::fromUtf8("Finishing\u2026 Moving ")));

        // The wait runs the event loop until the move is over; the same two requests, refused or
        // held back above, must then go through.
        QVERIFY(ready.wait(20'000));
        QVERIFY(!m_model->cleanupFlow()->isCleaning());
        QVERIFY(m_model->cleanupFlow()->requestQuit());
        QVERIFY(window->close());
    }

private:
    // Copies the bytes unchanged; a detour through QString would alter names that are not UTF-8.
    static std::vector<std::string> paths(const QByteArrayList& items)
    {
        std::vector<std::string> list;
        for (const QByteArray& item : items)
            list.push_back(item.toStdString());
        return list;
    }

    std::unique_ptr<test::TemporaryHome> m_home;
    std::unique_ptr<ViewKit> m_kit;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<AppDelegate> m_delegate;
};

QTEST_MAIN(AppDelegateTests)
#include "AppDelegateTests.moc"
