/*
 * Tests the plain records of a storage report on values made by hand, without measuring a disk.
 * The tests cover sorting rows, turning notes into raw values and back, adding up groups and
 * writing JSON. An absent size counts as zero when rows are sorted or added, yet stays distinct
 * from zero when it is written out.
 */
#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "StorageBreakdown/StorageReport.hpp"

namespace spacehound {
namespace {

using test::findItem;
using test::ids;
StorageItem item(std::string id, std::optional<std::uint64_t> bytes)
{
    StorageItem made;
    made.id = std::move(id);
    made.bytes = bytes;
    return made;
}

TEST(StorageItem, SortBySizeIsStableAndRanksAbsentAsZero)
{
    std::vector<StorageItem> items { item("a", std::nullopt), item("b", 0), item("c", 5),
        item("d", std::nullopt) };
    // The two absent sizes tie with the zero, so a, b and d keep their order behind c.
    StorageItem::sortBySize(items);
    EXPECT_EQ(ids(items), (std::vector<std::string> { "c", "a", "b", "d" }));

    std::vector<StorageItem> equal { item("x", 7), item("y", 9), item("z", 7), item("other", 7) };
    StorageItem::sortBySize(equal);
    EXPECT_EQ(ids(equal), (std::vector<std::string> { "y", "x", "z", "other" }));
}

TEST(StorageItem, NotesComeOnlyFromTheirExactRawValues)
{
    for (const auto note : { StorageItem::Note::freesOnItsOwn, StorageItem::Note::needsFullDiskAccess,
             StorageItem::Note::onlyMacOSCanRead, StorageItem::Note::hasSuggestions,
             StorageItem::Note::managedElsewhere })
        EXPECT_EQ(storageNoteFromRaw(rawValue(note)), note);
    EXPECT_EQ(storageNoteFromRaw("needsFullDiskAccess"), StorageItem::Note::needsFullDiskAccess);
    // Matching is case-sensitive, and an unknown text gives no note rather than a default one.
    EXPECT_EQ(storageNoteFromRaw("NeedsFullDiskAccess"), std::nullopt);
    EXPECT_EQ(storageNoteFromRaw(""), std::nullopt);
}

TEST(StorageTotals, AbsentSizesCountAsZeroAndPartsAreNeverAdded)
{
    StorageGroup group { "apps", "Apps", "", { item("a", std::nullopt), item("b", std::nullopt) } };
    EXPECT_EQ(group.total(), 0u);

    group.items = { item("a", 10), item("b", std::nullopt), item("c", 5) };
    EXPECT_EQ(group.total(), 15u);
    // A part details bytes its row already includes; adding the 8 would give 23.
    group.items[0].parts = { item("part", 8) };
    EXPECT_EQ(group.total(), 15u);

    StorageReport report;
    EXPECT_EQ(report.accounted(), 0u);
    report.groups = { group, StorageGroup { "macos", "The system", "", { item("macos-system", 100) } } };
    EXPECT_EQ(report.accounted(), 115u);

    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    // The sum stops at the limit, where plain unsigned addition would wrap round to 2.
    group.items = { item("huge", limit), item("more", 3) };
    EXPECT_EQ(group.total(), limit);
}

TEST(StorageTotals, FreeSpaceIsNeverNegative)
{
    StorageReport report;
    report.capacity = 100;
    report.used = 30;
    EXPECT_EQ(report.free(), 70u);
    // More used than the capacity holds: a plain unsigned subtraction would wrap to a huge number.
    report.used = 130;
    EXPECT_EQ(report.free(), 0u);
}

TEST(StorageReportJSON, WritesAbsentValuesAsNull)
{
    StorageReport report;
    report.volumeName = "Disk";
    StorageItem unreadable = item("home-Downloads", std::nullopt);
    unreadable.notes = { StorageItem::Note::hasSuggestions, StorageItem::Note::onlyMacOSCanRead };
    report.groups = { StorageGroup { "your-files", "Your files", "", { unreadable } } };
    const JSON json = report;
    // Null keeps an unknown figure apart from a real zero.
    EXPECT_TRUE(json["unaccounted"].is_null());
    const JSON& row = json["groups"][0]["items"][0];
    EXPECT_TRUE(row["bytes"].is_null());
    EXPECT_TRUE(row["path"].is_null());
    EXPECT_EQ(row["notes"], JSON({ "hasSuggestions", "onlyMacOSCanRead" }));
}

} // namespace
} // namespace spacehound
