/*
 * Pins down three things about a folder's or file's measurements: their JSON form, when two of
 * them count as the same untouched item, and how much space removing a list of items frees. The
 * ItemStats tests start from sample() and change one or two fields at a time, so a failure points
 * at the rule for that field. The FreedSpace test builds its own small files and checks both the
 * share given to each item and the sum of those shares.
 */
#include <gtest/gtest.h>

#include "SpacehoundCore/FreedSpace.hpp"
#include "SpacehoundCore/ItemStats.hpp"

namespace spacehound {
namespace {

ItemStats sample()
{
    // The values are positional, so reordering the members of ItemStats would move them without a
    // word from the compiler where the types agree. The exact JSON text in the next test shows
    // which value belongs to which key.
    return ItemStats { true, 8192, 5000, 3, 1, 1'700'000'000'000'000'000, 1'700'000'100'000'000'000,
        std::nullopt, std::nullopt };
}

TEST(ItemStats, JsonRoundTripWithExactKeys)
{
    ItemStats stats = sample();
    JSON json = stats;
    // Comparing the whole text also proves that absent optional values leave no key behind:
    // neither "addedNS" nor "links" appears, not even as null.
    EXPECT_EQ(json.dump(),
        R"({"allocatedSize":8192,"directoryCount":1,"fileCount":3,"isDirectory":true,"logicalSize":5000,)"
        R"("modifiedNS":1700000000000000000,"newestModifiedNS":1700000100000000000})");
    EXPECT_EQ(decode<ItemStats>(json), stats);

    stats.addedNS = 42;
    json = stats;
    EXPECT_EQ(json["addedNS"], 42);
    EXPECT_EQ(decode<ItemStats>(json), stats);

    // The largest unsigned 64-bit value fits neither a signed 64-bit integer nor a double exactly,
    // so a reader that went through either would return another number.
    stats.allocatedSize = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(decode<ItemStats>(JSON(stats)), stats);

    stats.links = ItemStats::Links { .device = 2049, .inode = 77, .count = 3 };
    json = stats;
    EXPECT_EQ(json["links"], JSON::parse(R"({"device":2049,"inode":77,"count":3})"));
    EXPECT_EQ(decode<ItemStats>(json), stats);
    // Links are all or nothing: a "links" object without its count fails the whole decode instead
    // of being read as no links.
    json["links"].erase("count");
    EXPECT_FALSE(decode<ItemStats>(json));
}

TEST(ItemStats, ReadingRules)
{
    // A null optional reads as absent, and an unknown key is skipped, so both leave the result
    // equal to the plain sample.
    JSON json = sample();
    json["addedNS"] = nullptr;
    json["somethingNew"] = "ignored";
    EXPECT_EQ(decode<ItemStats>(json), sample());

    JSON missing = sample();
    missing.erase("fileCount");
    const auto failed = decode<ItemStats>(missing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().detail, "missing key \"fileCount\"");

    JSON wrongType = sample();
    wrongType["allocatedSize"] = "8192";
    EXPECT_FALSE(decode<ItemStats>(wrongType));
    // A negative size has to be refused, because converting -1 to an unsigned 64-bit integer would
    // give the largest size there is.
    wrongType["allocatedSize"] = -1;
    EXPECT_FALSE(decode<ItemStats>(wrongType));
}

TEST(ItemStats, UnchangedIgnoresOnlyTheAddedDateAndTheNamesElsewhere)
{
    ItemStats a = sample();
    ItemStats b = sample();
    b.addedNS = 7;
    b.links = ItemStats::Links { .device = 1, .inode = 2, .count = 2 };
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.isUnchanged(b));
    // Equality and the hash see more than isUnchanged does, so a hash lookup can't stand in for
    // the isUnchanged comparison.
    EXPECT_NE(std::hash<ItemStats> {}(a), std::hash<ItemStats> {}(b));
    // One nanosecond on the newest date inside is enough to count as a change.
    b.newestModifiedNS += 1;
    EXPECT_FALSE(a.isUnchanged(b));
    // The later of the sample's two dates wins: 1'700'000'100'000'000'000 ns is 1'700'000'100 s,
    // while modifiedNS lies 100 s earlier.
    EXPECT_DOUBLE_EQ(sample().lastActivity().secondsSince1970, 1'700'000'100.0);
}

// A file with several names frees its space once, when every name goes; a name whose file keeps another
// name elsewhere frees nothing.
TEST(FreedSpace, NamesOfOneFileCountOnceAndOnlyWhenEveryNameGoes)
{
    using enum FreedSpace::Share;
    const auto file = [](std::uint64_t bytes, std::optional<ItemStats::Links> links = std::nullopt) {
        ItemStats stats;
        stats.allocatedSize = bytes;
        stats.fileCount = 1;
        stats.links = links;
        return stats;
    };
    // A file is identified by device and inode together: twoNames and sameInodeOtherDisk share
    // inode 10 but differ in device, so they must not be counted as two names of one file.
    const ItemStats::Links twoNames { .device = 5, .inode = 10, .count = 2 };
    const ItemStats::Links threeNames { .device = 5, .inode = 11, .count = 3 };
    const ItemStats::Links sameInodeOtherDisk { .device = 6, .inode = 10, .count = 2 };
    const struct {
        const char* what;
        std::vector<ItemStats> items;
        std::vector<FreedSpace::ItemShare> expected;
    } cases[] = {
        { "plain items", { file(4096), file(0), file(8192) },
            { { 4096, whole }, { 0, whole }, { 8192, whole } } },
        { "every name", { file(4096, twoNames), file(100), file(4096, twoNames) },
            { { 4096, whole }, { 100, whole }, { 0, countedAtAnotherName } } },
        { "one name of two", { file(4096, twoNames), file(100) },
            { { 0, anotherNameStays }, { 100, whole } } },
        { "two names of three", { file(8192, threeNames), file(8192, threeNames) },
            { { 0, anotherNameStays }, { 0, anotherNameStays } } },
        { "one inode number on two disks", { file(4096, twoNames), file(4096, sameInodeOtherDisk) },
            { { 0, anotherNameStays }, { 0, anotherNameStays } } },
    };
    // Shares come back in the order of the items. For "every name" the first name carries all 4096
    // bytes, the plain file its 100 and the second name 0, so the total is 4196 and not 8292.
    for (const auto& c : cases) {
        EXPECT_EQ(FreedSpace::shares(c.items), c.expected) << c.what;
        std::uint64_t total = 0;
        for (const FreedSpace::ItemShare& share : c.expected)
            total += share.bytes;
        EXPECT_EQ(FreedSpace::total(FreedSpace::shares(c.items)), total) << c.what;
    }
}

// A folder staged before folders counted their own blocks carries a fingerprint without them; a fresh one
// of the same untouched folder counts them (and says how much they are), and still matches it, so the
// cleanup does not skip it as changed. Any other change still shows.
TEST(ItemStats, AFingerprintFromBeforeFolderBlocksCountedStillMatches)
{
    ItemStats fresh = sample();
    fresh.allocatedSize = 8192 + 12288;
    fresh.folderBytes = 12288;
    JSON json = fresh;
    EXPECT_EQ(json["folderBytes"], 12288);
    EXPECT_EQ(decode<ItemStats>(json), fresh);

    const ItemStats before = sample(); // no "folderBytes" key: 8192 bytes of files
    EXPECT_EQ(decode<ItemStats>(JSON(before))->folderBytes, std::nullopt);
    // Only one side knows its folder blocks, so they are left out of the comparison: 20480 - 12288
    // = 8192, which is what the older value holds.
    EXPECT_TRUE(fresh.isUnchanged(before));
    EXPECT_TRUE(fresh.isUnchanged(fresh));
    ItemStats grown = fresh;
    grown.allocatedSize += 4096;
    EXPECT_FALSE(grown.isUnchanged(before));
    EXPECT_FALSE(grown.isUnchanged(fresh));
    // Without folder blocks this is still 24576 - 16384 = 8192, the same as fresh. Both sides
    // state their folder blocks here, so the growth must show; leaving the blocks out is meant
    // only for a side that lacks them.
    ItemStats moreFolderBlocks = fresh;
    moreFolderBlocks.allocatedSize += 4096;
    moreFolderBlocks.folderBytes = 16384;
    EXPECT_FALSE(moreFolderBlocks.isUnchanged(fresh));
}

} // namespace
} // namespace spacehound
