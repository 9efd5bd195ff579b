#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>
#include <semaphore>

#include "App/Models/CleanupModel.hpp"
#include "CleanupRules/RuleBook.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 30000;

CleanupCandidate candidate(std::string path, std::uint64_t bytes,
    ReclaimCategory category = ReclaimCategory::caches, bool reportOnly = false)
{
    CleanupCandidate made;
    made.path = std::move(path);
    made.category = category;
    made.stats.allocatedSize = bytes;
    made.reportOnly = reportOnly;
    return made;
}

RuleResult result(std::string group, ReclaimCategory category, std::vector<CleanupCandidate> candidates,
    std::optional<std::string> note = std::nullopt)
{
    RuleResult made;
    // Built before `group` and `candidates` are moved from below. The ids are not unique: both
    // "Caches" results of the book become "Caches-1".
    made.rule.id = group + "-" + std::to_string(candidates.size());
    made.rule.group = std::move(group);
    made.rule.category = category;
    made.candidates = std::move(candidates);
    made.note = std::move(note);
    return made;
}

// Rules in book order: one group name far apart, groups tied on size, groups with notes only, a group
// with nothing, report-only candidates in and out of the Trash.
CleanupAnalysis bookAnalysis()
{
    CleanupAnalysis analysis;
    analysis.date = Date { 1000 };
    analysis.duration = 2;
    // Group totals: Xcode 300 + 200 = 500, Caches 100 + 300 = 400, Tie 400, Trash 50, Logs and
    // Quiet 0. "Nothing" has neither candidates nor a note and makes no group, so eight results
    // give six groups. There are six candidates, two of them report-only.
    analysis.results = {
        result("Caches", ReclaimCategory::caches, { candidate("/h/.cache/a", 100) }),
        result("Logs", ReclaimCategory::logs, {}, "Needs access"),
        result("Xcode", ReclaimCategory::developer,
            { candidate("/h/dd", 300, ReclaimCategory::developer),
                candidate("/h/docker.raw", 200, ReclaimCategory::developer, true) }),
        result("Nothing", ReclaimCategory::logs, {}),
        result("Caches", ReclaimCategory::logs, { candidate("/h/.cache/b", 300, ReclaimCategory::logs) }),
        result("Quiet", ReclaimCategory::logs, {}, ""),
        result("Tie", ReclaimCategory::oldDownloads,
            { candidate("/h/Downloads/x", 400, ReclaimCategory::oldDownloads) }),
        result("Trash", ReclaimCategory::trash,
            { candidate("/h/.local/share/Trash/files", 50, ReclaimCategory::trash, true) }),
    };
    return analysis;
}

std::vector<std::string> titlesOf(const std::vector<CleanupModel::Group>& groups)
{
    std::vector<std::string> titles;
    for (const CleanupModel::Group& group : groups)
        titles.push_back(group.title);
    return titles;
}

// An analyzer whose runs each report one rule, then wait until released, and give the analysis of the
// book with the run's number as its duration.
struct GatedAnalyzer {
    std::atomic<int> runs = 0;
    std::counting_semaphore<> release { 0 };

    CleanupModel::Options options()
    {
        // The stop token is ignored on purpose of the test: a replaced run still waits for its
        // permit and still returns an analysis, so it is up to the model to drop it. The function
        // holds a pointer to this object, so the analyzer is declared before the model and must
        // outlive its runs.
        return { {},
            [this](
                const RuleEngine&, const ScanTree*, const RuleEngine::Progress& progress, std::stop_token) {
                const int run = ++runs;
                progress("rule of run " + std::to_string(run));
                release.acquire();
                CleanupAnalysis analysis = bookAnalysis();
                analysis.duration = run;
                return analysis;
            } };
    }
};

SafetyGuard guardFor(const std::string& home)
{
    return SafetyGuard(home, "/nonexistent/Spacehound.app");
}

