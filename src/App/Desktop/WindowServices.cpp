#include "WindowServices.hpp"

#include <QQmlEngine>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Preview/FilePreview.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Views/Files/FileActions.hpp"
#include "App/Views/Files/QuickLookState.hpp"
#include "App/Views/Window/MainWindowModel.hpp"

namespace spacehound {

namespace {

constexpr const char* moduleUri = "Spacehound";

template <class T> void registerSingleton(const char* name, T& instance)
{
    qmlRegisterSingletonInstance(moduleUri, 1, 0, name, &instance);
}

template <class T> void registerModelType(const char* name)
{
    qmlRegisterUncreatableType<T>(moduleUri, 1, 0, name, QStringLiteral("Made by the app model."));
}

} // namespace

WindowServices::WindowServices(AppModel& model, Updater& updater)
    : m_quickLook(std::make_unique<QuickLookState>())
    , m_fileActions(std::make_unique<FileActions>(*m_quickLook))
    , m_mainWindow(std::make_unique<MainWindowModel>(*model.scan(), *model.tray()))
{
    registerSingleton("AppModel", model);
    registerSingleton("Updater", updater);
    registerSingleton("QuickLookState", *m_quickLook);
    registerSingleton("FileActions", *m_fileActions);
    registerSingleton("MainWindowModel", *m_mainWindow);
    registerModelType<ScanModel>("ScanModel");
    qmlRegisterType<FilePreview>(moduleUri, 1, 0, "FilePreview");
}

WindowServices::~WindowServices() = default;

} // namespace spacehound
