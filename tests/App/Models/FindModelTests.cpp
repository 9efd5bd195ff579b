#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <semaphore>

#include "App/Models/FindModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/SearchIndex.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 30000;

// Names that the typed prefixes "a", "an" and "ann" tell apart, a picture, and a folder.
void layOut(const std::string& root)
{
    test::makeFolder(root + "/photos");
    test::writeFile(root + "/photos/anna.jpg", std::string(40000, 'j'));
    test::writeFile(root + "/annual report.pdf", std::string(20000, 'p'));
    test::writeFile(root + "/bean.txt", std::string(9000, 'b'));
    test::writeFile(root + "/cat.txt", "c");
}

std::vector<std::string> namesOf(const FindModel& model)
{
    std::vector<std::string> names;
    for (const FindModel::Row& row : model.rows())
        names.push_back(row.name);
    return names;
}

// The real search, counted, and, while `gated`, waiting before each search until its own gate opens, so a
// test decides the order in which searches end.
struct SearchProbe {
    std::atomic<int> calls = 0;
    std::atomic<bool> gated = false;
    std::array<std::binary_semaphore, 8> gates { std::binary_semaphore { 0 }, std::binary_semaphore { 0 },
        std::binary_semaphore { 0 }, std::binary_semaphore { 0 }, std::binary_semaphore { 0 },
        std::binary_semaphore { 0 }, std::binary_semaphore { 0 }, std::binary_semaphore { 0 } };
    std::mutex mutex;
    std::vector<std::string> texts; // by call

    // The call that searched for `text`, once it has begun; -1 before.
    int callOf(const std::string& text)
    {
        std::lock_guard lock(mutex);
        const auto found = std::ranges::find(texts, text);
        return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
    }

    void releaseAll()
    {
        for (std::binary_semaphore& gate : gates)
            gate.release();
    }

    FindModel::Options options()
    {
        return { [this](const ScanTree& tree, const SearchQuery& query) {
            int call = 0;
            {
                std::lock_guard lock(mutex);
                call = calls++;
                texts.push_back(query.text);
            }
            if (gated)
                gates[static_cast<std::size_t>(call)].acquire();
            return tree.searchIndex()->search(query, tree);
        } };
    }
};

// A scan model that does not warm the search index, so the first search finds none.
ScanModel::Options coldIndex()
{
    return { {}, [](const ScanTree&) {}, {}, {} };
}

bool scan(ScanModel& scans, const std::string& root)
{
    QSignalSpy published(&scans, &ScanModel::treeChanged);
    scans.start(ScanTarget::folder(root), {});
    return published.wait(generousMs);
}

// The laid-out folder and a scan model that scanned it.
struct Scanned {
    test::TemporaryFolder folder;
    ScanModel scans;

    explicit Scanned(ScanModel::Options options = {})
        : scans(std::move(options), nullptr)
    {
        layOut(folder.path());
    }

    [[nodiscard]] bool scan() { return ::scan(scans, folder.path()); }
};

