// The map page's tests: the fixture home and its app model, made once for the program's engines.
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>

#include "App/Shell/AppModel.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "MapPageFixture.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

// The fixture lives as long as the test file's engine; the application object outlives it.
void setUpViewTest(QQmlEngine& engine)
{
    static QPointer<MapPageFixture> fixture;
    if (!fixture) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The home is made in the build folder: under /tmp the field guide would call every folder
        // temporary files.
        QDir().mkpath(QStringLiteral("map-test-homes"));
        qputenv("TMPDIR", QDir(QStringLiteral("map-test-homes")).absolutePath().toLocal8Bit());
        fixture = new MapPageFixture(&engine);
        qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "MapFixture", fixture.data());
        QmlSingleton<AppModel>::publish(&fixture->app());
    }
}

} // namespace spacehound
