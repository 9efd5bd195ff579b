/*
 * Covers what happens to snapshots after they are made: comparing two of them, turning one into
 * JSON and back, and keeping them on disk. The comparison tests build small snapshots by hand and
 * check which folders count as changed and in what order. The store tests work in a temporary
 * home, where a compressed index lists the summaries and each snapshot has a file of its own named
 * after its id. Many of them open a second store on the same folder, so that what they check has
 * been through the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Persistence/CompressedJSON.hpp"
#include "Persistence/SnapshotComparison.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "StoreFixtures.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

constexpr std::uint64_t threshold = 10'000'000;

// The total is taken from the first entry, so the root row, with the empty path, has to come first
// wherever a test relies on totalDelta. The id is random, so two calls with equal entries still
// give different snapshots; the file and folder counts are fixed fillers.
ScanSnapshot snapshot(
    std::vector<ScanSnapshot::Entry> entries, std::string root = "/home/me", double date = 1'700'000'000)
{
    ScanSnapshot result;
    result.summary.id = UUID::random();
    result.summary.date = Date { date };
    result.summary.rootPath = std::move(root);
    result.summary.totalAllocated = entries.empty() ? 0 : entries.front().allocated;
    result.summary.fileCount = 1234;
    result.summary.folderCount = 56;
    result.entries = std::move(entries);
    return result;
}

// Keeps the order of the changes, so comparing the result also checks the sorting.
std::vector<std::pair<std::string, std::int64_t>> listed(const std::vector<FolderChange>& changes)
{
    std::vector<std::pair<std::string, std::int64_t>> result;
    for (const FolderChange& change : changes)
        result.emplace_back(change.path, change.delta());
    return result;
}

// A refused comparison is recorded as a test failure and yields an empty list, so the caller's own
// check still runs without touching a missing value.
std::vector<std::pair<std::string, std::int64_t>> compared(
    const ScanSnapshot& older, const ScanSnapshot& newer, std::int64_t limit = 200)
{
    const auto comparison = SnapshotComparison::compare(older, newer, threshold, limit);
    EXPECT_TRUE(comparison);
    return comparison ? listed(comparison->changes) : std::vector<std::pair<std::string, std::int64_t>> {};
}

TEST(SnapshotComparison, ThresholdNewAndRemovedFolders)
{
    // Exact grows by 10,000,000, just the threshold, and is listed; Short grows by 9,999,999 and
    // is not. Twice has two older rows, and the last one counts: 50,000,000 against 50,000,000 is
    // no change, while the first row would have given +49,999,999.
    const ScanSnapshot older
        = snapshot({ { "", 500'000'000, 9 }, { "Exact", 20'000'000, 1 }, { "Short", 20'000'000, 1 },
            { "Removed", 30'000'000, 2 }, { "Twice", 1, 1 }, { "Twice", 50'000'000, 1 } });
    const ScanSnapshot newer = snapshot({ { "", 400'000'000, 9 }, { "Exact", 30'000'000, 1 },
        { "Short", 29'999'999, 1 }, { "New", 12'000'000, 1 }, { "Twice", 50'000'000, 1 } });
    using Changes = std::vector<std::pair<std::string, std::int64_t>>;
    // Changes are ordered by magnitude, whatever their sign: 30, then 12, then 10 million. The
    // root shrank by 100,000,000 but is not listed as a change; that figure shows only in
    // totalDelta.
    EXPECT_EQ(compared(older, newer),
        (Changes { { "Removed", -30'000'000 }, { "New", 12'000'000 }, { "Exact", 10'000'000 } }));

    const auto comparison = SnapshotComparison::compare(older, newer, threshold, 200);
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->totalDelta(), -100'000'000);
    EXPECT_EQ(listed(comparison->grew()), (Changes { { "New", 12'000'000 }, { "Exact", 10'000'000 } }));
    EXPECT_EQ(listed(comparison->shrank()), (Changes { { "Removed", -30'000'000 } }));
    EXPECT_EQ(comparison->older, older.summary);
    EXPECT_EQ(comparison->newer, newer.summary);
    const FolderChange removed = comparison->changes[0];
    EXPECT_EQ(removed.before, 30'000'000u);
    EXPECT_EQ(removed.after, 0u);

    // A limit of 0 empties the list, and with it grew and shrank, which select from the list. The
    // total change is unaffected, so it does not depend on the listed changes.
    const auto none = SnapshotComparison::compare(older, newer, threshold, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->changes.empty());
    EXPECT_TRUE(none->grew().empty());
    EXPECT_EQ(none->totalDelta(), -100'000'000);
    // The limit cuts after sorting, so the largest change is the one that stays.
    EXPECT_EQ(compared(older, newer, 1), (Changes { { "Removed", -30'000'000 } }));
}

TEST(SnapshotComparison, AFolderOneSubfolderExplainsIsLeftOut)
{
    using Changes = std::vector<std::pair<std::string, std::int64_t>>;
    struct Case {
        std::string name;
        std::vector<ScanSnapshot::Entry> newer;
        Changes expected;
    };
    // The newer lists below have no root row, so the root goes from 1,000,000,000 to absent. Even
    // so, no case expects it among the changes.
    const std::vector<ScanSnapshot::Entry> base { { "", 1'000'000'000, 1 }, { "A", 100'000'000, 1 },
        { "A/B", 100'000'000, 1 }, { "A/B/C", 100'000'000, 1 } };
    // A grows by 100,000,000 in every case. A/B at +90,000,000 is exactly 90% of that, so A is
    // dropped; one byte less and both stay. At -95,000,000 the child is large enough but moves the
    // other way, so it explains nothing. In the chain, A/B/C covers 90 of A/B's 95 million and 90
    // of A's 100 million, which leaves only the deepest folder.
    const std::vector<Case> cases {
        { "child explains 90%",
            { { "A", 200'000'000, 1 }, { "A/B", 190'000'000, 1 }, { "A/B/C", 100'000'000, 1 } },
            { { "A/B", 90'000'000 } } },
        { "child just short of 90%",
            { { "A", 200'000'000, 1 }, { "A/B", 189'999'999, 1 }, { "A/B/C", 100'000'000, 1 } },
            { { "A", 100'000'000 }, { "A/B", 89'999'999 } } },
        { "child goes the other way",
            { { "A", 200'000'000, 1 }, { "A/B", 5'000'000, 1 }, { "A/B/C", 100'000'000, 1 } },
            { { "A", 100'000'000 }, { "A/B", -95'000'000 } } },
        { "chain", { { "A", 200'000'000, 1 }, { "A/B", 195'000'000, 1 }, { "A/B/C", 190'000'000, 1 } },
            { { "A/B/C", 90'000'000 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(compared(snapshot(base), snapshot(c.newer)), c.expected) << c.name;
}

TEST(SnapshotComparison, SnapshotsOfDifferentFoldersAreRefused)
{
    // One root lies inside the other here, and that is still refused: the root paths have to be
    // the same. The message names the older root first, then the newer.
    const auto refused = SnapshotComparison::compare(snapshot({ { "", 1, 0 } }, "/home/me"),
        snapshot({ { "", 2, 0 } }, "/home/me/Documents"), threshold, 200);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::unsupported);
    EXPECT_EQ(refused.error().message(),
        "Snapshots of different folders can't be compared: \u201C/home/me\u201D and "
        "\u201C/home/me/Documents\u201D");
}

TEST(SnapshotComparison, NamesAndDepths)
{
    // The empty path stands for the scanned folder itself and has depth 0; otherwise the depth is
    // the number of path components, 2 for Library/Caches.
    EXPECT_EQ((FolderChange { "", 0, 0 }).name(), "Whole scan");
    EXPECT_EQ((FolderChange { "", 0, 0 }).depth(), 0);
    EXPECT_EQ((FolderChange { "Library/Caches", 0, 0 }).name(), "Caches");
    EXPECT_EQ((FolderChange { "Library/Caches", 0, 0 }).depth(), 2);
    // The whole disk goes by the root volume's name as the caller knows it; any other root by its folder.
    EXPECT_EQ(snapshot({}, "/").summary.rootName("Workstation"), "Workstation");
    // With no volume name to show, the whole disk falls back to a fixed word instead of an empty
    // title.
    EXPECT_EQ(snapshot({}, "/").summary.rootName(""), "Disk");
    EXPECT_EQ(snapshot({}, "/home/me").summary.rootName("Workstation"), "me");
}

TEST(ScanSnapshot, JSONForm)
{
    // The byte E9 on its own is not valid UTF-8, yet a file name may contain it, so the path has
    // to come back byte for byte. 4,294,967,295 is the largest file count that fits in 32 bits.
    ScanSnapshot s
        = snapshot({ { "", 3'000'000, 4 }, { std::string("caf\xE9", 4), 2'000'000, 4'294'967'295u } });
    // The largest 64-bit value would not survive a detour through a double or a signed integer, so
    // the round trip below shows that the total stays an unsigned integer.
    s.summary.totalAllocated = std::numeric_limits<std::uint64_t>::max();
    const JSON json = s;
    EXPECT_EQ(json["summary"]["id"], s.summary.id.uuidString());
    // A snapshot without a label has no such key at all, rather than a null.
    EXPECT_FALSE(json["summary"].contains("label"));
    EXPECT_EQ(json["entries"][0], (JSON { { "path", "" }, { "allocated", 3'000'000 }, { "files", 4 } }));
    EXPECT_EQ(decode<ScanSnapshot>(json), s);

    s.summary.label = "Before the holidays";
    EXPECT_EQ(JSON(s)["summary"]["label"], "Before the holidays");
    // One more than 32 bits can hold makes decoding fail; it must not wrap round to 0.
    JSON tooMany = json;
    tooMany["entries"][0]["files"] = 4'294'967'296u;
    EXPECT_FALSE(decode<ScanSnapshot>(tooMany));
    // A missing list is an error and not the same as an empty one.
    JSON noEntries = json;
    noEntries.erase("entries");
    EXPECT_FALSE(decode<ScanSnapshot>(noEntries));
}

std::vector<UUID> idsOf(const std::vector<SnapshotSummary>& summaries)
{
    std::vector<UUID> ids;
    for (const SnapshotSummary& summary : summaries)
        ids.push_back(summary.id);
    return ids;
}

// Members are initialized in the order they are declared, so home has to stay above directory,
// which is built from it. The folder itself is not created here; the first save does that.
class SnapshotStoreTest : public ::testing::Test {
protected:
    test::TemporaryHome home;
    std::string directory = home.dataDirectory() + "/Snapshots";
};

TEST_F(SnapshotStoreTest, SavesListsAndLoads)
{
    SnapshotStore store(directory);
    // Listing a store that was never written gives nothing and leaves no folder behind.
    EXPECT_TRUE(store.list().empty());
    EXPECT_FALSE(std::filesystem::exists(directory));

    ScanSnapshot early
        = snapshot({ { "", 5'000'000, 3 }, { "Music", 4'000'000, 2 } }, "/home/me", 1'600'000'000);
    early.summary.label = "early";
    const ScanSnapshot late = snapshot({ { "", 6'000'000, 3 } }, "/home/me", 1'700'000'000);
    const ScanSnapshot sameMoment = snapshot({ { "", 7'000'000, 3 } }, "/srv", 1'700'000'000);
    // The saves are deliberately out of date order. The listing puts the newest first, and of two
    // snapshots with the same date the one saved later comes first, so sameMoment precedes late.
    ASSERT_EQ(store.save(late), late.summary);
    ASSERT_TRUE(store.save(early));
    ASSERT_TRUE(store.save(sameMoment));
    const std::vector<UUID> newestFirst { sameMoment.summary.id, late.summary.id, early.summary.id };
    EXPECT_EQ(idsOf(store.list()), newestFirst);
    EXPECT_TRUE(std::filesystem::exists(directory + "/" + early.summary.id.uuidString() + ".json.lzfse"));

    EXPECT_EQ(store.load(early.summary.id), early);
    // An unknown id is reported as a missing file, with the system's own error number.
    const auto missing = store.load(UUID::random());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().systemErrno, ENOENT);
    // History runs the other way, oldest first, and holds only snapshots with exactly this root:
    // /srv is left out, and the parent folder /home has no history of its own.
    EXPECT_EQ(idsOf(store.history("/home/me")), (std::vector<UUID> { early.summary.id, late.summary.id }));
    EXPECT_TRUE(store.history("/home").empty());

    // The child process opens its own store and must see the same order and contents; 0 is its
    // exit status when both comparisons hold.
    EXPECT_EQ(test::inSecondProcess([&] {
        SnapshotStore other(directory);
        return idsOf(other.list()) == newestFirst && other.load(late.summary.id) == late;
    }),
        0);
}

TEST_F(SnapshotStoreTest, RelabelChangesOnlyTheIndex)
{
    SnapshotStore store(directory);
    ScanSnapshot s = snapshot({ { "", 5'000'000, 3 } });
    s.summary.label = "saved";
    ASSERT_TRUE(store.save(s));
    const std::string index = directory + "/index.json.lzfse";

    // Relabelling an unknown id succeeds but writes nothing, as the unchanged inode and
    // modification time show.
    const auto written = test::writeStamp(index);
    ASSERT_TRUE(store.relabel(UUID::random(), "nobody"));
    EXPECT_EQ(test::writeStamp(index), written);

    // Only the index row gets the new label. The snapshot file keeps the one it was saved with, so
    // list and load give different labels from here on.
    ASSERT_TRUE(store.relabel(s.summary.id, "renamed"));
    EXPECT_EQ(SnapshotStore(directory).list().at(0).label, "renamed");
    EXPECT_EQ(store.load(s.summary.id)->summary.label, "saved");
    // Clearing the label removes the key from the row. The index is a plain array of summaries,
    // hence at(0).
    ASSERT_TRUE(store.relabel(s.summary.id, std::nullopt));
    EXPECT_FALSE(CompressedJSON::readJSON(index)->at(0).contains("label"));
}

TEST_F(SnapshotStoreTest, DiscardRemovesEveryRowAndTrashesTheFile)
{
    SnapshotStore store(directory);
    const ScanSnapshot s = snapshot({ { "", 5'000'000, 3 } });
    const ScanSnapshot kept = snapshot({ { "", 6'000'000, 3 } });
    ASSERT_TRUE(store.save(s));
    ASSERT_TRUE(store.save(kept));
    // A second row with the same id, as an edited index might have.
    auto rows = CompressedJSON::readJSON(directory + "/index.json.lzfse");
    ASSERT_TRUE(rows);
    // Both snapshots have the same date, so kept, which was saved later, is row 0 and s is row 1.
    // The copy gives s two rows, and discard has to remove both.
    rows->push_back((*rows)[1]);
    ASSERT_TRUE(CompressedJSON::writeJSON(*rows, directory + "/index.json.lzfse"));

    SnapshotStore reopened(directory);
    ASSERT_EQ(reopened.list().size(), 3u);
    ASSERT_TRUE(reopened.discard(s.summary.id));
    EXPECT_EQ(idsOf(reopened.list()), std::vector<UUID> { kept.summary.id });
    // The discarded file moves to the trash under its own name, still readable as the same
    // snapshot, with an info file beside it.
    const std::string name = s.summary.id.uuidString() + ".json.lzfse";
    EXPECT_FALSE(std::filesystem::exists(directory + "/" + name));
    const std::string trash = home.home() + "/.local/share/Trash";
    EXPECT_EQ(CompressedJSON::read<ScanSnapshot>(trash + "/files/" + name), s);
    EXPECT_TRUE(std::filesystem::exists(trash + "/info/" + name + ".trashinfo"));

    // An id without a row still rewrites the index; a missing file is no error.
    const auto written = test::writeStamp(directory + "/index.json.lzfse");
    ASSERT_TRUE(reopened.discard(UUID::random()));
    EXPECT_NE(test::writeStamp(directory + "/index.json.lzfse"), written);
    EXPECT_EQ(idsOf(SnapshotStore(directory).list()), std::vector<UUID> { kept.summary.id });
}

// A damaged index is made again from the snapshot files beside it, each of which holds its own summary:
// every snapshot whose file can be read is listed again, with the label it was saved with; the files that
// cannot be read are counted; the index as it was is kept aside at once, and the next store finds a whole
// index and nothing to tell.
TEST_F(SnapshotStoreTest, ADamagedIndexIsMadeAgainFromTheSnapshotFiles)
{
    const ScanSnapshot older = snapshot({ { "", 5'000'000, 3 } }, "/home/me", 1'700'000'000);
    ScanSnapshot newer = snapshot({ { "", 6'000'000, 3 } }, "/home/me", 1'700'100'000);
    newer.summary.label = "before the move";
    const ScanSnapshot lost = snapshot({ { "", 7'000'000, 3 } }, "/home/me", 1'700'200'000);
    {
        SnapshotStore store(directory);
        for (const ScanSnapshot& saved : { older, newer, lost })
            ASSERT_TRUE(store.save(saved));
        // This label exists only in the index, so it is lost with it: the rebuilt row for older is
        // expected without a label.
        ASSERT_TRUE(store.relabel(older.summary.id, "relabelled later"));
    }
    test::writeFile(directory + "/index.json.lzfse", "not an index");
    // The file decompresses and parses as JSON, but its summary is not a summary. It keeps a valid
    // snapshot name, so it counts as the one unreadable file.
    test::writeFile(directory + "/" + lost.summary.id.uuidString() + ".json.lzfse",
        *CompressedJSON::encodeJSON(JSON { { "summary", "cut" } }));
    // A name that is not an id is passed over: it adds to neither the found nor the unreadable
    // count.
    test::writeFile(directory + "/notes.json.lzfse", "not a snapshot's name");

    SnapshotStore store(directory, FreedesktopTrash::forCurrentUser(), [] { return Date { 1'700'000'000 }; });
    const std::vector<SnapshotSummary> found { newer.summary, older.summary };
    EXPECT_EQ(store.list(), found);
    const std::optional<SnapshotStore::RebuiltIndex> rebuilt = store.rebuiltIndex();
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->found, 2u);
    EXPECT_EQ(rebuilt->unreadable, 1u);
    ASSERT_TRUE(rebuilt->setAside);
    EXPECT_TRUE(rebuilt->setAside->path.starts_with(directory + "/index.json.lzfse.damaged-"));
    // The damaged bytes are kept unchanged under the new name, so nothing that was in the index is
    // destroyed by the rebuild.
    EXPECT_EQ(test::readFile(rebuilt->setAside->path), "not an index");
    EXPECT_EQ(store.load(older.summary.id), older);

    SnapshotStore next(directory);
    EXPECT_EQ(next.list(), found);
    EXPECT_EQ(next.rebuiltIndex(), std::nullopt);
    // The repaired index has to accept new rows as well: a third store sees the fresh snapshot
    // ahead of the two recovered ones.
    const ScanSnapshot fresh = snapshot({ { "", 8'000'000, 3 } }, "/home/me", 1'700'300'000);
    ASSERT_TRUE(next.save(fresh));
    EXPECT_EQ(idsOf(SnapshotStore(directory).list()),
        (std::vector<UUID> { fresh.summary.id, newer.summary.id, older.summary.id }));
}

// A change made before the first list finds the damaged index made again first, so it adds to the rows
// found instead of taking their place.
TEST_F(SnapshotStoreTest, ASaveOnADamagedIndexKeepsTheSnapshotsFound)
{
    const ScanSnapshot old = snapshot({ { "", 5'000'000, 3 } });
    ASSERT_TRUE(SnapshotStore(directory).save(old));
    test::writeFile(directory + "/index.json.lzfse", "not an index");

    // No list call comes before the save here. If save took the unreadable index for an empty one,
    // only fresh would be listed afterwards.
    SnapshotStore store(directory);
    const ScanSnapshot fresh = snapshot({ { "", 6'000'000, 3 } }, "/home/me", 1'700'000'100);
    ASSERT_TRUE(store.save(fresh));
    EXPECT_EQ(
        idsOf(SnapshotStore(directory).list()), (std::vector<UUID> { fresh.summary.id, old.summary.id }));
    ASSERT_TRUE(store.rebuiltIndex());
    // Only old is counted as found; fresh, whose save set off the rebuild, is not part of it.
    EXPECT_EQ(store.rebuiltIndex()->found, 1u);
}

} // namespace
} // namespace spacehound