void settle()
{
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class FindModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSearchShowsTheLargestMatchesOfTheScannedTree()
    {
        Scanned scanned(coldIndex());
        QVERIFY(scanned.scan());
        const std::string& root = scanned.folder.path();
        FindModel model(&scanned.scans);
        QAbstractItemModelTester tester(model.resultList());
        QSignalSpy indexing(&model, &FindModel::isIndexingChanged);

        model.setText("ann");
        QVERIFY(model.isIndexing()); // the scan model did not build the index
        QTRY_COMPARE_WITH_TIMEOUT(model.totalMatches(), 2, generousMs);

        QCOMPARE(namesOf(model), (std::vector<std::string> { "anna.jpg", "annual report.pdf" }));
        QVERIFY(!model.isIndexing());
        QCOMPARE(indexing.count(), 2);
        QVERIFY(model.resultsTree() == scanned.scans.tree());
        const FindModel::Row& anna = model.rows()[0];
        QCOMPARE(anna.path, root + "/photos/anna.jpg");
        QCOMPARE(anna.kindTitle(), std::string(FileKinds::singularTitle(FileKind::image)));
        const QModelIndex first = model.resultList()->index(0, 0);
        const auto role = [&](const char* name) { return model.resultList()->roleNames().key(name); };
        QCOMPARE(first.data(role("path")).toByteArray(), QByteArray::fromStdString(anna.path));
        QCOMPARE(first.data(role("folder")).toString(), QString::fromStdString(root + "/photos"));
        QCOMPARE(first.data(role("size")).toULongLong(), anna.size);

        // The index now exists: the next search does not say it is preparing.
        model.setText("cat");
        QVERIFY(!model.isIndexing());
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(model), std::vector<std::string> { "cat.txt" }, generousMs);
    }

    void typingQuicklyAppliesOnlyTheNewestQuery()
    {
        Scanned scanned;
        QVERIFY(scanned.scan());
        SearchProbe probe;
        probe.gated = true;
        FindModel model(&scanned.scans, probe.options(), nullptr);
        QSignalSpy results(&model, &FindModel::resultsChanged);
        QSignalSpy totals(&model, &FindModel::totalMatchesChanged);

        for (const char* typed : { "a", "an", "ann" })
            model.setText(typed);
        // The newest ends first, the older ones (those that began at all) after it: neither of them may
        // replace its answer.
        QTRY_VERIFY_WITH_TIMEOUT(probe.callOf("ann") >= 0, generousMs);
        probe.gates[static_cast<std::size_t>(probe.callOf("ann"))].release();
        QTRY_COMPARE_WITH_TIMEOUT(model.totalMatches(), 2, generousMs);
        probe.releaseAll();
        settle();

        QCOMPARE(namesOf(model), (std::vector<std::string> { "anna.jpg", "annual report.pdf" }));
        QCOMPARE(results.count(), 1);
        QCOMPARE(totals.count(), 1);
    }

    void theResultsStopAtFiveHundredAndASpaceListsTheLargest()
    {
        test::TemporaryFolder folder;
        for (int file = 0; file < 520; ++file)
            test::writeFile(
                folder / ("f" + std::to_string(file)), std::string(static_cast<std::size_t>(file), 'x'));
        ScanModel scans;
        QVERIFY(scan(scans, folder.path()));
        FindModel model(&scans);

        model.setText("  ");
        QVERIFY(model.hasQuery());
        QTRY_COMPARE_WITH_TIMEOUT(model.resultCount(), FindModel::resultLimit, generousMs);
        QCOMPARE(model.totalMatches(), 520);
        const std::vector<FindModel::Row>& rows = model.rows();
        QVERIFY(std::ranges::is_sorted(rows, std::ranges::greater {}, &FindModel::Row::size));
    }

    void eachChangeSearchesAndNothingToSearchClearsAtOnce()
    {
        Scanned scanned;
        QVERIFY(scanned.scan());
        SearchProbe probe;
        FindModel model(&scanned.scans, probe.options(), nullptr);
        QSignalSpy textChanges(&model, &FindModel::textChanged);
        QSignalSpy kindChanges(&model, &FindModel::kindsChanged);
        QSignalSpy queryChanges(&model, &FindModel::hasQueryChanged);

        model.setText("ann");
        QTRY_COMPARE_WITH_TIMEOUT(model.totalMatches(), 2, generousMs);
        model.setText("ann"); // the same text: no change told, but a new search
        QTRY_COMPARE_WITH_TIMEOUT(probe.calls.load(), 2, generousMs);
        QCOMPARE(textChanges.count(), 1);

        model.setText("");
        QVERIFY(!model.hasQuery());
        QCOMPARE(model.resultCount(), 0);
        QCOMPARE(model.totalMatches(), 0);
        QCOMPARE(queryChanges.count(), 2);

        // A kind alone is a query over the whole tree; one chip is one change and one search.
        model.toggleKind("image");
        QCOMPARE(kindChanges.count(), 1);
        QCOMPARE(model.kindNames(), QStringList { "image" });
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(model), std::vector<std::string> { "anna.jpg" }, generousMs);
        settle();
        QCOMPARE(probe.calls.load(), 3);
        model.toggleKind("image");
        QVERIFY(!model.hasQuery());
        QCOMPARE(model.resultCount(), 0);

        model.setMinimumSize(15000);
        QTRY_COMPARE_WITH_TIMEOUT(model.resultCount(), 3, generousMs); // "photos" and the two large files
        model.setMinimumSize(0);
        model.setDateName("pastWeek");
        QCOMPARE(model.date(), SearchQuery::DateFilter::pastWeek);
        QTRY_COMPARE_WITH_TIMEOUT(model.resultCount(), 5, generousMs); // everything was just written
        settle();
        QCOMPARE(probe.calls.load(), 5);
    }

    void withoutATreeOrAScanModelThereIsNothingToFind()
    {
        SearchProbe probe;
        auto scans = std::make_unique<ScanModel>();
        FindModel model(scans.get(), probe.options(), nullptr);
        model.setText("anything");
        QCOMPARE(model.resultCount(), 0);
        QCOMPARE(model.totalMatches(), 0);

        scans.reset();
        model.setText("else");
        model.refresh();
        QCOMPARE(model.totalMatches(), 0);
        settle();
        QCOMPARE(probe.calls.load(), 0);
    }

    void aNewTreeDropsTheOldResultsAndIsSearchedAgain()
    {
        test::TemporaryFolder first;
        layOut(first.path());
        test::TemporaryFolder second;
        test::writeFile(second / "annex.txt", "x");
        ScanModel scans;
        QVERIFY(scan(scans, first.path()));
        SearchProbe probe;
        FindModel model(&scans, probe.options(), nullptr);
        model.setText("ann");
        QTRY_COMPARE_WITH_TIMEOUT(model.totalMatches(), 2, generousMs);

        // A search over the first tree is still running when the second tree arrives.
        probe.gated = true;
        model.setText("ann");
        QTRY_COMPARE_WITH_TIMEOUT(probe.calls.load(), 2, generousMs);
        QSignalSpy results(&model, &FindModel::resultsChanged);
        QVERIFY(scan(scans, second.path()));
        // The first tree's numbers are gone at once, before the new tree's answer.
        QCOMPARE(model.resultCount(), 0);
        QCOMPARE(model.totalMatches(), 0);
        QVERIFY(model.resultsTree() == nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(probe.calls.load(), 3, generousMs);
        // The old tree's answer comes first, the new one's after it.
        probe.gates[1].release();
        probe.gates[2].release();
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(model), std::vector<std::string> { "annex.txt" }, generousMs);
        settle();

        QCOMPARE(namesOf(model), std::vector<std::string> { "annex.txt" });
        QCOMPARE(results.count(), 2); // emptied, then the new answer
        QVERIFY(model.resultsTree() == scans.tree());
    }

    void theFindCommandAsksForFocus()
    {
        FindModel model(nullptr);
        QSignalSpy focus(&model, &FindModel::focusRequestChanged);
        model.requestFocus();
        model.requestFocus();
        QCOMPARE(model.focusRequest(), 2);
        QCOMPARE(focus.count(), 2);
    }
};

QTEST_GUILESS_MAIN(FindModelTests)
#include "FindModelTests.moc"
