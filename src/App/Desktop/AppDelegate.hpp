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
class Updater;
class ViewKit;

// Starts the program's windows and completes its start-up: loads the main window, gives the windows the
// stored look (and keeps the palette on the appearance setting), judges disk access again whenever the
// program becomes active, starts the updater, starts the screenshot tour when asked for, and turns the
// folders and disks the program is handed, at start or by a later start, into scans. Made once in
// main() after the app model; lives for the whole run on the main thread.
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
    // item is opened.
    void followLaterStarts(const SingleInstance& instance);

    // Shows the main window and brings it in front.
    void showMainWindow();
    [[nodiscard]] QQuickWindow* mainWindow() const;

private:
    void followAppearanceSetting();
    void followApplicationActivation();
    void quitFromMenuWhenShown();

    AppModel& m_model;
    ViewKit& m_kit;
    Updater& m_updater;
    WindowServices m_services;
    QQmlApplicationEngine m_engine;
    std::unique_ptr<ScreenshotTour> m_tour;
    std::unique_ptr<Milestones> m_milestones;
};

} // namespace spacehound
