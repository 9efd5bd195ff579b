// The overview, the tray panel and the window's footer show the app model's one startup disk: there from
// the first frame, read again when one of them asks, and, once the disk cannot be read, each shows its
// state without a disk rather than the figures of an older read.
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Views/MenuBar/MenuBarModel.hpp"
#include "App/Views/Overview/OverviewPresenter.hpp"
#include "App/Views/Window/MainWindowModel.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

class StartupDiskViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theViewsShowOneStartupDiskAndNoneOnceItCannotBeRead()
    {
        test::TemporaryHome home;
        const std::string disk = home.home() + "/Disk";
        test::makeFolder(disk);
        AppModel::Options options;
        options.startupDiskFolder = disk;
        AppModel app(options, nullptr);
        OverviewPresenter overview;
        overview.setApp(&app);
        MenuBarModel panel(app);
        MainWindowModel window(app);

        QVERIFY(app.startupDisk().has_value());
        const QString name = QString::fromStdString(app.startupDisk()->name);
        QVERIFY(overview.subtitle().startsWith(name + QStringLiteral(" \u00B7 ")));
        QCOMPARE(overview.volume().info->totalCapacity, app.startupDisk()->totalCapacity);
        QVERIFY(!overview.freeDetail().isEmpty());
        QCOMPARE(panel.diskName(), name);
        QCOMPARE(panel.volume().info->availableCapacity, app.startupDisk()->availableCapacity);
        QCOMPARE(window.volumeBlock().name, name);

        std::filesystem::remove_all(disk);
        QSignalSpy windowChanged(&window, &MainWindowModel::volumeBlockChanged);
        QSignalSpy overviewChanged(&overview, &OverviewPresenter::pageChanged);
        QSignalSpy panelChanged(&panel, &MenuBarModel::diskChanged);
        // The panel opens and the window's scan menu with it: one read serves all three.
        panel.refreshDisk();
        window.refreshVolumes();
        QVERIFY(panelChanged.wait(60'000));
        QCOMPARE(windowChanged.count(), 1);
        QVERIFY(overviewChanged.count() > 0);
        QVERIFY(overview.subtitle().isEmpty());
        QVERIFY(!overview.volume().isValid());
        QVERIFY(overview.freeDetail().isEmpty());
        QVERIFY(!panel.volume().isValid());
        QCOMPARE(panel.diskName(), QString::fromLatin1(MenuBarModel::unknownDiskName));
        QVERIFY(!window.volumeBlock().valid);
    }
};

QTEST_MAIN(StartupDiskViewTests)
#include "StartupDiskViewTests.moc"
