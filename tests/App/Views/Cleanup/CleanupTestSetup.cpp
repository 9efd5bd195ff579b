// The cleanup road's tests run the real main window over a real app model on the fixture home: the
// environment points into a temporary folder before the model is made, onboarding counts as done, and the
// window singletons are registered with the module. The singleton "CleanupTest" (module "SpacehoundTest")
// is the fixture.
#include <QCoreApplication>
#include <QQmlEngine>
#include <QSettings>

#include <memory>

#include "App/Desktop/WindowServices.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Updater.hpp"
#include "CleanupFixture.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

namespace {

struct CleanupTestWorld {
    CleanupFixture fixture;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<WindowServices> services;

    CleanupTestWorld()
    {
        QSettings(AppSettings::standardFilePath(), QSettings::IniFormat)
            .setValue("hasCompletedOnboarding", true);
        model = std::make_unique<AppModel>();
        updater = std::make_unique<Updater>();
        services = std::make_unique<WindowServices>(*model, *updater);
        qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "CleanupTest", &fixture);
    }
};

} // namespace

void setUpViewTest(QQmlEngine&)
{
    // Made once for every test file, and gone with the application object: the models hand work to Qt's
    // thread pool up to their last moment.
    static std::unique_ptr<CleanupTestWorld> world;
    if (world)
        return;
    world = std::make_unique<CleanupTestWorld>();
    qAddPostRoutine([] { world.reset(); });
}

} // namespace spacehound
