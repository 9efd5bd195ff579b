/*
 * Takes LastingSpaceModel through simulated days after a cleanup and checks what it records,
 * measures and adds up. A test hands the model a fake clock and a fake sleep, records a made-up
 * cleanup, then moves the clock and ends the sleep by hand so that the model's next pass runs.
 * Nothing is really trashed: the places are paths under a temporary home, and a test creates files
 * there only when a place should look regrown. The model's store lives in that same home, so a
 * second model on the same data directory plays the part of a restart.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/WakeAlarm.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

// An upper limit for waits, not a delay: each wait ends as soon as its condition holds, so only a
// failing test takes this long.
constexpr int generousMs = 30000;
constexpr double day = 86400;
constexpr double cleanupTime = 1'700'000'000;

// A clock a test sets, and the checker's sleeps, which it ends itself: nothing waits for real time.
struct Checker {
    // Shared with the clock function handed to the model, and atomic so that the clock can be read
    // from a thread other than the one that sets it.
    std::shared_ptr<std::atomic<double>> now = std::make_shared<std::atomic<double>>(cleanupTime);
    std::vector<double> sleeps;
    std::function<void()> wake;

    LastingSpaceModel::Options options()
    {
        // The clock holds its own share of `now`, but the sleep function below captures `this`.
        // The Checker must therefore outlive the model, which is why the tests declare it first.
        return { [now = now] { return Date { now->load() }; },
            [this](double seconds, std::function<void()> wakeUp) {
                // Each request is logged, and its wake-up replaces the one before it, so a test
                // can end only the latest sleep.
                sleeps.push_back(seconds);
                wake = std::move(wakeUp);
            } };
    }

    // Moves the clock to `days` after the cleanup and ends the sleep; true once the pass ended in a sleep.
    bool passAt(double days)
    {
        // The clock moves before the sleep ends, since the pass that follows judges what is due by
        // the new time. A sleep must be pending: calling an empty std::function throws.
        now->store(cleanupTime + days * day);
        const std::size_t before = sleeps.size();
        // The callback is taken out of `wake` before it runs, because the pass may store its next
        // wake-up there while this one is still executing. The count is read beforehand for the
        // same reason: the next sleep may be requested during the call.
        std::exchange(wake, {})();
        return QTest::qWaitFor([&] { return sleeps.size() > before; }, generousMs);
    }
};

// Builds the record of a trashed item without touching the disk. Its time is the cleanup's own, so
// day 1 is `cleanupTime` plus 86400 seconds.
TrashedItem moved(std::string path, std::uint64_t bytes, ReclaimCategory category = ReclaimCategory::caches)
{
    TrashedItem item;
    item.id = UUID::random();
    item.originalPath = std::move(path);
    // Reads the member, not `path`, which has already been moved from.
    item.trashPath = "/trash/" + item.originalPath;
    item.allocatedSize = bytes;
    item.category = category;
    item.trashedAt = Date { cleanupTime };
    return item;
}

CleanupTransaction cleanup(std::vector<TrashedItem> items)
{
    return { UUID::random(), Date { cleanupTime }, "Suggestions", std::move(items), {} };
}

std::uint64_t allocatedAt(const std::string& path)
{
    // Allocated size depends on the file system's blocks, so expected values are read from the
    // disk instead of being derived from the number of bytes written.
    return ItemInspector::stats(path).value().allocatedSize;
}

} // namespace

class LastingSpaceModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void movedPlacesAreMeasuredAtTheirMilestones()
    {
        test::TemporaryHome home;
        const std::string regrown = home.home() + "/.cache/pip";
        const std::string gone = home.home() + "/Projects/old.bin"; // no rule suggests it
        // Only the folder around old.bin is made, never the file, so its checks measure 0 bytes.
        test::makeFolder(home.home() + "/Projects");
        Checker checker;
        // Held by pointer so that the test can destroy the model midway and open a second one on
        // the same store.
        auto owned = std::make_unique<LastingSpaceModel>(home.dataDirectory(), checker.options(), nullptr);
        LastingSpaceModel& model = *owned;
        QAbstractItemModelTester tester(model.summaryList());

        const CleanupTransaction transaction = cleanup({ moved(regrown, 1'000'000),
            moved(regrown + "/inner", 10), moved(gone, 50'000, ReclaimCategory::oldDownloads) });
        model.record(transaction, LastingSpaceModel::ruleIDsByPath({ regrown, gone }));

        QCOMPARE(model.records().size(), 2u); // the item inside a moved folder has none of its own
        QCOMPARE(model.records()[0].ruleID, std::optional<std::string>("pip-cache"));
        // 1,000,000 + 50,000: the 10 bytes of the inner item are left out, as its parent's record
        // already covers that place.
        QCOMPARE(model.totals().waitingBytes, 1'050'000u);
        QCOMPARE(model.totals().measuredItems, 0);
        // Nothing is due before the first day; the checker never sleeps longer than six hours.
        QCOMPARE(checker.sleeps, std::vector<double> { 21600 });

        test::makeFolder(regrown);
        test::writeFile(regrown + "/wheel", std::string(20000, 'w'));
        // At day 1.5 the day 1 milestone has passed. The check carries the milestone as its `day`
        // but the real moment of measuring as its `date`.
        QVERIFY(checker.passAt(1.5));
        QCOMPARE(model.records()[0].checks.size(), 1u);
        QCOMPARE(model.records()[0].checks[0].day, 1);
        QCOMPARE(model.records()[0].checks[0].date, Date { cleanupTime + 1.5 * day });
        QCOMPARE(model.records()[0].checks[0].bytes, allocatedAt(regrown));
        QCOMPARE(model.records()[1].checks[0].bytes, 0u);
        QCOMPARE(model.totals().measuredItems, 2);
        // What came back is reported beside `freed`, not subtracted from it: the total stays at
        // 1,050,000 although the pip folder has regrown.
        QCOMPARE(model.totals().freed, 1'050'000u);
        QCOMPARE(model.totals().cameBack, allocatedAt(regrown));
        QCOMPARE(model.summary("pip-cache")->cameBack, allocatedAt(regrown));
        // Lookup by ID answers for rules only; the category's summary exists, but is reached
        // through the list.
        QVERIFY(!model.summary("category:oldDownloads"));
        QCOMPARE(model.summaries()[1].id, "category:oldDownloads");
        QCOMPARE(LastingSpaceModel::ruleTitle("pip-cache"), std::optional<std::string>("pip cache"));

        // Measured first 40 days on: one check for day 30, the days between are not made up.
        QVERIFY(checker.passAt(40));
        // The first check is from day 1. At day 40 the milestones of day 7 and day 30 have both
        // passed, and only the later one gets a check.
        QCOMPARE(model.records()[1].checks.size(), 2u);
        QCOMPARE(model.records()[1].checks[1].day, 30);
        QCOMPARE(checker.sleeps.back(), 21600.0);
        // Day 80 adds no check to the one from day 30.
        QVERIFY(checker.passAt(80));
        QCOMPARE(model.records()[1].checks.size(), 2u);

        // The store kept every check: a restart loads them.
        const auto measured = model.records();
        const auto totals = model.totals();
        // The first model must be gone before the second reads the data directory, or the last
        // checks might not be on disk yet.
        owned.reset(); // writes what is still queued
        LastingSpaceModel restarted(home.dataDirectory(), checker.options(), nullptr);
        QSignalSpy loaded(&restarted, &LastingSpaceModel::recordsChanged);
        restarted.sync({ transaction });
        // The wait counts only signals that arrive after it begins, so this relies on the stored
        // records being delivered through the event loop and not inside `sync`.
        QVERIFY(loaded.wait(generousMs));
        QCOMPARE(restarted.records(), measured);
        QCOMPARE(restarted.totals(), totals);
    }

    void theCheckerSleepsBetweenAMinuteAndSixHours()
    {
        test::TemporaryHome home;
        test::writeFile(home.home() + "/plain", "x");
        struct Case {
            const char* what;
            std::vector<TrashedItem> items;
            double daysSinceCleanup;
            double sleep;
        };
        // The sleep is the time to the next milestone, held between 60 and 21600 seconds: 10 s is
        // raised to 60, 7200 s is kept as it is. A place that stays due because it cannot be
        // judged is tried again after 3600 s.
        const std::vector<Case> cases = {
            { "nothing recorded", {}, 0, 21600 },
            { "next milestone in 10 s", { moved(home.home() + "/a", 1) }, 1 - 10 / day, 60 },
            { "next milestone in two hours", { moved(home.home() + "/a", 1) }, 1 - 7200 / day, 7200 },
            // A place inside a file cannot be judged, as a folder that cannot be opened: still due.
            { "a place that cannot be judged", { moved(home.home() + "/plain/a", 1) }, 2, 3600 },
        };
        for (const Case& each : cases) {
            Checker checker;
            // Set before the model exists, so that its first sleep is already worked out from the
            // case's time.
            checker.now->store(cleanupTime + each.daysSinceCleanup * day);
            LastingSpaceModel model(home.dataDirectory(), checker.options(), nullptr);
            model.record(cleanup(each.items), {});
            // A due place is measured before the sleep is requested, so the first sleep may come
            // only after `record` has returned.
            QVERIFY2(QTest::qWaitFor([&] { return !checker.sleeps.empty(); }, generousMs), each.what);
            // The times are doubles built from fractions of a day, so an exact comparison could
            // fail on rounding.
            QVERIFY2(std::abs(checker.sleeps.front() - each.sleep) < 0.01, each.what);
        }
    }

    void itemsPutBackKeepTheirRecordButAreNotCounted()
    {
        test::TemporaryHome home;
        Checker checker;
        LastingSpaceModel model(home.dataDirectory(), checker.options(), nullptr);
        const TrashedItem back = moved(home.home() + "/back", 700);
        const TrashedItem stays = moved(home.home() + "/stays", 300);
        model.record(cleanup({ back, stays }), {});

        // The record stays in the list, but its 700 bytes leave the totals: of 1000 waiting bytes,
        // 300 remain.
        model.setRestored({ back.id });
        QCOMPARE(model.records().size(), 2u);
        QCOMPARE(model.totals().waitingBytes, 300u);
        QVERIFY(checker.passAt(2));
        // The put-back item gets no check although day 1 has passed; the other item, of the same
        // age, gets one.
        QCOMPARE(model.records()[0].checks.size(), 0u);
        QCOMPARE(model.records()[1].checks.size(), 1u);
        // Nothing more is due until day 7: the put-back item is not waited for.
        QCOMPARE(checker.sleeps.back(), 21600.0);

        TrashedItem restored = back;
        restored.restoredPath = back.originalPath;
        restored.restoredAt = Date { cleanupTime + day };
        // The IDs come from the transactions alone: the copy with its restore fields filled in is
        // reported, the item without them is not.
        QCOMPARE(
            LastingSpaceModel::restoredIDs({ cleanup({ restored, stays }) }), std::unordered_set { back.id });
    }

    void aCleanupIsRecordedOnce()
    {
        test::TemporaryHome home;
        Checker checker;
        LastingSpaceModel model(home.dataDirectory(), checker.options(), nullptr);
        const CleanupTransaction transaction = cleanup({ moved(home.home() + "/a", 10) });
        QSignalSpy records(&model, &LastingSpaceModel::recordsChanged);

        model.record(transaction, {});
        model.record(transaction, {});
        QCOMPARE(model.records().size(), 1u);
        // The repeated transaction, known by its ID, adds no record and sends no signal.
        QCOMPARE(records.count(), 1);
        // Nothing moved: no record, yet the checker starts again.
        model.record(cleanup({}), {});
        // One sleep for each of the three calls, including the duplicate and the empty one.
        QCOMPARE(checker.sleeps.size(), 3u);

        // Summaries: most freed first; a rule's summary is found, a category's never.
        model.record(
            cleanup({ moved(home.home() + "/b", 500), moved(home.home() + "/c", 20, ReclaimCategory::logs) }),
            { { home.home() + "/b", "big-rule" } });
        // The order follows the bytes: 500, 20, 10. Only /b has an entry in the path map; /c and
        // /a have no rule and are grouped by category.
        QCOMPARE(model.summaries().size(), 3u);
        QCOMPARE(model.summaries()[0].id, "big-rule");
        QCOMPARE(model.summaries()[1].id, "category:logs");
        QCOMPARE(model.summaries()[2].id, "category:caches");
        QCOMPARE(model.summaryForRule("big-rule")["waitingBytes"].toULongLong(), 500u);
        QVERIFY(model.summaryForRule("nothing").isEmpty());
    }

    void startUpRecordsTheHistoryOnce()
    {
        test::TemporaryHome home;
        const TrashedItem cache = moved(home.home() + "/.cache/pip", 4000);
        TrashedItem putBack = moved(home.home() + "/Documents/report", 100, ReclaimCategory::userSelected);
        putBack.restoredPath = putBack.originalPath;
        putBack.restoredAt = Date { cleanupTime + 10 };
        // Built once, outside the loop, so that both starts see the same transaction and item IDs.
        const std::vector<CleanupTransaction> history = { cleanup({ cache, putBack }) };

        // The first start records the history in an empty store, the second finds it there. Both
        // must end with the same single record and single check.
        for (int start = 0; start < 2; ++start) {
            Checker checker;
            // Day 3 lies between the milestones of day 1 and day 7, so exactly one check is due.
            checker.now->store(cleanupTime + 3 * day);
            LastingSpaceModel model(home.dataDirectory(), checker.options(), nullptr);
            model.sync(history);
            QCOMPARE(model.restored(), std::unordered_set { putBack.id });
            // A cleanup the store never heard of falls due at once.
            QVERIFY(QTest::qWaitFor([&] { return !checker.sleeps.empty(); }, generousMs));
            // The item put back before the model first saw the history gets no record at all, so
            // only the cache's 4000 bytes count as freed.
            QCOMPARE(model.records().size(), 1u);
            QCOMPARE(model.records()[0].ruleID, std::optional<std::string>("pip-cache"));
            QCOMPARE(model.records()[0].checks.size(), 1u);
            QCOMPARE(model.totals().freed, 4000u);
        }
    }

    // The checker's own sleep, on the clock that counts suspended time: only the newest arming rings.
    void theAlarmRingsTheNewestWakeOnce()
    {
        WakeAlarm alarm;
        int early = 0;
        int late = 0;
        // The hour-long wake is replaced before it can ring by one due in 10 ms.
        alarm.arm(3600, [&] { ++late; });
        alarm.arm(0.01, [&] { ++early; });
        QTRY_COMPARE_WITH_TIMEOUT(early, 1, generousMs);
        // An alarm that has rung can be armed again, and a delay of zero still rings.
        alarm.arm(0, [&] { ++early; });
        QTRY_COMPARE_WITH_TIMEOUT(early, 2, generousMs);
        QCOMPARE(late, 0);
    }
};

// Runs the tests with a QCoreApplication, which supplies the event loop the waits need without
// requiring a display.
QTEST_GUILESS_MAIN(LastingSpaceModelTests)
#include "LastingSpaceModelTests.moc"
