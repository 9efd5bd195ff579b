/*
 * Checks the values that duplicate records compute about themselves: the bytes a group can free,
 * whether a path lies in a build folder, the text form of each progress stage, and what counts as
 * the same file. Two helpers build the records in memory, so no test touches the disk. Expected
 * totals follow from the allocated sizes passed in and from a logical size fixed at 10 bytes per
 * copy.
 */
#include <gtest/gtest.h>

#include "Duplicates/DuplicateGroup.hpp"
#include "Duplicates/DuplicateOptions.hpp"
#include "Duplicates/DuplicateProgress.hpp"

namespace spacehound {
namespace {

DuplicateFile copyAt(std::string path, std::uint64_t allocatedSize = 0, double modified = 0)
{
    return { .path = std::move(path),
        .size = 10,
        .allocatedSize = allocatedSize,
        .modified = Date { modified },
        .created = {} };
}

// Paths are numbered by position, "/f0", "/f1" and so on, so a test can tell which copy it changes
// by index.
DuplicateGroup groupOfAllocatedSizes(std::initializer_list<std::uint64_t> sizes)
{
    DuplicateGroup group { .hash = std::string(64, 'a'), .size = 10, .files = {} };
    int index = 0;
    for (const std::uint64_t size : sizes)
        group.files.push_back(copyAt("/f" + std::to_string(index++), size));
    return group;
}

TEST(DuplicateRecords, reclaimableBytesCountsAllButTheLargestCopy)
{
    // An empty group and a lone copy free nothing. For 8192, 4096 and 8192 the sum is 20480; one
    // 8192 stays, leaving 12288. With 0 and 4096 the larger stays, so 0 is left.
    EXPECT_EQ(groupOfAllocatedSizes({}).reclaimableBytes(), 0u);
    EXPECT_EQ(groupOfAllocatedSizes({ 8192 }).reclaimableBytes(), 0u);
    EXPECT_EQ(groupOfAllocatedSizes({ 4096, 4096 }).reclaimableBytes(), 4096u);
    EXPECT_EQ(groupOfAllocatedSizes({ 0, 4096 }).reclaimableBytes(), 0u);
    EXPECT_EQ(groupOfAllocatedSizes({ 8192, 4096, 8192 }).reclaimableBytes(), 12288u);
}

// A copy with a name outside its group frees nothing when moved: it counts nothing, and it is the copy
// that stays. Names found with a copy make it whole again.
TEST(DuplicateRecords, reclaimableBytesCountOnlyWhatMovingFrees)
{
    DuplicateGroup group = groupOfAllocatedSizes({ 8192, 4096, 8192 });
    // Two links but only one known name: this copy stays, and the other two free 4096 + 8192 =
    // 12288 allocated bytes, or 2 x 10 logical bytes.
    group.files[0].onDisk.linkCount = 2;
    EXPECT_EQ(group.files[0].freedBytes(), 0u);
    EXPECT_EQ(group.reclaimableBytes(), 12288u);
    EXPECT_EQ(group.reclaimableLogicalBytes(), 20u);
    // Now two copies free nothing. One of them stays and the other adds 0, so only the third
    // copy's 8192 counts.
    group.files[1].onDisk.linkCount = 3;
    EXPECT_EQ(group.reclaimableBytes(), 8192u);
    // The path plus two other names equals the link count of 3, so this copy frees its 4096 again.
    group.files[1].otherNames = { "/f1-a", "/f1-b" };
    EXPECT_EQ(group.files[1].freedBytes(), 4096u);
    EXPECT_EQ(group.reclaimableBytes(), 12288u);
    EXPECT_EQ(group.files[1].names(), (std::vector<std::string> { "/f1", "/f1-a", "/f1-b" }));
    group.files[0].onDisk.linkCount = 1;
    EXPECT_EQ(group.reclaimableBytes(), 12288u);
    EXPECT_EQ(group.reclaimableLogicalBytes(), 20u);
}

TEST(DuplicateRecords, buildFolderIsJudgedByTheFoldersOnlyAndCaseSensitively)
{
    // The last component is the file itself, so "/Users/a/build" does not count. Folder names must
    // match whole, which rules out "builds".
    const std::vector<std::pair<std::string, bool>> cases {
        { "/Users/a/proj/build/out.o", true },
        { "/Users/a/.gradle/caches/x.jar", true },
        { "/Users/a/Library/Developer/Xcode/DerivedData/App/x", true },
        { "/Users/a/site/.next/server/page.js", true },
        { "/Users/a/pkg/.build/debug/x", true },
        { "/Users/a/proj/Build/out.o", false },
        { "/Users/a/build", false },
        { "/build", false },
        { "/Users/a/builds/x", false },
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(copyAt(path).isInBuildFolder(), expected) << path;
    EXPECT_EQ(copyAt("/Users/a/x.txt").folder(), "/Users/a");
}

TEST(DuplicateRecords, stagesConvertToAndFromTheirExactTexts)
{
    using Stage = DuplicateProgress::Stage;
    for (const Stage stage :
        { Stage::collecting, Stage::grouping, Stage::sampling, Stage::hashing, Stage::done })
        EXPECT_EQ(duplicateStageFromRaw(rawValue(stage)), stage);
    EXPECT_EQ(rawValue(Stage::sampling), "Comparing first and last 64 KB");
    EXPECT_EQ(duplicateStageFromRaw("Done"), Stage::done);
    // The text must match exactly: neither a different case nor a trailing space is forgiven.
    EXPECT_EQ(duplicateStageFromRaw("done"), std::nullopt);
    EXPECT_EQ(duplicateStageFromRaw("Done "), std::nullopt);
}

TEST(DuplicateRecords, identityIsThePathWhileEqualityTakesEveryField)
{
    const DuplicateFile older = copyAt("/a/x", 4096, 1);
    DuplicateFile newer = older;
    newer.modified = Date { 2 };
    EXPECT_NE(older, newer);
    EXPECT_EQ(older.id(), newer.id());

    const DuplicateOptions defaults;
    EXPECT_EQ(defaults.minimumSize, 524288u);
    EXPECT_FALSE(defaults.includeHidden);
    EXPECT_FALSE(defaults.includeLibrary);
}

} // namespace
} // namespace spacehound
