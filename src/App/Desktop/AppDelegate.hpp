#pragma once

#include <QObject>
#include <QQmlApplicationEngine>

#include <memory>
#include <string>
#include <vector>

#include "LaunchArguments.hpp"
#include "WindowServices.hpp"

class QQuickWindow;

namespace spacehound {

class AppModel;
class Milestones;
class ScreenshotTour;
class SingleInstance;
class TrayIcon;
class Updater;
class ViewKit;

// Starts the program's windows and completes its start-up: chooses Qt Quick's software renderer unless
// the environment names another backend, loads the main window, gives the windows the stored look (and
// keeps the palette on the appearance setting), puts the icon in the system tray with its panel, judges
// disk access again whenever the program becomes active, starts the updater, starts the screenshot tour
// when asked for, and turns the folders and disks the program is handed, at start or by a later start,
// into scans. A quit asked for while a move to the Trash (or back) or its record is under way waits for
// it, with the window up. Made once in main() after the app model; lives for the whole run on the main
// thread.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate(AppModel& model, ViewKit& kit, Updater& updater, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Loads the main window and runs the launch steps, then opens the first item of `arguments`. False when
    // the main window could not be loaded.
    [[nodiscard]] bool launch(const LaunchArguments& arguments);

    // Items handed in from outside (the command line, a later start of the program): only the first is
    // opened; a folder or disk is scanned, anything else is explained in an alert. Nothing for none.
    void open(const std::vector<std::string>& items);
    // A later start of the program hands its items to `instance`: the window comes forward and the first
    // item is opened. While the program finishes its work to quit, later starts are told to wait for it to
    // exit, and once its event loop has ended nobody listens.
    void followLaterStarts(SingleInstance& instance);

    // Shows the main window and brings it in front.
    void showMainWindow();
    [[nodiscard]] QQuickWindow* mainWindow() const;
    [[nodiscard]] TrayIcon* trayIcon() const { return m_trayIcon.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishWorkBeforeQuitting();
    static void useSoftwareRendererUnlessAsked();
    void followAppearanceSetting();
    void followApplicationActivation();
    void startTrayIcon();
    [[nodiscard]] QQuickWindow* loadPanel();

    AppModel& m_model;
    ViewKit& m_kit;
    Updater& m_updater;
    WindowServices m_services;
    QQmlApplicationEngine m_engine;
    std::unique_ptr<QQuickWindow> m_panel;
    std::unique_ptr<TrayIcon> m_trayIcon;
    std::unique_ptr<ScreenshotTour> m_tour;
    std::unique_ptr<Milestones> m_milestones;
};

} // namespace spacehound
