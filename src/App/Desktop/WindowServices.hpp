#pragma once

#include <memory>

namespace spacehound {

class AppModel;
class FileActions;
class MainWindowModel;
class QuickLookState;
class Updater;

// The main window's singletons besides the view kit's, registered in the QML module "Spacehound":
// "AppModel", "Updater", "QuickLookState", "FileActions" and "MainWindowModel", the model types whose
// enumerations QML compares with ("ScanModel"), and the preview sheet's model type "FilePreview". main() (and
// the window tests' setup) makes the one of the process after the view kit, and keeps it, with the app model,
// longer than any engine. GUI thread only.
class WindowServices {
public:
    WindowServices(AppModel& model, Updater& updater);
    ~WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    [[nodiscard]] QuickLookState& quickLook() { return *m_quickLook; }

private:
    std::unique_ptr<QuickLookState> m_quickLook;
    std::unique_ptr<FileActions> m_fileActions;
    std::unique_ptr<MainWindowModel> m_mainWindow;
};

} // namespace spacehound
