/*
 * Tests how freed space is followed after a cleanup: which records a cleanup yields, when each is
 * due for a check, how much came back, and how records are summed up and stored. record() and
 * check() build the data, with all times counted from trashedAt, so due dates are exact and need
 * no real clock. The LastingSpace tests pass values in and compare what comes out, apart from the
 * one that measures real files. The RegrowthStore tests write to a temporary folder and read back
 * through new stores, some in a second process, to show that the changes reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "Persistence/CompressedJSON.hpp"
#include "Persistence/LastingSpace.hpp"
#include "Persistence/RegrowthStore.hpp"
#include "StoreFixtures.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

constexpr double day = 86'400;
// The half second means that the JSON round trip also covers fractions of a second.
const Date trashedAt { 1'700'000'000.5 };

// Both ids are random, so two calls with equal arguments give unequal records; keep the result in
// a variable when it has to be compared later. The path ends in the freed amount, so records with
// different amounts also get different paths.
RegrowthRecord record(std::optional<std::string> ruleID, std::uint64_t freed,
    std::vector<RegrowthRecord::Check> checks = {}, ReclaimCategory category = ReclaimCategory::caches)
{
    RegrowthRecord result;
    result.id = UUID::random();
    result.transactionID = UUID::random();
    result.path = "/home/me/.cache/" + std::to_string(freed);
    result.ruleID = std::move(ruleID);
    result.category = category;
    result.freed = freed;
    result.trashedAt = trashedAt;
    result.checks = std::move(checks);
    return result;
}

// The date is the milestone in days after the move: check(7, 30) is dated exactly 7 * 86,400
// seconds after trashedAt.
RegrowthRecord::Check check(std::int64_t milestone, std::uint64_t bytes)
{
    return { milestone, trashedAt.addingSeconds(static_cast<double>(milestone) * day), bytes };
}

TEST(RegrowthRecord, LatestCheckAndWhatCameBack)
{
    EXPECT_EQ(record("r", 100).latest(), std::nullopt);
    EXPECT_EQ(record("r", 100).cameBack(), 0u);
    const RegrowthRecord laterFirst = record("r", 100, { check(7, 30), check(1, 10) });
    // The highest day wins, not the last place in the list: day 7 comes first here.
    EXPECT_EQ(laterFirst.latest(), check(7, 30));
    EXPECT_EQ(laterFirst.cameBack(), 30u);
    const RegrowthRecord twoOfDay7
        = record("r", 100, { check(7, 30), RegrowthRecord::Check { 7, trashedAt, 99 } });
    // Of two checks for the same day the earlier one in the list counts, so 99 is ignored.
    EXPECT_EQ(twoOfDay7.latest(), check(7, 30));
    EXPECT_EQ(record("r", 100, { check(1, 150) }).cameBack(), 100u); // more than was freed: clamped
}

TEST(RegrowthRecord, JSONFormWithoutAbsentRule)
{
    RegrowthRecord withRule = record("xcode-derived-data", 4096, { check(1, 12) });
    // The byte 0xFF is never valid in UTF-8, yet a file name may contain it. The path must still
    // come back unchanged from JSON.
    withRule.path = std::string("/home/me/\xFF", 10);
    const RegrowthRecord withoutRule = record(std::nullopt, 5);
    const JSON json = std::vector<RegrowthRecord> { withRule, withoutRule };
    EXPECT_EQ(json[0]["ruleID"], "xcode-derived-data");
    EXPECT_EQ(json[0]["checks"][0],
        (JSON { { "day", 1 }, { "date", check(1, 12).date.secondsSince1970 }, { "bytes", 12 } }));
    EXPECT_FALSE(json[1].contains("ruleID"));
    EXPECT_EQ(json[1]["category"], "caches");
    EXPECT_EQ(json[1]["id"], withoutRule.id.uuidString());
    EXPECT_EQ(
        decode<std::vector<RegrowthRecord>>(json), (std::vector<RegrowthRecord> { withRule, withoutRule }));

    // A null rule reads the same as an absent one, and an unknown key is ignored. A missing checks
    // list, below, makes decoding fail even though this record has no checks.
    JSON nullRule = json[1];
    nullRule["ruleID"] = nullptr;
    nullRule["future"] = true;
    EXPECT_EQ(decode<RegrowthRecord>(nullRule), withoutRule);
    JSON missing = json[1];
    missing.erase("checks");
    EXPECT_FALSE(decode<RegrowthRecord>(missing));
}

TEST(LastingSpace, DueMilestoneTakesOnlyTheLargestReached)
{
    struct Case {
        double elapsedSeconds;
        std::vector<RegrowthRecord::Check> checks;
        std::optional<std::int64_t> due;
    };
    // A milestone is due from its exact second: 86,399 gives nothing and 86,400 gives day 1.
    // Smaller milestones lapse once a larger one is reached, so after 40 days with only day 1
    // checked the answer is 30, not 7. With day 30 checked nothing more falls due, even after 400
    // days.
    const std::vector<Case> cases {
        { -5 * day, {}, std::nullopt }, // trashed in the future
        { 86'399, {}, std::nullopt },
        { 86'400, {}, 1 },
        { 7 * day, { check(1, 0) }, 7 },
        { 10 * day, {}, 7 }, // day 1 was missed and is not made up
        { 40 * day, { check(1, 0), check(7, 0) }, 30 },
        { 40 * day, { check(1, 0) }, 30 },
        { 6 * day, { check(1, 0) }, std::nullopt },
        { 400 * day, { check(30, 0) }, std::nullopt },
    };
    for (const Case& c : cases) {
        RegrowthRecord r = record("r", 1, c.checks);
        EXPECT_EQ(LastingSpace::dueMilestone(r, trashedAt.addingSeconds(c.elapsedSeconds)), c.due)
            << c.elapsedSeconds / day << " days";
    }
}

TEST(LastingSpace, NextDueCountsFromTheMoveAndNeverBeforeNow)
{
    const Date now = trashedAt.addingSeconds(3 * day);
    // Day 1 is done, so day 7 is next, counted from the move and not from now or from the last
    // check.
    EXPECT_EQ(
        LastingSpace::nextDue({ record("r", 1, { check(1, 0) }) }, now), trashedAt.addingSeconds(7 * day));
    // Day 1 passed a day ago without a check, so the answer is now itself and not a time in the
    // past.
    EXPECT_EQ(LastingSpace::nextDue({ record("r", 1) }, trashedAt.addingSeconds(2 * day)),
        trashedAt.addingSeconds(2 * day));
    EXPECT_EQ(
        LastingSpace::nextDue({ record("r", 1, { check(30, 0) }), record("s", 1, { check(30, 0) }) }, now),
        std::nullopt);
    EXPECT_EQ(LastingSpace::nextDue({}, now), std::nullopt);
    // The earliest date over all records wins: the first waits for day 30, the second for day 7.
    EXPECT_EQ(
        LastingSpace::nextDue({ record("r", 1, { check(7, 0) }), record("s", 1, { check(1, 0) }) }, now),
        trashedAt.addingSeconds(7 * day));
}

TEST(LastingSpace, RecordsOfACleanupKeepOutermostItemsNotPutBack)
{
    TrashedItem a = test::trashedItem("/home/me/a", 100, Date { 1'690'000'000 });
    TrashedItem inside = test::trashedItem("/home/me/a/b", 10);
    TrashedItem twin1 = test::trashedItem("/home/me/twin", 1);
    TrashedItem twin2 = test::trashedItem("/home/me/twin", 2);
    TrashedItem restored = test::trashedItem("/home/me/back", 3);
    restored.restoredAt = Date { 1'700'000'500 };
    TrashedItem insideRestored = test::trashedItem("/home/me/back/inner", 4);
    // The inner item comes before the folder that holds it, so finding the outermost items cannot
    // depend on their order.
    const CleanupTransaction t = test::transaction({ inside, a, twin1, twin2, restored, insideRestored });

    // Rules are looked up by path. The entry for /elsewhere matches no item and must not create a
    // record.
    const auto made = LastingSpace::records(t, { { "/home/me/a", "caches-rule" }, { "/elsewhere", "x" } });
    // Of six items, the one inside /home/me/a and the restored one drop out. The other four keep
    // the order of the cleanup.
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0].id, a.id);
    EXPECT_EQ(made[0].transactionID, t.id);
    EXPECT_EQ(made[0].ruleID, "caches-rule");
    EXPECT_EQ(made[0].freed, 100u);
    EXPECT_EQ(made[0].trashedAt, Date { 1'690'000'000 }); // the item's own time, not the cleanup's
    EXPECT_TRUE(made[0].checks.empty());
    // Two items with the same path are not inside each other, so both stay.
    EXPECT_EQ(made[1].id, twin1.id);
    EXPECT_EQ(made[1].ruleID, std::nullopt);
    EXPECT_EQ(made[2].id, twin2.id);
    EXPECT_EQ(made[3].id, insideRestored.id); // its folder was put back, so it stands on its own

    EXPECT_TRUE(LastingSpace::records(test::transaction({}), {}).empty());
    TrashedItem gone = test::trashedItem("/x", 1);
    gone.restoredAt = Date { 1 };
    EXPECT_TRUE(LastingSpace::records(test::transaction({ gone }), {}).empty());
}

TEST(LastingSpace, MeasureTellsGoneFromUnknown)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "empty", "");
    test::makeFolder(folder / "cache");
    test::writeFile(folder / "cache/blob", std::string(10'000, 'x'));
    EXPECT_EQ(LastingSpace::measure(folder / "empty"), 0u);
    // Only a lower bound, so space counted beyond the 10,000 bytes of content does not fail the
    // test.
    EXPECT_GE(LastingSpace::measure(folder / "cache"), 10'000u);
    EXPECT_EQ(LastingSpace::measure(folder / "gone"), 0u);
    // A missing parent folder counts as gone too, not as unknown.
    EXPECT_EQ(LastingSpace::measure(folder / "no/such/place"), 0u);

    // Root passes permission checks, so the unreadable case needs an ordinary user, and only root
    // can switch to one.
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    ::chmod(folder.path().c_str(), 0755);
    // The outer folder was opened to other users just before, so the child gets that far and is
    // stopped by this one, which it may not enter.
    test::makeFolder(folder / "closed");
    ::chmod((folder / "closed").c_str(), 0700);
    // The item does not exist, but the child cannot find that out, so the answer must be unknown
    // and not 0. It runs in a child because this process has to keep its privileges, and the
    // result comes back as the exit status.
    const int status = test::runInChild(
        [&] { return LastingSpace::measure(folder / "closed/item") == std::nullopt ? 0 : 1; }, true);
    EXPECT_EQ(status, 0);
}

TEST(LastingSpace, SummariesPerRuleOrCategory)
{
    const RegrowthRecord measured = record("xcode", 100, { check(7, 30) });
    const RegrowthRecord waiting = record("xcode", 50);
    const RegrowthRecord noRule = record(std::nullopt, 20, { check(1, 5) }, ReclaimCategory::logs);
    const RegrowthRecord putBack = record(std::nullopt, 1'000, { check(1, 0) }, ReclaimCategory::logs);
    // The two xcode records share one summary; the records without a rule are grouped by category.
    // The set names records to leave out by id.
    const auto summaries = LastingSpace::summarize({ measured, noRule, waiting, putBack }, { putBack.id });

    ASSERT_EQ(summaries.size(), 2u);
    const LastingSpace::Summary& xcode = summaries[0];
    EXPECT_EQ(xcode.id, "xcode");
    EXPECT_EQ(xcode.ruleID, "xcode");
    // Only measured records count as freed: the 50 bytes still waiting appear in waitingBytes, not
    // here.
    EXPECT_EQ(xcode.freed, 100u);
    EXPECT_EQ(xcode.cameBack, 30u);
    EXPECT_EQ(xcode.measuredItems, 1);
    EXPECT_EQ(xcode.waitingItems, 1);
    EXPECT_EQ(xcode.waitingBytes, 50u);
    EXPECT_EQ(xcode.latestDay, 7);
    EXPECT_EQ(xcode.stayedFree(), 70u);
    // 30 of the 100 measured bytes came back, so 70 stayed free and the share is 0.3.
    EXPECT_DOUBLE_EQ(*xcode.regrowth(), 0.3);
    EXPECT_EQ(summaries[1].id, "category:logs");
    EXPECT_EQ(summaries[1].ruleID, std::nullopt);
    EXPECT_EQ(summaries[1].freed, 20u); // the put-back item counts nowhere

    // Freed is 100 + 20, came back is 30 + 5, and 50 bytes still wait.
    EXPECT_EQ(LastingSpace::totals(summaries), (LastingSpace::Totals { 120, 35, 50, 2 }));
    EXPECT_EQ(LastingSpace::totals({}), LastingSpace::Totals {});
    // 10 - 15 would wrap around in unsigned arithmetic; the result stops at 0.
    EXPECT_EQ(LastingSpace::Totals({ 10, 15, 0, 1 }).stayedFree(), 0u);
}

TEST(LastingSpace, SummaryOrder)
{
    const auto ids = [](const std::vector<LastingSpace::Summary>& summaries) {
        std::vector<std::string> result;
        for (const auto& s : summaries)
            result.push_back(s.id);
        return result;
    };
    // Equal freed and waiting bytes: the later id first. Only waiting: freed 0, after every measured one.
    const auto summaries
        = LastingSpace::summarize({ record("alpha", 10, { check(1, 1) }), record("beta", 10, { check(1, 1) }),
                                      record("waiting", 500), record("small", 1, { check(1, 0) }) },
            {});
    // Freed bytes fall from 10 and 10 to 1 and 0; the 500 waiting bytes do not lift the last one.
    EXPECT_EQ(ids(summaries), (std::vector<std::string> { "beta", "alpha", "small", "waiting" }));
    EXPECT_EQ(summaries[3].freed, 0u);
    // With nothing measured there is no share to compute, which is not the same as a share of 0.
    EXPECT_EQ(summaries[3].regrowth(), std::nullopt);
}

TEST(RegrowthStore, AddsNewRecordsOnceAndChecksToTheFirstMatch)
{
    test::TemporaryFolder folder;
    RegrowthStore store(folder.path());
    const RegrowthRecord a = record("r", 1);
    RegrowthRecord a2 = record("r", 2);
    // Both records carry one id but differ in freed bytes, so the comparison below shows which of
    // them was kept: the first.
    a2.id = a.id;
    const RegrowthRecord b = record("r", 3);

    // A check for an unknown id succeeds and changes nothing, even before the store has any
    // records.
    ASSERT_TRUE(store.addCheck(check(1, 5), a.id));
    ASSERT_TRUE(store.add({ a, a2, b }));
    EXPECT_EQ(store.all(), (std::vector<RegrowthRecord> { a, b }));

    const auto written = test::writeStamp(store.url());
    ASSERT_TRUE(store.add({ b, a })); // all known: nothing written
    ASSERT_TRUE(store.addCheck(check(1, 5), UUID::random())); // unknown id: nothing written
    EXPECT_EQ(test::writeStamp(store.url()), written);

    ASSERT_TRUE(store.addCheck(check(1, 5), b.id));
    ASSERT_TRUE(store.addCheck(check(1, 6), b.id)); // a second check of the same day is kept too
    RegrowthRecord checkedB = b;
    checkedB.checks = { check(1, 5), check(1, 6) };
    const std::vector<RegrowthRecord> expected { a, checkedB };
    EXPECT_EQ(store.all(), expected);
    // The second process opens its own store, so the match shows that the checks are on disk and
    // not just in this store's memory.
    EXPECT_EQ(test::inSecondProcess([&] { return RegrowthStore(folder.path()).all() == expected; }), 0);
}

TEST(RegrowthStore, ChecksOfOnePassGoToTheirRecordsInOneWrite)
{
    test::TemporaryFolder folder;
    RegrowthStore store(folder.path());
    const RegrowthRecord a = record("r", 1);
    const RegrowthRecord b = record("r", 2);
    ASSERT_TRUE(store.add({ a, b }));

    auto written = test::writeStamp(store.url());
    ASSERT_TRUE(store.addChecks({ { UUID::random(), check(1, 5) } })); // no record of it: nothing written
    EXPECT_EQ(test::writeStamp(store.url()), written);

    // The checks arrive mixed: the unknown id is skipped, the rest go to their own records, and b
    // keeps day 7 after day 1 as given.
    ASSERT_TRUE(store.addChecks({ { b.id, check(1, 7) }, { UUID::random(), check(1, 8) },
        { a.id, check(1, 5) }, { b.id, check(7, 9) } }));
    RegrowthRecord checkedA = a;
    checkedA.checks = { check(1, 5) };
    RegrowthRecord checkedB = b;
    checkedB.checks = { check(1, 7), check(7, 9) };
    const std::vector<RegrowthRecord> expected { checkedA, checkedB };
    EXPECT_EQ(store.all(), expected);
    EXPECT_EQ(test::inSecondProcess([&] { return RegrowthStore(folder.path()).all() == expected; }), 0);
}

TEST(RegrowthStore, ADamagedFileIsSetAsideAndTheStoreStartsOver)
{
    test::TemporaryFolder folder;
    RegrowthStore first(folder.path());
    ASSERT_TRUE(first.add({ record("r", 1) }));
    // This is valid JSON in a valid compressed file. It is damaged only in that its one record
    // lacks a required field.
    JSON broken = JSON::array({ JSON(record("r", 2)) });
    broken[0].erase("freed");
    ASSERT_TRUE(CompressedJSON::writeJSON(broken, first.url()));

    // A new store has to find the damage when it loads the file; the fixed clock replaces the real
    // time.
    RegrowthStore store(folder.path(), [] { return Date { 1'700'000'000 }; });
    EXPECT_TRUE(store.all().empty());
    const RegrowthRecord fresh = record("r", 3);
    ASSERT_TRUE(store.add({ fresh }));
    EXPECT_EQ(RegrowthStore(folder.path()).all(), std::vector<RegrowthRecord> { fresh });
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename().string().starts_with("lasting.json.lzfse.damaged-")) {
            ++asideCount;
            EXPECT_EQ(CompressedJSON::readJSON(entry.path()), broken);
        }
    }
    // Exactly one copy may exist, although two stores have opened the folder since the damage. The
    // loop has also checked that it still holds the damaged content, so nothing was lost.
    EXPECT_EQ(asideCount, 1);
}

} // namespace
} // namespace spacehound
