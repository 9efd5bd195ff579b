// The settings window's and the tray panel's tests run over the real app model on the map tests' fixture
// home (old downloads, a stale project, videos), so a changed setting can be seen taking effect in the next
// scan or analysis. The singletons "MapFixture" and "SettingsTest" of "SpacehoundTest"; the app model, the
// updater and the panel's model are published to "Spacehound" as in the program.
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <string>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Views/Files/PathValue.hpp"
#include "App/Views/MenuBar/MenuBarModel.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "MapPageFixture.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

// What the tests read besides the page: the settings as the next start of the program reads them, fixture
// paths as the chooser and the models give them, and the current analysis's candidates.
class SettingsTestProbe : public QObject {
    Q_OBJECT

public:
    explicit SettingsTestProbe(MapPageFixture& fixture, QObject* parent = nullptr)
        : QObject(parent)
        , m_fixture(fixture)
    {
    }

    // Every setting as a new store reads it from the preferences file.
    Q_INVOKABLE [[nodiscard]] QVariantMap restarted() const
    {
        const AppSettings settings;
        QStringList excluded;
        for (const std::string& folder : settings.excludedFolders())
            excluded.append(QString::fromStdString(folder));
        const RuleSettings& rules = settings.rules();
        return {
            { QStringLiteral("appearance"), static_cast<int>(settings.appearance()) },
            { QStringLiteral("defaultTarget"), static_cast<int>(settings.defaultTarget().kind) },
            { QStringLiteral("oldDownloadsDays"), static_cast<double>(rules.oldDownloadsDays) },
            { QStringLiteral("projectStaleDays"), static_cast<double>(rules.projectStaleDays) },
            { QStringLiteral("archivesAgeDays"), static_cast<double>(rules.archivesAgeDays) },
            { QStringLiteral("largeFileMinimumBytes"), static_cast<double>(rules.largeFileMinimumBytes) },
            { QStringLiteral("largeFileAgeDays"), static_cast<double>(rules.largeFileAgeDays) },
            { QStringLiteral("duplicateMinimumSize"), static_cast<double>(settings.duplicateMinimumSize()) },
            { QStringLiteral("showMenuBarExtra"), settings.showMenuBarExtra() },
            { QStringLiteral("automaticallyChecksForUpdates"), settings.automaticallyChecksForUpdates() },
            { QStringLiteral("excludedFolders"), excluded },
        };
    }

    // The exact bytes of a path below the fixture home ("" for the home itself).
    Q_INVOKABLE [[nodiscard]] QByteArray path(const QString& relative) const
    {
        const std::string home = m_fixture.home().toStdString();
        return ModelText::exactBytes(relative.isEmpty() ? home : home + "/" + relative.toStdString());
    }

    Q_INVOKABLE [[nodiscard]] QString text(const QString& relative) const
    {
        return QString::fromUtf8(path(relative));
    }

    Q_INVOKABLE [[nodiscard]] QUrl folderUrl(const QString& relative) const
    {
        return QUrl(PathValue::fileUri(ModelText::path(path(relative))));
    }

    // Whether the current analysis suggests the item at `relative`.
    Q_INVOKABLE [[nodiscard]] bool isCandidate(const QString& relative) const
    {
        const auto& analysis = m_fixture.app().cleanup()->analysis();
        if (!analysis)
            return false;
        const std::string wanted = ModelText::path(path(relative));
        for (const CleanupCandidate& candidate : analysis->allCandidates()) {
            if (candidate.path == wanted)
                return true;
        }
        return false;
    }

    // The analysis's date, to tell a new analysis from the one before.
    Q_INVOKABLE [[nodiscard]] double analysisDate() const
    {
        const auto& analysis = m_fixture.app().cleanup()->analysis();
        return analysis ? analysis->date.secondsSince1970 : -1;
    }

private:
    MapPageFixture& m_fixture;
};

namespace {

struct SettingsTestWorld {
    std::unique_ptr<MapPageFixture> fixture;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<MenuBarModel> panel;
    std::unique_ptr<SettingsTestProbe> probe;
};

std::unique_ptr<SettingsTestWorld> world;

} // namespace

void setUpViewTest(QQmlEngine&)
{
    if (!world) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Under /tmp the field guide would call every folder of the home temporary files.
        QDir().mkpath(QStringLiteral("settings-test-homes"));
        qputenv("TMPDIR", QDir(QStringLiteral("settings-test-homes")).absolutePath().toLocal8Bit());
        world = std::make_unique<SettingsTestWorld>();
        world->fixture = std::make_unique<MapPageFixture>();
        world->updater = std::make_unique<Updater>();
        world->panel = std::make_unique<MenuBarModel>(world->fixture->app());
        world->probe = std::make_unique<SettingsTestProbe>(*world->fixture);
        qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "MapFixture", world->fixture.get());
        qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "SettingsTest", world->probe.get());
        QmlSingleton<AppModel>::publish(&world->fixture->app());
        QmlSingleton<Updater>::publish(world->updater.get());
        QmlSingleton<MenuBarModel>::publish(world->panel.get());
        // Gone while the application object still exists, as the model's threads and timers need.
        qAddPostRoutine([] { world.reset(); });
    }
}

} // namespace spacehound

#include "SettingsTestSetup.moc"
