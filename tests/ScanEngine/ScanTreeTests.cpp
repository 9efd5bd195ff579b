/*
 * Checks the scan's data structures on small inputs whose answers can be worked out by hand: the
 * child index, the batch that examines directory entries, the frozen tree with its lookups and
 * walks, and the time conversion. Where a test builds a tree, its nodes are numbered in the order
 * listed, from 1, with the root as 0, and the results are given as those numbers. The batch test
 * reads a real temporary folder and has to list, examine and settle in that order before entries
 * are read by position.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>

#include <climits>

#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/TreeStorage.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using test::makeTree;

const NodeFlags folder = NodeFlags::directory;
const NodeFlags file;

TEST(ScanTree, ChildIndexListsLargestFirstThenLowerNumber)
{
    // There is one more start than there are nodes, so even a lone root has two. The children of
    // node n lie in childList from childStart[n] up to, but not including, childStart[n + 1].
    const auto alone
        = ScanTree::buildChildIndex(std::vector<std::int32_t> { -1 }, std::vector<std::uint64_t> { 0 });
    EXPECT_EQ(alone.childStart, (std::vector<std::int32_t> { 0, 0 }));
    EXPECT_TRUE(alone.childList.empty());

    // The root's children 1, 2 and 3 have sizes 5, 7 and 5 and come out as 2, 1, 3, the tie going
    // to the lower number. Node 1 owns positions 3 and 4, where 5 (size 2) precedes 4 (size 1).
    // The starts stay at 5 from node 2 on, as no later node has children.
    const auto index = ScanTree::buildChildIndex(
        std::vector<std::int32_t> { -1, 0, 0, 0, 1, 1 }, std::vector<std::uint64_t> { 0, 5, 7, 5, 1, 2 });
    EXPECT_EQ(index.childStart, (std::vector<std::int32_t> { 0, 3, 5, 5, 5, 5, 5 }));
    EXPECT_EQ(index.childList, (std::vector<std::int32_t> { 2, 1, 3, 5, 4 }));
}

TEST(EntryBatch, SettlingDropsEntriesThatVanishedAndKeepsTheListingOrder)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "one", "1");
    test::makeFolder(folder / "two");
    test::writeFile(folder / "three", "333");
    const UniqueFd directory(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(directory);
    EntryBatch batch;
    // Listed, then gone before they are examined.
    for (const char* name : { "gone", "one", "two", "vanished", "three", "lost" })
        batch.list(name, DT_REG);
    // Two ranges as two workers would examine them, each adding to its own list of names.
    WorkerNameTableBuilder builder(2);
    // The ranges are half open: slots 0 to 2 hold gone, one and two, slots 3 to 5 hold vanished,
    // three and lost. Both contain missing entries, so settle has gaps to close in each.
    batch.examine(directory.get(), 0, 3, builder, 0);
    batch.examine(directory.get(), 3, batch.listedCount(), builder, 1);
    batch.settle();
    ASSERT_EQ(batch.size(), 3u);
    const std::vector<std::string_view> names { batch.name(0), batch.name(1), batch.name(2) };
    EXPECT_EQ(names, (std::vector<std::string_view> { "one", "two", "three" }));
    std::vector<std::int32_t> ids = batch.nameIDs;
    const NameTable table = std::move(builder).freeze(ids, 1);
    EXPECT_EQ(table.count(), 3u) << "names that vanished are not kept";
    for (std::size_t entry = 0; entry < batch.size(); ++entry)
        EXPECT_EQ(table.view(ids[entry]), batch.name(entry));
    EXPECT_EQ(batch.infos[0].logicalSize, 1u);
    // All names were listed as DT_REG, this folder too, so its kind has to come from examining the
    // entry and not from the listing.
    EXPECT_EQ(batch.infos[1].kind, EntryKind::directory);
    EXPECT_EQ(batch.infos[2].logicalSize, 3u);
    EXPECT_EQ(batch.ownFlags[1], NodeFlags::directory.rawValue);
    EXPECT_EQ(batch.nameHashes[2], fnv1a("three"));
    EXPECT_EQ(batch.fileCount, 2);
    EXPECT_EQ(batch.modified.size(), 3u);
}

TEST(ScanTree, NamesPathsAndURLs)
{
    VolumeInfo volume;
    volume.name = "Data";
    const auto onStartupDisk
        = makeTree("/", { { 0, "etc", 0, folder }, { 1, "a b%\xff", 10, file } }, volume);
    EXPECT_EQ(onStartupDisk->name(0), "Data");
    EXPECT_EQ(onStartupDisk->path(1), "/etc");
    EXPECT_EQ(onStartupDisk->path(2), "/etc/a b%\xff");
    // Folders end in a slash and files do not. Escaping works on single bytes, so even 0xFF, which
    // is not valid UTF-8, survives in the URL as %FF.
    EXPECT_EQ(onStartupDisk->url(0), "file:///");
    EXPECT_EQ(onStartupDisk->url(1), "file:///etc/");
    EXPECT_EQ(onStartupDisk->url(2), "file:///etc/a%20b%25%FF");
    EXPECT_EQ(makeTree("/", {})->name(0), "Disk") << "no volume record";

    const auto tree = makeTree("/home/me", { { 0, "file", 10, file }, { 0, "empty", 0, folder } });
    EXPECT_EQ(tree->name(0), "me");
    EXPECT_EQ(tree->name(1), "file");
    EXPECT_EQ(tree->path(0), "/home/me");
    EXPECT_EQ(tree->path(1), "/home/me/file");
    EXPECT_EQ(tree->fileCount(1), 1);
    EXPECT_EQ(tree->fileCount(2), 0);
    EXPECT_EQ(tree->parent(0), std::nullopt);
    EXPECT_EQ(tree->parent(2), 0);
    // 3 nodes, names "/home/me", "file", "empty".
    EXPECT_EQ(tree->memoryFootprint(), 50 * 3 + 17 + 6 * 3);
}

TEST(ScanTree, NodeAtPathComparesBytes)
{
    const auto tree = makeTree(
        "/a/b", { { 0, "dir", 0, folder }, { 1, "file", 1, file }, { 0, "Caf\xc3\xa9", 1, file } });
    // Doubled and trailing slashes are skipped, but the parts between them must equal the stored
    // names byte for byte. "/a/bc" starts with the root's characters, so a bare prefix test would
    // wrongly place it inside the root.
    const struct {
        std::string path;
        std::optional<std::int32_t> node;
    } cases[] = {
        { "/a/b", 0 },
        { "/a/b/", 0 },
        { "/a/b/dir", 1 },
        { "/a/b//dir/file/", 2 },
        { "/a/b/Caf\xc3\xa9", 3 },
        { "/a/b/Cafe\xcc\x81", std::nullopt }, // the same letter decomposed is another name
        { "/a/b/DIR", std::nullopt },
        { "/a/bc", std::nullopt },
        { "/a", std::nullopt },
        { "/a/b/dir/missing", std::nullopt },
    };
    for (const auto& example : cases)
        EXPECT_EQ(tree->node(example.path), example.node) << example.path;
    // The name "file" exists, but only below node 1. Asked for under the root it gives the same
    // empty answer as "never", which no node carries.
    EXPECT_EQ(tree->child("file", 1), 2);
    EXPECT_EQ(tree->child("file", 0), std::nullopt);
    EXPECT_EQ(tree->child("never", 0), std::nullopt);
}

// root ─ 1 big/ (folder 30) ─ 4 b1 (20), 5 b2 (10)
//      ─ 2 small (file 5)
//      ─ 3 same (file 5)
//      ─ 6 skipped/ (excluded)
TEST(ScanTree, WalksVisitSmallestSiblingFirstDepthFirst)
{
    const auto tree = makeTree("/r",
        { { 0, "big", 30, folder }, { 0, "small", 5, file }, { 0, "same", 5, file }, { 1, "b1", 20, file },
            { 1, "b2", 10, file }, { 0, "skipped", 0, folder | NodeFlags::excluded } });
    // Children are visited in the reverse of their stored order. The root's are stored as 1 (30),
    // 2 (5), 3 (5), 6 (0) and visited as 6, 3, 2, 1; node 1 is then followed by its own children 5
    // (10) and 4 (20).
    std::vector<std::int32_t> visited;
    tree->walk(0, [&](std::int32_t node) {
        visited.push_back(node);
        return true;
    });
    // Equal sizes: the larger node number first.
    EXPECT_EQ(visited, (std::vector<std::int32_t> { 0, 6, 3, 2, 1, 5, 4 }));

    visited.clear();
    tree->walk(0, [&](std::int32_t node) {
        visited.push_back(node);
        return false;
    });
    EXPECT_EQ(visited, std::vector<std::int32_t> { 0 });

    std::vector<std::int32_t> files;
    tree->forEachFile(0, [&](std::int32_t node) { files.push_back(node); });
    EXPECT_EQ(files, (std::vector<std::int32_t> { 3, 2, 5, 4 }));
    files.clear();
    tree->forEachFile(2, [&](std::int32_t node) { files.push_back(node); });
    EXPECT_EQ(files, std::vector<std::int32_t> { 2 });
    files.clear();
    tree->forEachFile(6, [&](std::int32_t node) { files.push_back(node); });
    EXPECT_TRUE(files.empty());

    // After 4 (20) and 5 (10) one place is left for nodes 2 and 3, both of size 5. It goes to 3,
    // which the walk reaches first, not to the lower number as in the child index.
    EXPECT_EQ(tree->largestFiles(0, 3), (std::vector<std::int32_t> { 4, 5, 3 }))
        << "of equal sizes the first met";
    EXPECT_TRUE(tree->largestFiles(0, 0).empty());

    EXPECT_EQ(tree->ancestry(0), std::vector<std::int32_t> { 0 });
    EXPECT_EQ(tree->ancestry(5), (std::vector<std::int32_t> { 0, 1, 5 }));
    EXPECT_EQ(tree->depth(0), 0);
    EXPECT_EQ(tree->depth(1), 1);
    EXPECT_EQ(tree->depth(5), 2);
    EXPECT_TRUE(tree->isAncestor(5, 5));
    EXPECT_TRUE(tree->isAncestor(0, 5));
    EXPECT_TRUE(tree->isAncestor(1, 4));
    EXPECT_FALSE(tree->isAncestor(2, 4));
    EXPECT_FALSE(tree->isAncestor(0, -1));
}

TEST(ScanTree, DetailsCountWhatASubtreeHolds)
{
    // "packed" takes 100 bytes for 250 of content and saves 150. "packed-no-gain" takes more than
    // its 80, so it adds 0 to the savings, where an unsigned 80 - 100 would wrap, yet it still
    // counts as compressed.
    const auto tree = makeTree("/r",
        {
            { 0, "packed", 100, NodeFlags::compressed, 250 },
            { 0, "packed-no-gain", 100, NodeFlags::compressed, 80 },
            { 0, "clone", 40, NodeFlags::clone },
            { 0, "again", 0, NodeFlags::hardlinkDuplicate },
            { 0, "locked", 0, folder | NodeFlags::unreadable },
            { 0, "mount", 0, folder | NodeFlags::otherVolume },
            { 0, "skipped", 0, folder | NodeFlags::excluded },
        });
    const ScanTree::SubtreeDetails expected { 150, 2, 1, 40, 1, 1, 1 };
    EXPECT_EQ(tree->details(0), expected);
    EXPECT_EQ(tree->details(2), (ScanTree::SubtreeDetails { 0, 1, 0, 0, 0, 0, 0 }));
}

TEST(ScanTree, TimesConvertToSecondsSince2001)
{
    const std::int64_t second = 1'000'000'000;
    // The 2001 offset has to come off before the division: one nanosecond before 2001 is then -1
    // and truncates to 0, while dividing first would give 978,307,199 - 978,307,200 = -1. Results
    // beyond 32 bits clamp, as 9,000,000,000 s does, being 8,021,692,800 s after 2001. For
    // INT64_MIN even taking off the offset would overflow 64 bits.
    const struct {
        std::int64_t nanoseconds;
        std::int32_t seconds;
    } cases[] = {
        { 978'307'200 * second, 0 },
        { 978'307'200 * second + second - 1, 0 },
        { 978'307'200 * second - 1, 0 }, // truncated toward zero
        { 978'307'199 * second, -1 },
        { 0, -978'307'200 },
        { -1, -978'307'200 },
        { -2'000'000'000 * second, INT32_MIN },
        { INT64_MIN, INT32_MIN },
        { 9'000'000'000 * second, INT32_MAX },
        { INT64_MAX, INT32_MAX },
    };
    for (const auto& example : cases)
        EXPECT_EQ(treeSeconds(example.nanoseconds), example.seconds) << example.nanoseconds;
}

} // namespace
} // namespace spacehound
