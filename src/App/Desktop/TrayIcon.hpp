#pragma once

#include <QElapsedTimer>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSystemTrayIcon>

#include <functional>

class QAction;

namespace spacehound {

class AppSettings;
class MenuBarModel;

// The program's icon in the desktop's system tray, in place of a menu-bar item: there while the setting
// "Show Spacehound in the system tray" is on (the desktop shows it once it has a tray). A click opens the
// panel window by the icon, or closes it; a right click opens a menu with the panel's four actions. It
// also decides whether closing the last window ends the program: only while the icon sits in a tray that
// is there does the program keep running without a window, so it can always be reached. Made once by the
// delegate; main thread.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // `makePanel` loads the panel window the first time it is opened (nothing when it cannot); its caller
    // keeps it.
    TrayIcon(AppSettings& settings, MenuBarModel& panelModel, std::function<QQuickWindow*()> makePanel,
        QObject* parent = nullptr);
    ~TrayIcon() override;

    // The setting is on and the desktop has a tray now.
    [[nodiscard]] bool isShown() const;
    [[nodiscard]] QSystemTrayIcon& icon() { return m_icon; }
    [[nodiscard]] QMenu& menu() { return m_menu; }
    // The panel window, once it has been opened.
    [[nodiscard]] QQuickWindow* panel() const { return m_panel; }

    // Reads the disk again, places the panel by the icon (or at the screen's top right) and shows it in
    // front.
    void openPanel();
    void closePanel();
    // What a click on the icon does.
    void togglePanel();

    // Asks again, each time before `window` closes, whether the program is to end with it.
    void watchClosing(QQuickWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateIcon();
    void updateQuitPolicy();
    void buildMenu();
    void updateMenu();
    void placePanel(QQuickWindow& panel) const;
    void followPanel(QQuickWindow& panel);

    AppSettings& m_settings;
    MenuBarModel& m_panelModel;
    std::function<QQuickWindow*()> m_makePanel;
    QSystemTrayIcon m_icon;
    QMenu m_menu;
    QAction* m_quickScan = nullptr;
    QAction* m_review = nullptr;
    QPointer<QQuickWindow> m_panel;
    // Since the panel last closed because it lost the keyboard: a click on the icon that took it away then
    // only closes it.
    QElapsedTimer m_closedByDeactivation;
};

} // namespace spacehound
