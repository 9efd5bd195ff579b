/*
 * Creates the objects that the window's QML works with and publishes them as singletons, along
 * with the app model and the updater passed in. Publishing hands over plain pointers and ownership
 * stays here, so the objects must outlive their use from QML.
 */
#include "WindowServices.hpp"

#include "App/Shell/AppModel.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Views/Files/FileActions.hpp"
#include "App/Views/Files/QuickLookState.hpp"
#include "App/Views/MenuBar/MenuBarModel.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "App/Views/Window/MainWindowModel.hpp"
#include "App/Views/Window/PagePresenters.hpp"

namespace spacehound {

// FileActions is built on the quick look state, so that state has to be made first; the member
// order in the class decides this.
WindowServices::WindowServices(AppModel& model, Updater& updater)
    : m_quickLook(std::make_unique<QuickLookState>())
    , m_fileActions(std::make_unique<FileActions>(*m_quickLook))
    , m_mainWindow(std::make_unique<MainWindowModel>(model))
    , m_presenters(std::make_unique<PagePresenters>(model))
    , m_menuBar(std::make_unique<MenuBarModel>(model))
{
    QmlSingleton<AppModel>::publish(&model);
    QmlSingleton<Updater>::publish(&updater);
    QmlSingleton<QuickLookState>::publish(m_quickLook.get());
    QmlSingleton<FileActions>::publish(m_fileActions.get());
    QmlSingleton<MainWindowModel>::publish(m_mainWindow.get());
    QmlSingleton<PagePresenters>::publish(m_presenters.get());
    QmlSingleton<MenuBarModel>::publish(m_menuBar.get());
}

WindowServices::~WindowServices() = default;

} // namespace spacehound
