#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <memory>
#include <optional>

#include "App/Models/ActivityModel.hpp"
#include "Persistence/ActivityLog.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "TreeFixture.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 30000;
constexpr std::uint64_t megabyte = 1'000'000;

bool exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// A cleanup of two items still in the Trash, made by hand as the Trash service records one.
CleanupTransaction cleanupAt(double date, const std::string& source)
{
    CleanupTransaction transaction;
    transaction.id = UUID::random();
    transaction.date = Date{date};
    transaction.source = source;
    for (const char* name : {"a", "b"}) {
        TrashedItem item;
        item.id = UUID::random();
        item.originalPath = std::string("/home/me/") + name;
        item.trashPath = std::string("/home/me/.local/share/Trash/files/") + name;
        item.allocatedSize = 4096;
        item.trashedAt = Date{date};
        transaction.items.push_back(item);
    }
    return transaction;
}

CleanupTransaction withItemRestored(CleanupTransaction transaction, std::size_t item)
{
    transaction.items[item].restoredPath = transaction.items[item].originalPath;
    transaction.items[item].restoredAt = transaction.date.addingSeconds(60);
    return transaction;
}

std::vector<UUID> idsOf(const std::vector<CleanupTransaction>& transactions)
{
    std::vector<UUID> ids;
    for (const CleanupTransaction& transaction : transactions)
        ids.push_back(transaction.id);
    return ids;
}

// A tree of `root` holding one folder "grows" of `growsBytes`, scanned at `date`.
std::shared_ptr<const ScanTree> treeOf(const std::string& root, std::uint64_t growsBytes, double date)
{
    return test::makeTree(root, growsBytes + 5 * megabyte, 2,
        {{0, "grows", growsBytes, true, 1}, {1, "file", growsBytes, false, 0}, {0, "steady", 5 * megabyte, false, 0}},
        Date{date});
}

} // namespace

class ActivityModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanupsAreShownAtOnceNewestFirstAndSurviveARestart()
    {
        test::TemporaryHome home;
        const CleanupTransaction older = cleanupAt(1000, "Find");
        const CleanupTransaction newer = cleanupAt(2000, "Suggestions");
        {
            ActivityModel model(home.dataDirectory());
            QAbstractItemModelTester tester(model.transactionList());
            model.record(older);
            model.record(newer);
            // Shown before the history file is written.
            QCOMPARE(idsOf(model.transactions()), (std::vector<UUID>{newer.id, older.id}));
            QCOMPARE(model.transactionList()->rowCount(), 2);
        }

        ActivityModel reloaded(home.dataDirectory());
        std::optional<std::vector<CleanupTransaction>> loaded;
        reloaded.reload([&](std::vector<CleanupTransaction> transactions) { loaded = std::move(transactions); });
        QTRY_VERIFY_WITH_TIMEOUT(loaded.has_value(), generousMs);
        QCOMPARE(*loaded, (std::vector<CleanupTransaction>{newer, older}));
        QCOMPARE(reloaded.transactions(), *loaded);
    }

    void replacingNeverTakesAwayARestoreMarkAndAlwaysRaisesTheRevision()
    {
        test::TemporaryHome home;
        const CleanupTransaction cleanup = cleanupAt(1000, "Find");
        {
            ActivityModel model(home.dataDirectory());
            QSignalSpy revision(&model, &ActivityModel::trashRevisionChanged);
            model.record(cleanup);
            // Two put backs saved from the same stale copy, one item each.
            model.replace(withItemRestored(cleanup, 1));
            model.replace(withItemRestored(cleanup, 0));
            QVERIFY(model.transactions()[0].isFullyRestored());
            QCOMPARE(revision.count(), 2);

            // A cleanup that is not shown changes no row, and still makes the views ask the Trash again.
            model.replace(cleanupAt(3000, "Map"));
            QCOMPARE(idsOf(model.transactions()), std::vector<UUID>{cleanup.id});
            QCOMPARE(revision.count(), 3);
        }
        // The history file has both marks too.
        ActivityLog log(home.dataDirectory());
        const std::vector<CleanupTransaction> stored = log.all();
        QCOMPARE(stored.size(), 1u);
        QVERIFY(stored[0].isFullyRestored());
    }

    void aHistoryThatCannotBeWrittenSaysSo()
    {
        test::TemporaryHome home;
        // A file where the data folder should be: nothing can be written below it.
        test::makeFolder(Paths::parent(home.dataDirectory()));
        test::writeFile(home.dataDirectory(), "not a folder");
        ActivityModel model(home.dataDirectory());
        model.record(cleanupAt(1000, "Find"));
        QTRY_COMPARE_WITH_TIMEOUT(model.lastErrorText(), QString(ActivityModel::historyWriteFailed), generousMs);
        QCOMPARE(model.transactions().size(), 1u);
        model.dismissError();
        QCOMPARE(model.lastError(), std::nullopt);
    }

    void snapshotsAreSavedListedComparedAndForgotten()
    {
        test::TemporaryHome home;
        ActivityModel model(home.dataDirectory());
        QAbstractItemModelTester tester(model.snapshotList());
        QSignalSpy listed(model.snapshotList(), &QAbstractItemModel::modelReset);
        const auto saveAndWait = [&](std::shared_ptr<const ScanTree> tree) {
            const qsizetype before = listed.count();
            model.saveSnapshot(std::move(tree), "label");
            QVERIFY(QTest::qWaitFor([&] { return listed.count() > before; }, generousMs));
        };
        saveAndWait(treeOf("/data", 20 * megabyte, 1000));
        saveAndWait(treeOf("/data", 45 * megabyte, 2000));
        saveAndWait(treeOf("/elsewhere", 2 * megabyte, 1500));
        QCOMPARE(model.snapshots().size(), 3u);
        const SnapshotSummary first = model.snapshots()[2];
        const SnapshotSummary second = model.snapshots()[0];
        const SnapshotSummary elsewhere = model.snapshots()[1];
        QCOMPARE(first.date, Date{1000});
        QCOMPARE(first.label, std::optional<std::string>("label"));
        QCOMPARE(first.totalAllocated, 25 * megabyte);

        QCOMPARE(model.snapshotHistory("/data"), (std::vector<SnapshotSummary>{first, second}));
        QCOMPARE(model.snapshotHistory("/data/"), std::vector<SnapshotSummary>{});

        // Given newest first, compared oldest first; the steady file and the small changes are left out.
        QSignalSpy compared(&model, &ActivityModel::comparisonChanged);
        model.compareSnapshots(second, first);
        QVERIFY(compared.wait(generousMs));
        QVERIFY(model.comparison().has_value());
        QCOMPARE(model.comparison()->older.id, first.id);
        QCOMPARE(model.comparison()->newer.id, second.id);
        QCOMPARE(model.comparison()->changes.size(), 1u);
        QCOMPARE(model.comparison()->changes[0].path, "grows");
        QCOMPARE(model.comparison()->changes[0].delta(), std::int64_t(25 * megabyte));
        QCOMPARE(model.comparisonMap().value("grew").toList().size(), 1);

        // Forgetting a snapshot the comparison does not show keeps it; forgetting one it shows closes it.
        model.forgetSnapshot(QString::fromStdString(elsewhere.id.uuidString()));
        QTRY_COMPARE_WITH_TIMEOUT(model.snapshots().size(), 2u, generousMs);
        QVERIFY(model.comparison().has_value());
        model.forgetSnapshot(first);
        QTRY_COMPARE_WITH_TIMEOUT(model.snapshots().size(), 1u, generousMs);
        QCOMPARE(model.comparison(), std::nullopt);
        QCOMPARE(model.snapshots()[0], second);

        // A snapshot whose file is gone cannot be compared: the error line says so and nothing is shown.
        model.compareSnapshots(second, first);
        QTRY_COMPARE_WITH_TIMEOUT(model.lastErrorText(), QString("That snapshot couldn't be read."), generousMs);
        QCOMPARE(model.comparison(), std::nullopt);
    }

    void onEqualDatesTheSecondSnapshotIsTheOlder()
    {
        test::TemporaryHome home;
        ActivityModel model(home.dataDirectory());
        QSignalSpy listed(model.snapshotList(), &QAbstractItemModel::modelReset);
        model.saveSnapshot(treeOf("/data", 20 * megabyte, 1000));
        QVERIFY(listed.wait(generousMs));
        model.saveSnapshot(treeOf("/data", 40 * megabyte, 1000));
        QVERIFY(listed.wait(generousMs));
        const SnapshotSummary a = model.snapshots()[0];
        const SnapshotSummary b = model.snapshots()[1];

        QSignalSpy compared(&model, &ActivityModel::comparisonChanged);
        model.compareSnapshots(a, b);
        QVERIFY(compared.wait(generousMs));
        QCOMPARE(model.comparison()->older.id, b.id);
        QCOMPARE(model.comparison()->newer.id, a.id);

        // Showing it again notifies again; closing it empties it.
        model.compareSnapshots(a, b);
        QVERIFY(compared.wait(generousMs));
        model.closeComparison();
        QCOMPARE(compared.count(), 3);
        QCOMPARE(model.comparison(), std::nullopt);
    }

    void theHistoryCallbackRunsAndWorkEndsSafelyWhenTheModelHasGone()
    {
        test::TemporaryHome home;
        auto model = std::make_unique<ActivityModel>(home.dataDirectory());
        model->record(cleanupAt(1000, "Find"));
        std::optional<std::vector<CleanupTransaction>> loaded;
        model->reload([&](std::vector<CleanupTransaction> transactions) { loaded = std::move(transactions); });
        model->saveSnapshot(treeOf(home.home(), 3 * megabyte, 10));
        model.reset();

        QTRY_VERIFY_WITH_TIMEOUT(loaded.has_value(), generousMs);
        QTRY_VERIFY_WITH_TIMEOUT(exists(home.dataDirectory() + "/Snapshots/index.json.lzfse"), generousMs);
        QCoreApplication::processEvents();
        QVERIFY(exists(home.dataDirectory() + "/activity.json.lzfse"));
    }
};

QTEST_GUILESS_MAIN(ActivityModelTests)
#include "ActivityModelTests.moc"
