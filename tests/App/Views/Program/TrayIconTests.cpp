// The tray icon without a tray (offscreen): it follows the setting, opens its panel at the screen's top
// right, closes it after an action, and, with no tray to sit in, lets closing the last window end the
// program. Its menu offers the panel's actions as the models allow them. (The tray itself is tried on a
// real X display in TrayTests.)
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

#include "App/Desktop/PanelPlacement.hpp"
#include "App/Desktop/TrayIcon.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/Views/MenuBar/MenuBarModel.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 60'000;

QAction* menuItem(TrayIcon& tray, const QString& title)
{
    for (QAction* action : tray.menu().actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

class TrayIconTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheSettingAndOpensItsPanelAtTheTopRight()
    {
        test::TemporaryHome home;
        test::makeFolder(home.home() + "/Documents");
        test::writeFile(home.home() + "/Documents/notes.txt", std::string(5000, 'n'));
        AppModel model;
        MenuBarModel panelModel(model);
        int panelsMade = 0;
        std::unique_ptr<QQuickWindow> panel;
        TrayIcon tray(*model.settings(), panelModel, [&] {
            ++panelsMade;
            panel = std::make_unique<QQuickWindow>();
            panel->resize(260, 240);
            return panel.get();
        });

        // Shown by default; with no tray to sit in, the last window's close ends the program.
        QVERIFY(tray.icon().isVisible());
        QVERIFY(!tray.isShown());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());

        tray.togglePanel();
        QCOMPARE(panelsMade, 1);
        QVERIFY(panel->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(panel->position(),
            QPoint(
                screen.x() + screen.width() - PanelPlacement::gap - 260, screen.y() + PanelPlacement::gap));
        QSignalSpy disk(&panelModel, &MenuBarModel::diskChanged);
        QVERIFY(panelModel.disk().has_value() || disk.wait(generousMs));
        QVERIFY(panelModel.freeText().endsWith(" free"));

        // An action runs, then the panel closes; the next click makes no second panel.
        QSignalSpy mainWindow(&panelModel, &MenuBarModel::mainWindowRequested);
        model.window()->setSection(WindowState::AppSection::map);
        panelModel.openSpacehound();
        QCOMPARE(model.window()->section(), WindowState::AppSection::overview);
        QCOMPARE(mainWindow.count(), 1);
        QVERIFY(!panel->isVisible());
        // Each click on the icon opens or closes it, also one that Qt reports as a double click because
        // it came soon after the last; the other buttons leave it as it is.
        const std::pair<QSystemTrayIcon::ActivationReason, bool> clicks[] = {
            { QSystemTrayIcon::Trigger, true },
            { QSystemTrayIcon::Context, true },
            { QSystemTrayIcon::MiddleClick, true },
            { QSystemTrayIcon::DoubleClick, false },
            { QSystemTrayIcon::DoubleClick, true },
            { QSystemTrayIcon::Trigger, false },
        };
        for (const auto& [reason, shown] : clicks) {
            Q_EMIT tray.icon().activated(reason);
            QCOMPARE(panel->isVisible(), shown);
        }
        QCOMPARE(panelsMade, 1);

        // The menu: a quick scan only while none runs, the review only with something staged.
        QAction* quickScan = menuItem(tray, "Quick Scan");
        QAction* review = menuItem(tray, "Review Cleanup…");
        QVERIFY(
            quickScan && review && menuItem(tray, "Open Spacehound") && menuItem(tray, "Quit Spacehound"));
        QVERIFY(!review->isVisible());
        quickScan->trigger();
        QCOMPARE(model.scan()->phaseKind(), ScanModel::PhaseKind::scanning);
        QVERIFY(!quickScan->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(model.scan()->phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        QCOMPARE(model.scan()->tree()->rootPath(), home.home());
        QVERIFY(quickScan->isEnabled());
        model.staging()->stagePaths(
            { QByteArray::fromStdString(home.home() + "/Documents/notes.txt") }, "Map");
        QTRY_VERIFY_WITH_TIMEOUT(review->isVisible(), generousMs);

        // Turned off: the icon goes at once, and an open panel with it.
        tray.openPanel();
        model.settings()->setShowMenuBarExtra(false);
        QVERIFY(!tray.icon().isVisible());
        QVERIFY(!panel->isVisible());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        model.settings()->setShowMenuBarExtra(true);
        QVERIFY(tray.icon().isVisible());
    }
};

QTEST_MAIN(TrayIconTests)
#include "TrayIconTests.moc"
