#pragma once

#include <memory>

namespace spacehound {

class AppModel;
class FileActions;
class MainWindowModel;
class MenuBarModel;
class PagePresenters;
class QuickLookState;
class Updater;

// The objects behind the main window's singletons besides the view kit's, published to the QML module
// "Spacehound" (QmlSingleton): "AppModel", "Updater", "QuickLookState", "FileActions", "MainWindowModel",
// "PagePresenters" and the tray panel's "MenuBarModel".
// main() (and the window tests' setup) makes the one of the process after the view kit, and keeps it, with
// the app model, longer than any engine. GUI thread only.
class WindowServices {
public:
    WindowServices(AppModel& model, Updater& updater);
    ~WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    [[nodiscard]] QuickLookState& quickLook() { return *m_quickLook; }
    [[nodiscard]] MenuBarModel& menuBar() { return *m_menuBar; }

private:
    std::unique_ptr<QuickLookState> m_quickLook;
    std::unique_ptr<FileActions> m_fileActions;
    std::unique_ptr<MainWindowModel> m_mainWindow;
    std::unique_ptr<PagePresenters> m_presenters;
    std::unique_ptr<MenuBarModel> m_menuBar;
};

} // namespace spacehound
