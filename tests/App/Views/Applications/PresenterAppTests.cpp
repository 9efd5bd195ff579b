// The pages' presenters and the sheets' models take their app model once, as they are made: `app` is a
// required property, a second setApp is refused with a warning, and a change in any model the first app
// model owns (its apps, usage readings, settings, tray, compress queue, scan, suggestions, history …) still
// reaches them, while the same change in the second one reaches none of them.
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/AppUsageModel.hpp"
#include "App/Models/AppsModel.hpp"
#include "App/Models/BreakdownModel.hpp"
#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/CompressModel.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/FindModel.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AccessModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Views/Applications/ApplicationsPresenter.hpp"
#include "App/Views/Compress/CompressPresenter.hpp"
#include "App/Views/Duplicates/DuplicatesPresenter.hpp"
#include "App/Views/Find/FindPresenter.hpp"
#include "App/Views/History/HistoryPresenter.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "App/Views/Overview/OverviewPresenter.hpp"
#include "App/Views/Settings/SettingsPresenter.hpp"
#include "App/Views/Sheets/ConfirmCleanupModel.hpp"
#include "App/Views/Sheets/OnboardingFlow.hpp"
#include "App/Views/Suggestions/CleanupViewModel.hpp"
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

// Every change without arguments that the app model and the models it owns announce, and a reset of the
// history's snapshot list: all that a presenter or sheet model follows.
void announceEveryChange(AppModel& app)
{
    const std::initializer_list<QObject*> models { &app, app.settings(), app.scan(), app.cleanup(),
        app.tray(), app.duplicates(), app.apps(), app.appUsage(), app.compress(), app.find(), app.activity(),
        app.lasting(), app.breakdown(), app.access() };
    for (QObject* model : models) {
        const QMetaObject* meta = model->metaObject();
        for (int at = QObject::staticMetaObject.methodCount(); at < meta->methodCount(); ++at) {
            const QMetaMethod method = meta->method(at);
            if (method.methodType() == QMetaMethod::Signal && method.parameterCount() == 0)
                QVERIFY(method.invoke(model, Qt::DirectConnection));
        }
    }
    QVERIFY(QMetaObject::invokeMethod(app.activity()->snapshotList(), "modelReset", Qt::DirectConnection));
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

// A page's presenter (or a sheet's model) with the objects whose signals tell its views of a change.
struct Page {
    std::unique_ptr<QObject> presenter;
    std::function<void(AppModel*)> setApp;
    std::vector<QObject*> watched;
};

template <class Presenter> Page pageOf()
{
    auto presenter = std::make_unique<Presenter>();
    Presenter* made = presenter.get();
    Page page { nullptr, [made](AppModel* app) { made->setApp(app); }, { made } };
    for (QObject* child : made->template findChildren<QObject*>())
        page.watched.push_back(child);
    page.presenter = std::move(presenter);
    return page;
}

Page pageNamed(const QString& name)
{
    if (name == "applications") {
        Page page = pageOf<ApplicationsPresenter>();
        auto* applications = static_cast<ApplicationsPresenter*>(page.presenter.get());
        page.watched.insert(page.watched.end(),
            { applications->detail(), applications->leftovers(), applications->updates(),
                applications->loginItems() });
        return page;
    }
    if (name == "compress") {
        Page page = pageOf<CompressPresenter>();
        static_cast<CompressPresenter*>(page.presenter.get())->setShown(true);
        return page;
    }
    const std::map<QString, std::function<Page()>> others {
        { "suggestions", pageOf<CleanupViewModel> },
        { "confirm cleanup", pageOf<ConfirmCleanupModel> },
        { "onboarding", pageOf<OnboardingFlow> },
        { "duplicates", pageOf<DuplicatesPresenter> },
        { "find", pageOf<FindPresenter> },
        { "history", pageOf<HistoryPresenter> },
        { "settings", pageOf<SettingsPresenter> },
        { "overview", pageOf<OverviewPresenter> },
        { "map", pageOf<SpaceExplorer> },
    };
    return others.at(name)();
}

} // namespace

class PresenterAppTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondAppModelIsRefused_data()
    {
        QTest::addColumn<QString>("page");
        // The completion sheet's model follows only its app model, and only while a cleanup is complete.
        for (const char* page : { "applications", "compress", "suggestions", "confirm cleanup", "onboarding",
                 "duplicates", "find", "history", "settings", "overview", "map" })
            QTest::newRow(page) << QString::fromUtf8(page);
    }

    void aSecondAppModelIsRefused()
    {
        QFETCH(QString, page);
        const test::TemporaryHome home;
        const std::unique_ptr<AppModel> first = appModelIn(home.root() / "first");
        const std::unique_ptr<AppModel> second = appModelIn(home.root() / "second");
        Page shown = pageNamed(page);
        const QMetaObject* meta = shown.presenter->metaObject();
        QVERIFY(meta->property(meta->indexOfProperty("app")).isRequired());

        shown.setApp(first.get());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the app model is set once"));
        shown.setApp(second.get());
        QCOMPARE(shown.presenter->property("app").value<AppModel*>(), first.get());
        AnySignal signals(shown.watched);
        announceEveryChange(*second);
        QCOMPARE(signals.count(), 0);

        announceEveryChange(*first);
        QVERIFY(signals.count() > 0);
    }
};

QTEST_MAIN(PresenterAppTests)
#include "PresenterAppTests.moc"
