// The updates tab's rows over a real app model on a home of forty AppImages and one application whose
// feed, on a local server, offers an update. A check stores every answer; the rows must not be rebuilt
// and sorted for each one (with a thousand applications that froze the window for seconds).
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "App/Models/AppsModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Views/Applications/UpdatesPresenter.hpp"
#include "AppInventory/Fixture.hpp"
#include "AppInventory/LocalHTTPServer.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;
using test::LocalHTTPServer;

namespace {

constexpr int generousMs = 60000;
constexpr int toolCount = 40;

void answer(const std::string&, int connection)
{
    LocalHTTPServer::reply(connection, 200,
        "<?xml version=\"1.0\"?>\n<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
        "<channel><item><enclosure url=\"https://example.com/Zed.zip\" sparkle:version=\"310\" "
        "sparkle:shortVersionString=\"3.1\"/></item></channel></rss>");
}

QVariant valueAt(const AppUpdateList& rows, int row, AppUpdateList::Role role)
{
    return rows.data(rows.index(row), role);
}

} // namespace

class UpdatesPresenterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ::setenv("no_proxy", "127.0.0.1", 1); }

    // While the answers come in, every row keeps its place and changes where it stands, all that arrived
    // together in one change; the rows take their order, the update first, once the check has ended.
    void answersChangeTheRowsInPlaceAndTheOrderComesAtTheEnd()
    {
        const test::TemporaryHome home;
        const LocalHTTPServer server(answer);
        const std::string root = home.root() / "system";
        for (int tool = 1; tool <= toolCount; ++tool)
            test::writeFileAt(home.home() + "/Applications/Tool " + (tool < 10 ? "0" : "")
                    + std::to_string(tool) + "-1.0.AppImage",
                std::string(4096, 'a'));
        test::makeBundle(root + "/Applications/Zed.app",
            test::plistString("CFBundleIdentifier", "com.example.Zed")
                + test::plistString("CFBundleShortVersionString", "3.0")
                + test::plistString("SUFeedURL", server.url("/zed")));
        AppModel::Options options;
        options.dataFolder = home.root() / "data";
        options.settingsFile = QString::fromStdString(home.root() / "settings.ini");
        options.applicationsRoot = root;
        AppModel app(std::move(options), nullptr);
        UpdatesPresenter presenter;
        presenter.setApp(&app);
        app.loadApplications(false);
        QVERIFY(QTest::qWaitFor([&] { return !app.apps()->isLoading(); }, generousMs));

        AppUpdateList& rows = *presenter.rows();
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows.count(), toolCount + 1);
        QCOMPARE(valueAt(rows, toolCount, AppUpdateList::NameRole).toString(), "Zed");
        // Whether a check ran when the rows were added, removed, moved or reset.
        std::vector<bool> reorderedWhileChecking;
        const auto reordered = [&] { reorderedWhileChecking.push_back(presenter.isChecking()); };
        connect(&rows, &QAbstractItemModel::rowsInserted, this, reordered);
        connect(&rows, &QAbstractItemModel::rowsRemoved, this, reordered);
        connect(&rows, &QAbstractItemModel::rowsMoved, this, reordered);
        connect(&rows, &QAbstractItemModel::modelReset, this, reordered);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);

        app.apps()->checkUpdates();
        QCOMPARE(changes.count(), 1);
        for (int row = 0; row < rows.count(); ++row)
            QCOMPARE(valueAt(rows, row, AppUpdateList::UpdateStateRole).toInt(),
                static_cast<int>(AppsModel::UpdateState::checking));

        // Every answer waits in the queue; they are stored in one change, then the rows take their order.
        BlockingIO::waitUntilIdle();
        changes.clear();
        QVERIFY(QTest::qWaitFor([&] { return !presenter.isChecking(); }, generousMs));
        QCOMPARE(changes.count(), 1);
        QVERIFY(!reorderedWhileChecking.empty());
        QCOMPARE(reorderedWhileChecking, std::vector<bool>(reorderedWhileChecking.size(), false));
        QCOMPARE(valueAt(rows, 0, AppUpdateList::NameRole).toString(), "Zed");
        QCOMPARE(valueAt(rows, 0, AppUpdateList::StatusTextRole).toString(), "Version 3.1 available");
        QCOMPARE(valueAt(rows, 1, AppUpdateList::NameRole).toString(), "Tool 01");
        QCOMPARE(valueAt(rows, toolCount, AppUpdateList::StatusTextRole).toString(), "No update feed");
    }
};

QTEST_MAIN(UpdatesPresenterTests)
#include "UpdatesPresenterTests.moc"
