#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QString>
#include <QtQml/qqml.h>

#include <memory>

#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "FixtureHome.hpp"

namespace spacehound {

// A page test's fixture home with the real app model over it, onboarding done. A page's fixture derives
// from it, lays out its home, calls makeApp() and adds what its tests need; publishAppFixture() makes it
// for the test program.
class AppFixture : public FixtureHome {
    Q_OBJECT
    // A tree is shown and neither a scan nor an analysis nor a cleanup runs.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    ~AppFixture() override;

    [[nodiscard]] AppModel& app() const { return *m_app; }
    [[nodiscard]] bool ready() const;

    // Scans the home folder (again).
    Q_INVOKABLE void scan();
    Q_INVOKABLE [[nodiscard]] bool isStaged(const QString& relative) const;
    // Where the tray's item for the path was staged from ("Find"), empty when it is not in the tray.
    Q_INVOKABLE [[nodiscard]] QString stagedFrom(const QString& relative) const;
    // The node at a path in the home in the current tree, or -1.
    Q_INVOKABLE [[nodiscard]] int nodeAt(const QString& relative) const;

Q_SIGNALS:
    void readyChanged();

protected:
    AppFixture();

    // Makes the app model over the home as laid out so far; once, from the derived constructor.
    void makeApp(AppModel::Options options = {});

private:
    std::unique_ptr<AppModel> m_app;
};

// Where a fixture's home is made.
enum class HomePlace {
    systemTemporary, // $TMPDIR or /tmp
    // "test-homes" in the working folder: under /tmp the field guide would call every folder temporary files.
    buildFolder,
};

// Makes `Fixture` once for the test program, with texts in American English, and publishes it as the
// singleton `name` of "SpacehoundTest" and its app model as "AppModel" of "Spacehound". It goes with the
// application object, while Qt's thread pool, which the models hand work to, still runs. Call from
// setUpViewTest().
template <class Fixture> void publishAppFixture(const char* name, HomePlace place)
{
    static std::unique_ptr<Fixture> fixture;
    if (fixture)
        return;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (place == HomePlace::buildFolder) {
        QDir().mkpath(QStringLiteral("test-homes"));
        qputenv("TMPDIR", QDir(QStringLiteral("test-homes")).absolutePath().toLocal8Bit());
    }
    fixture = std::make_unique<Fixture>();
    qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, name, fixture.get());
    QmlSingleton<AppModel>::publish(&fixture->app());
    qAddPostRoutine([] { fixture.reset(); });
}

} // namespace spacehound