// Once the pool is idle and its posted results are delivered, a late result of a replaced run
// would have shown itself, so checks made afterwards can prove its absence.
void settle()
{
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class CleanupModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void groupsAreOrderedBySizeThenByFirstAppearance()
    {
        const std::vector<CleanupModel::Group> groups = CleanupModel::makeGroups(bookAnalysis());

        // Caches and Tie both hold 400, and Caches comes first because its first result stands
        // earlier in the book; Logs and Quiet tie at 0 in the same way.
        QCOMPARE(titlesOf(groups),
            (std::vector<std::string> { "Xcode", "Caches", "Tie", "Trash", "Logs", "Quiet" }));
        // Far apart in the book, one group: its results keep book order, its category is the first one's.
        const CleanupModel::Group& caches = groups[1];
        QCOMPARE(caches.category, ReclaimCategory::caches);
        QCOMPARE(caches.results.size(), 2u);
        // The 300 bytes of "b" come after the 100 of "a": within a group, candidates are not
        // sorted by size.
        QCOMPARE(caches.candidates()[1].path, "/h/.cache/b");
        QCOMPARE(caches.totalBytes(), 400u);
        // Report-only candidates count in their group.
        QCOMPARE(groups[0].totalBytes(), 500u);
        QCOMPARE(groups[4].totalBytes(), 0u);
        QCOMPARE(CleanupModel::makeGroups(CleanupAnalysis {}).size(), 0u);
    }

    void aGroupCountsAFolderAndWhatIsInsideItOnce()
    {
        CleanupAnalysis analysis;
        analysis.results = {
            result("Caches", ReclaimCategory::caches, { candidate("/h/.cache", 1000) }),
            result("Caches", ReclaimCategory::caches,
                { candidate("/h/.cache/big", 600), candidate("/h/.cacheX", 5) }),
        };
        // 1000 + 5. The 600 of "big" lie inside "/h/.cache", though another result reports them,
        // and are already counted there. "/h/.cacheX" only shares the beginning of the name, so a
        // bare prefix test would wrongly give 1000, and a plain sum 1605.
        QCOMPARE(CleanupModel::makeGroups(analysis)[0].totalBytes(), 1005u);
    }

    void anAnalysisIsPublishedWithItsGroupsThenCompleted()
    {
        GatedAnalyzer analyzer;
        CleanupModel model(analyzer.options(), nullptr);
        QAbstractItemModelTester tester(model.groupList());
        QCOMPARE(model.reclaimableBytes(), 0u);
        int completions = 0;
        // Compares addresses, not contents: the completion must be given the very analysis the
        // model has stored, with the busy state already off.
        model.analyze(nullptr, RuleSettings {}, guardFor("/h"), [&](const CleanupAnalysis& analysis) {
            ++completions;
            QVERIFY(model.analysis() && &*model.analysis() == &analysis); // published first
            QVERIFY(!model.isAnalyzing());
        });
        QVERIFY(model.isAnalyzing());
        // Set by analyze() itself. The worker's own text can only replace it once the event loop
        // runs, which it does in the wait below.
        QCOMPARE(model.currentRule(), "Looking for caches");
        QTRY_COMPARE_WITH_TIMEOUT(model.currentRule(), "rule of run 1", generousMs);
        analyzer.release.release();
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, generousMs);

        QCOMPARE(titlesOf(model.groups()), titlesOf(CleanupModel::makeGroups(bookAnalysis())));
        QCOMPARE(model.groupList()->rowCount(), 6);
        // Report-only candidates count only in the Trash: 100 + 300 + 300 + 400 + 50.
        QCOMPARE(model.reclaimableBytes(), 1150u);
    }

    void analyzingTwicePublishesOnlyTheSecond()
    {
        GatedAnalyzer analyzer;
        CleanupModel model(analyzer.options(), nullptr);
        std::vector<std::string> shownRules;
        connect(
            &model, &CleanupModel::currentRuleChanged, [&] { shownRules.push_back(model.currentRule()); });
        QSignalSpy published(&model, &CleanupModel::analysisChanged);
        QSignalSpy busy(&model, &CleanupModel::isAnalyzingChanged);
        std::vector<int> completed;
        // Makes a completion that notes the number of its run, so `completed` tells both which
        // runs completed and in what order.
        const auto completion
            = [&](int run) { return [&, run](const CleanupAnalysis&) { completed.push_back(run); }; };

        model.analyze(nullptr, RuleSettings {}, guardFor("/h"), completion(1));
        QTRY_COMPARE_WITH_TIMEOUT(analyzer.runs.load(), 1, generousMs);
        // The first run's text may still be on its way: from now on it must not show.
        shownRules.clear();
        model.analyze(nullptr, RuleSettings {}, guardFor("/h"), completion(2));
        QCOMPARE(model.currentRule(), "Looking for caches");
        QTRY_COMPARE_WITH_TIMEOUT(analyzer.runs.load(), 2, generousMs);
        // Both runs are blocked, and either may take a given permit. Releasing just one could
        // leave the second run waiting, and settle() would never return while a run is held.
        analyzer.release.release(2);
        QTRY_COMPARE_WITH_TIMEOUT(completed, std::vector<int> { 2 }, generousMs);
        settle();

        QCOMPARE(completed, std::vector<int> { 2 });
        // Checked after settle(), so a result of the first run arriving behind the second's would
        // be counted here.
        QCOMPARE(published.count(), 1);
        QCOMPARE(model.analysis()->duration, 2.0);
        QVERIFY(!model.isAnalyzing());
        QCOMPARE(busy.count(), 2); // on at the first start, off at the second's result
        QVERIFY(std::ranges::find(shownRules, "rule of run 1") == shownRules.end());
        QCOMPARE(model.currentRule(), "rule of run 2");

        // While a third one runs, the second's suggestions stay on show.
        model.analyze(nullptr, RuleSettings {}, guardFor("/h"), completion(3));
        // The duration is the number of the run, so it tells whose analysis is on show.
        QCOMPARE(model.analysis()->duration, 2.0);
        QCOMPARE(model.groups().size(), 6u);
        analyzer.release.release();
        QTRY_COMPARE_WITH_TIMEOUT(completed, (std::vector<int> { 2, 3 }), generousMs);
    }

    void forgettingRemovesExactlyTheGivenPaths()
    {
        GatedAnalyzer analyzer;
        CleanupModel model(analyzer.options(), nullptr);
        QSignalSpy published(&model, &CleanupModel::analysisChanged);
        QSignalSpy regrouped(&model, &CleanupModel::groupsChanged);
        model.forget({ "/h/.cache/a" });
        QCOMPARE(published.count(), 0);
        QCOMPARE(model.analysis(), std::nullopt);

        // The permit is given in advance, so this run passes the gate without waiting.
        analyzer.release.release();
        model.analyze(nullptr, RuleSettings {}, guardFor("/h"));
        QVERIFY(published.wait(generousMs));

        // A page that follows the analysis reads its groups in step with it.
        std::vector<std::string> groupsWhenPublished;
        // Connected with the groups as they are at the moment of the signal. If the analysis were
        // announced before regrouping, this would catch the old six titles, and the comparison
        // below would fail.
        connect(&model, &CleanupModel::analysisChanged, &model,
            [&] { groupsWhenPublished = titlesOf(model.groups()); });

        // ".cache/a" goes, its result stays empty; "/h/.cache" is not a candidate and matches nothing.
        model.forget({ "/h/.cache/a", "/h/.cache", "/h/docker.raw", "/h/dd" });
        QCOMPARE(published.count(), 2);
        QCOMPARE(groupsWhenPublished, titlesOf(model.groups()));
        QCOMPARE(model.analysis()->date, Date { 1000 });
        QCOMPARE(model.analysis()->results.size(), bookAnalysis().results.size());
        QCOMPARE(model.analysis()->results[0].candidates.size(), 0u);
        // Three of the six candidates go: "a", "docker.raw" and "dd". Left are "b", the download
        // and the Trash.
        QCOMPARE(model.analysis()->allCandidates().size(), 3u);
        // Caches has dropped from 400 to 300 and now comes after Tie. Xcode has lost both
        // candidates and has no note, so its group is gone, while its empty result stays in the
        // analysis.
        QCOMPARE(titlesOf(model.groups()),
            (std::vector<std::string> { "Tie", "Caches", "Trash", "Logs", "Quiet" }));

        // Nothing matching still republishes, equal to before.
        const CleanupAnalysis before = *model.analysis();
        // `before` is a copy, because forget() changes what the model's analysis holds.
        model.forget({});
        QCOMPARE(published.count(), 3);
        QCOMPARE(regrouped.count(), 3);
        QCOMPARE(model.analysis()->allCandidates(), before.allCandidates());
    }

    void aRealAnalysisOfAHomeFolderFindsItsCaches()
    {
        test::TemporaryHome home;
        test::makeFolder(home.home() + "/.cache/app");
        test::writeFile(home.home() + "/.cache/app/blob", std::string(20000, 'b'));
        test::writeFile(home.home() + "/.cache/loose", std::string(9000, 'l'));
        // (Plain literals: the code generator of Qt reads "/*" inside a raw string as a comment.)
        const auto rules
            = RuleBook::decode("{\"version\": 1, \"rules\": ["
                               "{\"id\": \"caches\", \"category\": \"caches\", \"group\": \"Caches\","
                               " \"title\": \"Your caches\", \"explanation\": \"Made again when needed.\","
                               " \"patterns\": [\"~/.cache/*\"], \"preselected\": true},"
                               "{\"id\": \"nothing\", \"category\": \"logs\", \"group\": \"Logs\","
                               " \"title\": \"No logs\", \"explanation\": \"None here.\","
                               " \"patterns\": [\"~/Library/Logs/*\"]}]}");
        // error() is only asked for when decoding failed, hence the look at `rules` first.
        QVERIFY2(rules.has_value(), rules ? "" : rules.error().message().c_str());
        // No analyzer is given here, so the model runs the rule engine itself.
        CleanupModel model({ *rules, {} }, nullptr);

        const Date before = Date::now();
        std::optional<CleanupAnalysis> completed;
        model.analyze(nullptr, RuleSettings {}, guardFor(home.home()),
            [&](const CleanupAnalysis& analysis) { completed = analysis; });
        QTRY_VERIFY_WITH_TIMEOUT(completed.has_value(), generousMs);

        QVERIFY(completed->date >= before && completed->date <= Date::now());
        // The rule that matches nothing still gives a result, but as it has neither candidates nor
        // a note it makes no group.
        QCOMPARE(completed->results.size(), 2u);
        QCOMPARE(titlesOf(model.groups()), std::vector<std::string> { "Caches" });
        const std::vector<CleanupCandidate> found = model.groups()[0].candidates();
        QCOMPARE(found.size(), 2u);
        QCOMPARE(found[0].path, home.home() + "/.cache/app"); // largest first
        QVERIFY(found[0].preselected);
        // The two candidates lie side by side in ".cache", so nothing is counted twice and the
        // total is their plain sum.
        QCOMPARE(model.reclaimableBytes(), found[0].stats.allocatedSize + found[1].stats.allocatedSize);
        // Waited for, so the test doesn't depend on the last rule's text arriving before the
        // result.
        QTRY_COMPARE_WITH_TIMEOUT(model.currentRule(), "No logs", generousMs);
    }

    void deletingTheModelWhileItAnalyzesIsSafe()
    {
        GatedAnalyzer analyzer;
        auto model = std::make_unique<CleanupModel>(analyzer.options(), nullptr);
        bool completed = false;
        model->analyze(
            nullptr, RuleSettings {}, guardFor("/h"), [&](const CleanupAnalysis&) { completed = true; });
        QTRY_COMPARE_WITH_TIMEOUT(analyzer.runs.load(), 1, generousMs);
        // The run is known to be held at the gate, so the model goes while its job is unfinished.
        // Only then is the permit released, and settle() lets the job end and deliver whatever it
        // posted before `completed` is checked; the job also still uses the analyzer.
        model.reset();
        analyzer.release.release();
        settle();
        QVERIFY(!completed);
    }
};

QTEST_GUILESS_MAIN(CleanupModelTests)
#include "CleanupModelTests.moc"
