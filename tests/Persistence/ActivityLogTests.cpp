/*
 * Checks that ActivityLog keeps a newest-first history of cleanups in one compressed JSON file,
 * activity.json.lzfse, inside a data folder. Histories go in through record() and update(), and
 * are then read back through a second log on the same folder or straight from the file, which
 * tells what reached the disk from what the first log holds in memory. The damage tests plant
 * altered bytes before a log reads them, then compare all(), setAside() and the files left in the
 * folder. The last two tests have several writers at once: threads sharing one log, then processes
 * with a log each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "Persistence/ActivityLog.hpp"
#include "Persistence/CompressedJSON.hpp"
#include "Persistence/Lzfse.hpp"
#include "StoreFixtures.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using test::transaction;
using test::trashedItem;

std::vector<UUID> idsOf(const std::vector<CleanupTransaction>& transactions)
{
    std::vector<UUID> ids;
    for (const CleanupTransaction& t : transactions)
        ids.push_back(t.id);
    return ids;
}

TEST(ActivityLog, RecordsNewestFirstAndASecondProcessReadsTheSame)
{
    test::TemporaryFolder folder;
    // Several levels are missing on purpose: reading must leave the disk untouched, and the first
    // record() has to make the whole chain of folders.
    const std::string dataFolder = folder / "not/yet/there";
    ActivityLog log(dataFolder);
    EXPECT_TRUE(log.all().empty());
    EXPECT_FALSE(std::filesystem::exists(dataFolder));

    // The second path ends in two bytes that are not valid UTF-8, which plain JSON strings cannot
    // carry, so this also checks that such names survive storage. The length 11 is the 9
    // characters of "/home/me/" plus those 2 bytes.
    CleanupTransaction a = transaction(
        { trashedItem("/home/me/.cache/a", 100), trashedItem(std::string("/home/me/\xFF\xFE", 11), 7) });
    a.items[1].restoredPath = "/home/me/x (restored)";
    // The fraction .125 is a power of two, so a double holds this time exactly and the round trip
    // can be compared for equality.
    a.items[1].restoredAt = Date { 1'700'000'200.125 };
    const CleanupTransaction b = transaction({ trashedItem("/home/me/.cache/b", 200) }, "Find");
    ASSERT_TRUE(log.record(a));
    ASSERT_TRUE(log.record(b));
    EXPECT_EQ(idsOf(log.all()), (std::vector<UUID> { b.id, a.id }));
    EXPECT_EQ(log.url(), dataFolder + "/activity.json.lzfse");

    // The log built in the second process has only the file to go by, so a match covers every
    // stored field, the restore mark and the odd path included.
    const std::vector<CleanupTransaction> expected { b, a };
    EXPECT_EQ(test::inSecondProcess([&] { return ActivityLog(dataFolder).all() == expected; }), 0);
}

TEST(ActivityLog, UpdateReplacesTheNewestWithThatIdInPlace)
{
    test::TemporaryFolder folder;
    ActivityLog log(folder.path());
    // Updating a cleanup the log does not hold counts as success, not as an error.
    ASSERT_TRUE(log.update(transaction({})));
    EXPECT_FALSE(std::filesystem::exists(log.url())); // unknown id: nothing written

    const CleanupTransaction a = transaction({ trashedItem("/a", 1) });
    const CleanupTransaction b = transaction({ trashedItem("/b", 2) });
    const CleanupTransaction c = transaction({ trashedItem("/c", 3) });
    // Recording does not look for duplicates: a goes in twice, and the history is now a, c, b, a
    // from newest to oldest.
    for (const auto& t : { a, b, c, a })
        ASSERT_TRUE(log.record(t));

    CleanupTransaction changedB = b;
    changedB.source = "Duplicates";
    ASSERT_TRUE(log.update(changedB));
    CleanupTransaction changedA = a;
    changedA.source = "Compress";
    ASSERT_TRUE(log.update(changedA));

    // Both updates keep their positions. The id of a matches the first and the last entry, but
    // only the first, newer one becomes changedA.
    const std::vector<CleanupTransaction> expected { changedA, c, changedB, a };
    EXPECT_EQ(log.all(), expected);
    EXPECT_EQ(CompressedJSON::read<std::vector<CleanupTransaction>>(log.url()), expected);
}

TEST(ActivityLog, SavingACopyNeverTakesBackAnotherItemsRestoreMark)
{
    test::TemporaryFolder folder;
    ActivityLog log(folder.path());
    // Two items, so that each put-back below can mark a different one.
    const CleanupTransaction original = transaction({ trashedItem("/a", 1), trashedItem("/b", 2) });
    ASSERT_TRUE(log.record(original));

    // Two put-backs, each saving its own copy of the transaction.
    CleanupTransaction first = original;
    first.items[0].restoredPath = "/a";
    first.items[0].restoredAt = Date { 1'700'000'300 };
    // Starts from the original, not from first, so this copy still shows item 0 as not restored.
    // Storing it as it stands would wipe out the mark that the first update saved.
    CleanupTransaction second = original;
    second.items[1].restoredPath = "/b (restored)";
    second.items[1].restoredAt = Date { 1'700'000'301 };
    ASSERT_TRUE(log.update(first));
    ASSERT_TRUE(log.update(second));

    const CleanupTransaction stored = ActivityLog(folder.path()).all().at(0);
    EXPECT_TRUE(stored.isFullyRestored());
    EXPECT_EQ(stored.items[0].restoredPath, "/a");
    EXPECT_EQ(stored.items[1].restoredPath, "/b (restored)");
}

// The files of a folder whose names begin with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> paths;
    for (const std::string& name : test::namesIn(folder)) {
        if (name.starts_with(prefix))
            paths.push_back(folder + "/" + name);
    }
    return paths;
}

// A history of `count` cleanups of `items` items each, newest first.
std::vector<CleanupTransaction> history(int count, int items)
{
    // The position in the list makes the age: cleanup-0 comes first and so stands for the newest.
    std::vector<CleanupTransaction> transactions;
    for (int t = 0; t < count; ++t) {
        std::vector<TrashedItem> moved;
        // Path and size both tell the items apart, so a kept item cannot pass for a lost one: item
        // 1 of cleanup 2 has size 2001.
        for (int i = 0; i < items; ++i)
            moved.push_back(trashedItem(
                "/home/me/Downloads/cleanup-" + std::to_string(t) + "/file-" + std::to_string(i) + ".bin",
                static_cast<std::uint64_t>(1000 * t + i)));
        transactions.push_back(transaction(std::move(moved)));
    }
    return transactions;
}

std::string compressed(const JSON& json)
{
    return *CompressedJSON::encodeJSON(json);
}

// A history that can be read only in part keeps every cleanup it can read, each with the items and
// skipped entries it can read. The file as it was is kept aside at once, whole, the readable history takes
// its place, and the log tells where the file went and how much of it could not be read.
TEST(ActivityLog, ADamagedHistoryKeepsWhatCanBeReadAndSetsTheFileAside)
{
    const std::vector<CleanupTransaction> three = history(3, 3);
    const JSON whole = three;
    // The expected Unreadable lists cleanups lost whole, then single items and skipped entries
    // lost from cleanups that were kept, then whether there was a stretch that could not be read
    // as a list of cleanups at all.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<CleanupTransaction> kept;
        Unreadable unreadable;
    };
    std::vector<Case> cases;
    {
        JSON json = whole;
        json[1]["items"][1]["category"] = "somethingNew";
        std::vector<CleanupTransaction> kept = three;
        kept[1].items.erase(kept[1].items.begin() + 1);
        cases.push_back({ "an unknown category in one item", compressed(json), kept, { 0, 1, false } });
    }
    {
        // Cleanup 1 is lost whole with its id. Cleanup 2 stays but loses its first item and its
        // only skipped entry, which gives the counts 1 and 2.
        JSON json = whole;
        json[1]["id"] = "not a uuid";
        json[2]["items"][0].erase("trashPath");
        json[2]["skipped"] = JSON::array({ JSON { { "path", "/x" }, { "reason", JSON::object() } } });
        // three[2] has moved up to index 1 here, since the cleanup before it is gone.
        std::vector<CleanupTransaction> kept { three[0], three[2] };
        kept[1].items.erase(kept[1].items.begin());
        cases.push_back({ "a cleanup without its id, an item without its place, a reason", compressed(json),
            kept, { 1, 2, false } });
    }
    // The JSON itself is sound, but the file is expected to be compressed, so nothing is kept and
    // no single loss can be counted.
    cases.push_back({ "plain JSON, not compressed", dumpJSON(whole), {}, { 0, 0, true } });
    cases.push_back({ "not a list", compressed(JSON { { "id", "x" } }), {}, { 0, 0, true } });
    // The text is a list of two elements, the nested brackets and one good cleanup. A reader that
    // called itself once per bracket could run out of stack; the log must count the first element
    // as one lost cleanup and still reach the second.
    cases.push_back({ "a cleanup nested a million deep",
        Lzfse::encode("[" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + ","
            + dumpJSON(JSON(three[0])) + "]"),
        { three[0] }, { 1, 0, false } });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder folder;
        const std::string url = folder / "activity.json.lzfse";
        test::writeFile(url, c.bytes);
        ActivityLog log(folder.path(), [] { return Date { 0 }; });
        EXPECT_EQ(log.all(), c.kept);
        // Asked only after all() has read the file, since it reports what that read found.
        const std::optional<SetAside> setAside = log.setAside();
        ASSERT_TRUE(setAside);
        EXPECT_EQ(setAside->unreadable, c.unreadable);
        EXPECT_EQ(setAside->kept, c.kept.size());
        // Comparing with a list of one also proves that a single read leaves exactly one file
        // aside.
        EXPECT_EQ(filesStartingWith(folder.path(), "activity.json.lzfse.damaged-"),
            std::vector<std::string> { setAside->path });
        EXPECT_EQ(test::readFile(setAside->path), c.bytes);
        // What was read is the history now, whole; it is read again without any word of damage.
        EXPECT_EQ(CompressedJSON::read<std::vector<CleanupTransaction>>(url), c.kept);
        ActivityLog again(folder.path());
        EXPECT_EQ(again.all(), c.kept);
        EXPECT_EQ(again.setAside(), std::nullopt);
    }
}

// A history cut short part way (a crash of the disk, a copy cut off) keeps the cleanups stored before the
// cut, each whole.
TEST(ActivityLog, AHistoryCutShortKeepsTheCleanupsBeforeTheCut)
{
    // The history is large, 9000 items, because LZFSE packs data in blocks: half of a small file
    // might not give back even one whole cleanup.
    const std::vector<CleanupTransaction> stored = history(300, 30);
    const std::string bytes = compressed(JSON(stored));
    test::TemporaryFolder folder;
    test::writeFile(folder / "activity.json.lzfse", bytes.substr(0, bytes.size() / 2));

    ActivityLog log(folder.path());
    const std::vector<CleanupTransaction> kept = log.all();
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), stored.size());
    // The list is stored newest first, so what lies before the cut is the newest part of the
    // history.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), stored.begin()));
    ASSERT_TRUE(log.setAside());
    // Both counts stay at zero: how many cleanups lay beyond the cut cannot be known, so only the
    // flag reports the loss.
    EXPECT_EQ(log.setAside()->unreadable, (Unreadable { 0, 0, true }));
    EXPECT_EQ(log.setAside()->kept, kept.size());
}

// A damaged file that no read has understood is kept aside before the first write replaces it.
TEST(ActivityLog, ADamagedFileIsNeverOverwritten)
{
    test::TemporaryFolder folder;
    const std::string damaged = R"([{"id":"not compressed"}])";
    test::writeFile(folder / "activity.json.lzfse", damaged);
    ActivityLog log(folder.path(), [] { return Date { 0 }; });
    const CleanupTransaction fresh = transaction({ trashedItem("/new", 5) });
    // Nothing calls all() first, so record() itself has to notice the damage and set the file
    // aside.
    ASSERT_TRUE(log.record(fresh));
    EXPECT_EQ(ActivityLog(folder.path()).all(), std::vector<CleanupTransaction> { fresh });
    const std::vector<std::string> aside = filesStartingWith(folder.path(), "activity.json.lzfse.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::readFile(aside[0]), damaged);
}

TEST(ActivityLog, AFileMendedBehindTheLogsBackIsReadAgain)
{
    test::TemporaryFolder folder;
    const std::string url = folder / "activity.json.lzfse";
    test::writeFile(url, "damaged");
    ActivityLog log(folder.path());
    EXPECT_TRUE(log.all().empty());

    const CleanupTransaction mended = transaction({});
    // Written past the log, which has already read this file as damaged and empty. Its next read
    // must go by the new content and not by what it remembers.
    ASSERT_TRUE(CompressedJSON::write(std::vector<CleanupTransaction> { mended }, url));
    EXPECT_EQ(log.all(), std::vector<CleanupTransaction> { mended });
    const CleanupTransaction fresh = transaction({ trashedItem("/new", 5) });
    ASSERT_TRUE(log.record(fresh));
    EXPECT_EQ(ActivityLog(folder.path()).all(), (std::vector<CleanupTransaction> { fresh, mended }));
}

TEST(ActivityLog, AFailedRecordStaysInMemoryForTheNextWrite)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "blocker", "");
    // The data folder would lie beneath a regular file, so it cannot be made and the write fails
    // with ENOTDIR.
    ActivityLog log(folder / "blocker/data");
    const CleanupTransaction a = transaction({ trashedItem("/a", 1) });
    const auto failed = log.record(a);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().systemErrno, ENOTDIR);
    EXPECT_EQ(log.all(), std::vector<CleanupTransaction> { a });

    // Once the folder can be made, the next write stores both, over what another writer stored meanwhile.
    ::unlink((folder / "blocker").c_str());
    const CleanupTransaction other = transaction({ trashedItem("/other", 3) });
    ASSERT_TRUE(ActivityLog(folder / "blocker/data").record(other));
    const CleanupTransaction b = transaction({ trashedItem("/b", 2) });
    ASSERT_TRUE(log.record(b));
    // The cleanup that could not be stored goes on top of what the file holds by then, and the new
    // one above it. So a comes before other, although other reached the disk first.
    EXPECT_EQ(ActivityLog(folder / "blocker/data").all(), (std::vector<CleanupTransaction> { b, a, other }));
}

TEST(ActivityLog, ConcurrentRecordsAreAllKept)
{
    // One log shared by 4 threads with 5 records each, so 20 must be found, both in memory and in
    // the file.
    test::TemporaryFolder folder;
    ActivityLog log(folder.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(log.record(transaction({ trashedItem("/x", 1) })));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(log.all().size(), 20u);
    EXPECT_EQ(ActivityLog(folder.path()).all().size(), 20u);
}

// Two programs on one data folder (a second window, a command-line run): each process reads the file,
// adds its record and rewrites it whole, so without taking turns one would overwrite the other's records.
TEST(ActivityLog, TwoProcessesRecordingAtOnceKeepEveryRecord)
{
    test::TemporaryFolder folder;
    ActivityLog reader(folder.path());
    // Makes this log read the empty history before the children write, so that the later check
    // shows it does not stay with its first answer.
    EXPECT_TRUE(reader.all().empty());

    constexpr int perProcess = 150;
    const std::vector<int> statuses = test::runInChildrenAtOnce(2, [&](int process) {
        ActivityLog log(folder.path());
        for (int i = 0; i < perProcess; ++i) {
            // The path names the process and the size counts its records, which lets the order be
            // checked for each process on its own.
            if (!log.record(transaction({ trashedItem("/p" + std::to_string(process), i) })))
                return 1;
        }
        return 0;
    });
    EXPECT_EQ(statuses, (std::vector<int> { 0, 0 }));

    EXPECT_EQ(ActivityLog(folder.path()).all().size(), 2u * perProcess);
    // A log that read the file before sees the other processes' records too.
    const std::vector<CleanupTransaction> stored = reader.all();
    ASSERT_EQ(stored.size(), 2u * perProcess);
    for (const std::string process : { "/p0", "/p1" }) {
        std::vector<std::uint64_t> sizes; // newest first, so counting down
        for (const CleanupTransaction& t : stored) {
            if (t.items.at(0).originalPath == process)
                sizes.push_back(t.items[0].allocatedSize);
        }
        ASSERT_EQ(sizes.size(), std::size_t { perProcess }) << process;
        // Records of the two processes may interleave, but within one process the order must hold.
        // The sizes run from 149 down to 0, so reading them backwards must give a rising sequence.
        EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend())) << process;
    }
}

} // namespace
} // namespace spacehound
