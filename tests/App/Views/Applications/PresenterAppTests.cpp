// The presenters of the applications and compress pages turn from one app model to another: after the
// second setApp, a change in any model the first app model owns (its apps, usage readings, settings, tray,
// compress queue, scan) reaches none of them, while the same change in the second one does.
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "App/Shell/AppModel.hpp"
#include "App/Views/Applications/ApplicationsPresenter.hpp"
#include "App/Views/Compress/CompressPresenter.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

// One spy per signal of each object, so that any change the objects announce is counted.
class AnySignal {
public:
    explicit AnySignal(const std::vector<QObject*>& objects)
    {
        for (QObject* object : objects) {
            const QMetaObject* meta = object->metaObject();
            for (int at = QObject::staticMetaObject.methodCount(); at < meta->methodCount(); ++at) {
                if (meta->method(at).methodType() == QMetaMethod::Signal)
                    m_spies.push_back(std::make_unique<QSignalSpy>(object, meta->method(at)));
            }
        }
    }

    [[nodiscard]] qsizetype count() const
    {
        qsizetype total = 0;
        for (const auto& spy : m_spies)
            total += spy->count();
        return total;
    }

    void clear()
    {
        for (const auto& spy : m_spies)
            spy->clear();
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// Every change the two pages' presenters follow, announced by the models of `app`.
void announceEveryChange(AppModel& app)
{
    AppsModel* apps = app.apps();
    for (void (AppsModel::*changed)() :
        { &AppsModel::tabChanged, &AppsModel::selectedPathChanged, &AppsModel::appsChanged,
            &AppsModel::orphansChanged, &AppsModel::isLoadingChanged, &AppsModel::measuredCountChanged,
            &AppsModel::updatesChanged, &AppsModel::isCheckingUpdatesChanged, &AppsModel::launchItemsChanged,
            &AppsModel::launchItemErrorChanged })
        (apps->*changed)();
    Q_EMIT app.appUsage()->runningChanged();
    Q_EMIT app.appUsage()->historyChanged();
    Q_EMIT app.settings()->excludedFoldersChanged();
    Q_EMIT app.tray()->indexChanged();
    Q_EMIT app.compress()->itemsChanged();
    Q_EMIT app.compress()->rejectedChanged();
    Q_EMIT app.compress()->videoPresetChanged();
    Q_EMIT app.compress()->imageSettingsChanged();
    Q_EMIT app.scan()->treeChanged();
}

std::unique_ptr<AppModel> appModelIn(const std::string& folder)
{
    test::makeFolder(folder);
    AppModel::Options options;
    options.dataFolder = folder + "/data";
    options.settingsFile = QString::fromStdString(folder + "/settings.ini");
    options.applicationsRoot = folder + "/system";
    return std::make_unique<AppModel>(std::move(options), nullptr);
}

} // namespace

class PresenterAppTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondAppModelLeavesNothingOfTheFirstConnected_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("applications") << QStringLiteral("applications");
        QTest::newRow("compress") << QStringLiteral("compress");
    }

    void aSecondAppModelLeavesNothingOfTheFirstConnected()
    {
        QFETCH(QString, page);
        const test::TemporaryHome home;
        const std::unique_ptr<AppModel> first = appModelIn(home.root() / "first");
        const std::unique_ptr<AppModel> second = appModelIn(home.root() / "second");

        ApplicationsPresenter applications;
        CompressPresenter compress;
        std::vector<QObject*> watched;
        std::function<void(AppModel*)> setApp;
        if (page == "applications") {
            setApp = [&](AppModel* app) { applications.setApp(app); };
            watched = { &applications, applications.detail(), applications.leftovers(),
                applications.updates(), applications.loginItems() };
        } else {
            setApp = [&](AppModel* app) { compress.setApp(app); };
            compress.setShown(true);
            watched = { &compress };
        }

        setApp(first.get());
        setApp(second.get());
        AnySignal signals(watched);
        announceEveryChange(*first);
        QCOMPARE(signals.count(), 0);

        announceEveryChange(*second);
        QVERIFY(signals.count() > 0);
    }
};

QTEST_MAIN(PresenterAppTests)
#include "PresenterAppTests.moc"
