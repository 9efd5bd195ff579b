#pragma once

#include <QCoreApplication>
#include <QtQml/qqml.h>

#include <memory>

#include "App/Desktop/WindowServices.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Updater.hpp"

namespace spacehound {

// For the tests that load the real main window: makes `Fixture` (a FixtureHome, so that HOME points into
// its temporary home before anything reads it), counts onboarding as done, and makes a real app model, the
// updater and the window's services, once for the test program; publishes the fixture as the singleton
// `name` of "SpacehoundTest". All of it goes with the application object, while Qt's thread pool, which
// the models hand work to, still runs. Call from setUpViewTest().
template <class Fixture> void setUpWindowTestWorld(const char* name)
{
    struct World {
        Fixture fixture;
        std::unique_ptr<AppModel> model;
        std::unique_ptr<Updater> updater;
        std::unique_ptr<WindowServices> services;
    };
    static std::unique_ptr<World> world;
    if (world)
        return;
    world = std::make_unique<World>();
    AppSettings().setHasCompletedOnboarding(true);
    world->model = std::make_unique<AppModel>();
    world->updater = std::make_unique<Updater>();
    world->services = std::make_unique<WindowServices>(*world->model, *world->updater);
    qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, name, &world->fixture);
    qAddPostRoutine([] { world.reset(); });
}

} // namespace spacehound
