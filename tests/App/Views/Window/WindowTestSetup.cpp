// The main window's tests run over a real app model on a small fixture home: the environment points into
// a temporary folder before the model is made, onboarding counts as done, and the window singletons are
// registered with the module. The singleton "WindowTest" (module "SpacehoundTest") gives the tests the
// fixture's paths and sends keys to a window.
#include <QCoreApplication>
#include <QQmlEngine>
#include <QSettings>
#include <QTest>
#include <QWindow>

#include <memory>

#include "App/Desktop/WindowServices.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Updater.hpp"
#include "ViewTestSupport.hpp"
#include "WindowTestFixture.hpp"

namespace spacehound {

namespace {

struct WindowTestWorld {
    WindowTestFixture fixture;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<WindowServices> services;

    WindowTestWorld()
    {
        QSettings(AppSettings::standardFilePath(), QSettings::IniFormat)
            .setValue("hasCompletedOnboarding", true);
        model = std::make_unique<AppModel>();
        updater = std::make_unique<Updater>();
        services = std::make_unique<WindowServices>(*model, *updater);
        qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "WindowTest", &fixture);
    }
};

std::unique_ptr<WindowTestWorld> world;

} // namespace

void setUpViewTest(QQmlEngine&)
{
    if (world)
        return;
    world = std::make_unique<WindowTestWorld>();
    // Gone while the application object still exists, as the model's threads and timers need.
    qAddPostRoutine([] { world.reset(); });
}

} // namespace spacehound
