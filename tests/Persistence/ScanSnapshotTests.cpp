/*
 * Checks how a finished scan tree is reduced to a snapshot: a summary of the whole scan plus one
 * row per folder whose allocated size reaches a given minimum. Synthetic trees are built in memory
 * and passed to ScanSnapshot::make, and the resulting rows are compared by path and size. The last
 * test also writes a large snapshot through SnapshotStore into a temporary home and reads it back
 * with a second store.
 */
#include <gtest/gtest.h>

#include "Persistence/ScanSnapshot.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

// Scan trees as a scan of this date would hand them over.
test::SyntheticTree treeAt(std::string rootPath)
{
    return test::SyntheticTree(std::move(rootPath), Date { 1'700'000'000.25 });
}

constexpr std::uint64_t megabyte = 1'000'000;

std::vector<std::pair<std::string, std::uint64_t>> pathsAndSizes(const ScanSnapshot& snapshot)
{
    std::vector<std::pair<std::string, std::uint64_t>> result;
    for (const auto& entry : snapshot.entries)
        result.emplace_back(entry.path, entry.allocated);
    return result;
}

TEST(ScanSnapshot, RecordsFoldersAtOrAboveTheSizeInWalkOrder)
{
    // Documents adds up to 5 MB + 1 MB + (1 MB - 1 byte), and the root to that plus 2 MB and 50
    // MB, hence 59 MB - 1. Tiny misses the minimum by one byte and gets no row.
    const auto tree = treeAt("/home/me")
                          .file("Documents/thesis.pdf", 5 * megabyte)
                          .file("Documents/Drafts/old.txt", megabyte) // exactly the minimum
                          .file("Documents/Tiny/note.txt", megabyte - 1)
                          .file("Music/song.flac", 2 * megabyte)
                          .file("huge.iso", 50 * megabyte) // files are never recorded
                          .build();

    const ScanSnapshot snapshot = ScanSnapshot::make(*tree, megabyte, "label");
    // The smallest qualifying subfolder's subtree comes first.
    EXPECT_EQ(pathsAndSizes(snapshot),
        (std::vector<std::pair<std::string, std::uint64_t>> { { "", 59 * megabyte - 1 },
            { "Music", 2 * megabyte }, { "Documents", 7 * megabyte - 1 },
            { "Documents/Drafts", megabyte } }));
    // Tiny's note is the third file: a folder too small for its own row still counts in its
    // parent's size and file count.
    EXPECT_EQ(snapshot.entries[2].files, 3u);
    EXPECT_EQ(snapshot.summary.rootPath, "/home/me");
    EXPECT_EQ(snapshot.summary.date, Date { 1'700'000'000.25 });
    EXPECT_EQ(snapshot.summary.totalAllocated, 59 * megabyte - 1);
    EXPECT_EQ(snapshot.summary.fileCount, 5);
    EXPECT_EQ(snapshot.summary.folderCount, 4);
    EXPECT_EQ(snapshot.summary.label, "label");
    EXPECT_NE(ScanSnapshot::make(*tree, megabyte, std::nullopt).summary.id, snapshot.summary.id);

    // With a minimum above the whole tree not even the root gets a row, but the summary keeps the
    // full total, so the total can't be taken from the rows.
    const ScanSnapshot empty = ScanSnapshot::make(*tree, 100 * megabyte, std::nullopt);
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_EQ(empty.summary.totalAllocated, 59 * megabyte - 1);
}

TEST(ScanSnapshot, PathsUnderTheStartupDiskDropOnlyTheSlash)
{
    const auto tree = treeAt("/").file("home/me/data", 3 * megabyte).build();
    EXPECT_EQ(pathsAndSizes(ScanSnapshot::make(*tree, megabyte, std::nullopt)),
        (std::vector<std::pair<std::string, std::uint64_t>> {
            { "", 3 * megabyte }, { "home", 3 * megabyte }, { "home/me", 3 * megabyte } }));
}

// A million-entry tree (11,001 folders of at least 1 MB among them) saves and loads whole.
TEST(ScanSnapshot, AMillionEntryTreeSavesAndLoads)
{
    // Each module holds 99 * 20,000 + (0 + 1 + ... + 98) = 1,984,851 bytes, enough for a row. The
    // nodes are 1 root, 1,000 projects, 10,000 modules and 990,000 files.
    test::SyntheticTree synthetic = treeAt("/home/me");
    for (int a = 0; a < 1'000; ++a) {
        const std::int32_t top = synthetic.folderIn(0, "project " + std::to_string(a));
        for (int b = 0; b < 10; ++b) {
            const std::int32_t inner = synthetic.folderIn(top, "module-" + std::to_string(b));
            for (int f = 0; f < 99; ++f)
                synthetic.fileIn(
                    inner, "file" + std::to_string(f) + ".o", 20'000 + static_cast<std::uint64_t>(f));
        }
    }
    const auto tree = std::move(synthetic).build();
    ASSERT_EQ(tree->nodeCount(), 1'001'001);
    const ScanSnapshot snapshot = ScanSnapshot::make(*tree, megabyte, std::nullopt);
    ASSERT_EQ(snapshot.entries.size(), 11'001u);

    test::TemporaryHome home;
    SnapshotStore store(home.dataDirectory() + "/Snapshots");
    ASSERT_TRUE(store.save(snapshot));
    EXPECT_EQ(SnapshotStore(home.dataDirectory() + "/Snapshots").load(snapshot.summary.id), snapshot);
}

} // namespace
} // namespace spacehound
