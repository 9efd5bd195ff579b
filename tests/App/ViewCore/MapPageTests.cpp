/*
 * Checks the rules behind the map page as plain values, with no window: number and note texts,
 * tooltip and centre-hole geometry, and how a focus moves through a tree. The focus tests each
 * build their own nestedTree, whose node numbers (0 for the root, 1 for a, 5 for a2, 6 for a2x)
 * appear as bare literals in the expectations. Moves return a new MapFocus and leave the old one
 * as it was, so one test can branch several times from the same focus. Only the tests about hiding
 * change the map's overlay; the tree stays constant throughout.
 */
#include <gtest/gtest.h>

#include <limits>

#include "App/ViewCore/MapFocus.hpp"
#include "App/ViewCore/MapText.hpp"
#include "App/ViewCore/PaneGeometry.hpp"
#include "App/ViewCore/SunburstLayout.hpp"
#include "App/ViewCore/TreemapTile.hpp"
#include "MapFixture.hpp"

namespace spacehound {
namespace {

using test::MapFixture;
using test::nestedTree;

// A total of zero gives "0%" whatever the part, while a part of zero in a real total gives
// "<0.1%". Shares below 10% keep one decimal and larger ones are whole, with halves rounded up:
// 125 of 1000 is 12.5% and reads "13%".
TEST(MapText, PercentOfTheTable)
{
    // The last row guards the arithmetic: multiplying the largest 64-bit part by 100 before
    // dividing would overflow, yet the answer must still be "100%". Shares above the whole aren't
    // clamped, so 3 of 2 reads "150%".
    const struct {
        std::uint64_t part;
        std::uint64_t total;
        const char* text;
    } cases[] = {
        { 0, 0, "0%" },
        { 5, 0, "0%" },
        { 0, 1000, "<0.1%" },
        { 1, 2000, "<0.1%" },
        { 1, 1000, "0.1%" },
        { 99, 1000, "9.9%" },
        { 1, 10, "10%" },
        { 125, 1000, "13%" },
        { 3, 2, "150%" },
        { std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max(), "100%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapText::percent(c.part, c.total), c.text) << c.part << " of " << c.total;
}

// A screen reader hears a segment's size, its share of the centre and, when it has one, its category.
TEST(MapText, SegmentValueForScreenReaders)
{
    // The size text arrives already formatted and is repeated as it is; only the share is worked
    // out from the two byte counts, 1,200,000 of 4,000,000 being 30%.
    EXPECT_EQ(MapText::segmentValue("1.2 MB", 1'200'000, 4'000'000, ReclaimCategory::caches),
        "1.2 MB, 30%, reclaimable Caches");
    EXPECT_EQ(MapText::segmentValue("512 bytes", 512, 0, std::nullopt), "512 bytes, 0%");
}

TEST(MapText, GroupsIntegers)
{
    // Three digits or fewer take no separator; the fourth brings in the first one.
    EXPECT_EQ(MapText::groupedInteger(0, ","), "0");
    EXPECT_EQ(MapText::groupedInteger(999, ","), "999");
    EXPECT_EQ(MapText::groupedInteger(1000, ","), "1,000");
    // The separator may be longer than one byte, here a UTF-8 no-break space of two. The expected
    // literal is split after \xA0 because a hex escape takes in every hex digit that follows it,
    // and would swallow the 700.
    EXPECT_EQ(MapText::groupedInteger(99700, "\xC2\xA0"),
        "99\xC2\xA0"
        "700");
    EXPECT_EQ(MapText::groupedInteger(-1234567, "."), "-1.234.567");
    // The smallest 64-bit integer has no positive counterpart, so grouping can't simply negate the
    // value and work on the result.
    EXPECT_EQ(
        MapText::groupedInteger(std::numeric_limits<std::int64_t>::min(), ","), "-9,223,372,036,854,775,808");
}

TEST(MapText, SizeNoteSaysWhyDiskUseDiffers)
{
    const MapText::Separators separators;
    // Equal sizes need no explanation, so the result is empty and must be tested before it is
    // read.
    EXPECT_FALSE(MapText::sizeNote(false, 4096, 4096, separators));
    const auto blocks = MapText::sizeNote(false, 1000, 4096, separators);
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->text, "on disk · a 1 KB file, rounded up to whole blocks");
    EXPECT_EQ(blocks->help,
        "Disk space is handed out in whole blocks, so small files take a little more room than their size.");
    // The decimal mark comes from the separators passed in, so 1,500,000 bytes read "1,5 MB" here.
    // The leading flag picks the wording: true speaks of "files", false of "a ... file". Which
    // size is larger picks the reason.
    const auto compressed = MapText::sizeNote(true, 1'500'000, 700'000, { ",", "." });
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->text, "on disk · 1,5 MB of files, stored in less space");
    EXPECT_EQ(compressed->help.rfind("The system can store files in less space", 0), 0u);
    // Disk use above the files' size means rounding up to blocks even when the flag is true: 4096
    // on disk for 100 bytes.
    EXPECT_EQ(MapText::sizeNote(true, 100, 4096, separators)->text,
        "on disk · 100 bytes of files, rounded up to whole blocks");
    EXPECT_EQ(
        MapText::sizeNote(false, 9000, 10, separators)->text, "on disk · a 9 KB file, stored in less space");
}

TEST(MapText, DetailLinesInOrderAndOnlyWhatWasFound)
{
    EXPECT_TRUE(MapText::detailLines({}, {}).empty());
    ScanTree::SubtreeDetails details;
    details.compressionSavings = 2'500'000;
    details.compressedFiles = 1200;
    details.cloneFiles = 3;
    details.cloneBytes = 999; // never shown
    details.hardlinkDuplicates = 1;
    details.unreadableFolders = 2;
    details.otherVolumes = 1;
    // The lines keep a fixed order, and the count is grouped with the default separators, 1200
    // becoming "1,200". The 999 clone bytes must leave no trace.
    EXPECT_EQ(MapText::detailLines(details, {}),
        (std::vector<std::string> { "Compression saves 2.5 MB across 1,200 files",
            "3 cloned files may share space with their originals", "1 hard links counted once",
            "2 folders couldn't be read", "1 other disks inside weren't counted" }));
    // Counts left at zero add no line, so a single finding gives a list of exactly one.
    ScanTree::SubtreeDetails onlyUnreadable;
    onlyUnreadable.unreadableFolders = 4;
    EXPECT_EQ(
        MapText::detailLines(onlyUnreadable, {}), std::vector<std::string> { "4 folders couldn't be read" });
}

TEST(PaneGeometry, TooltipStaysBesideThePointerAndInside)
{
    // The tooltip's centre lies 126 across and 59 down from the pointer, and each axis flips by
    // itself when that side has no room. At (20, 290) it stays on the right, 20 + 126 = 146, but
    // goes above, 290 - 59 = 231. At (-50, -50) the sums 76 and 9 are raised to 110 and 41.
    const struct {
        ChartPoint pointer;
        ChartPoint center;
    } cases[] = {
        { { 10, 10 }, { 136, 69 } }, { { 390, 290 }, { 264, 231 } }, { { 20, 290 }, { 146, 231 } },
        { { -50, -50 }, { 110, 41 } }, // never closer to the corner than half a tooltip
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaneGeometry::tooltipCenter(c.pointer, 400, 300), c.center)
            << c.pointer.x << "," << c.pointer.y;
}

TEST(PaneGeometry, HoleAndCentreLabel)
{
    // The label's side is 1.7 times the hole's radius: 11.44 * 1.7 = 19.448. It doesn't shrink in
    // step with the pane, since 80% of that would be 15.56 and not 17.68.
    EXPECT_NEAR(PaneGeometry::centerLabelSide(100, 100), 19.448, 0.001);
    EXPECT_NEAR(PaneGeometry::centerLabelSide(80, 80), 17.68, 0.001);
    // A 100 x 100 pane has a hole of radius 11.44 around (50, 50); its edge lies in the first ring.
    EXPECT_TRUE(PaneGeometry::holeContains({ 50, 50 }, 100, 100));
    // The radius comes from the same geometry the rings are laid out with, so the hit test is held
    // to the hole as laid out.
    const double hole = SunburstGeometry::forSize(100, 100, SunburstLayout::rings).holeRadius;
    EXPECT_NEAR(hole, 11.44, 1e-9);
    // A step of 1e-9 to either side of the edge pins the boundary without resting on how the exact
    // edge rounds.
    EXPECT_TRUE(PaneGeometry::holeContains({ 50, 50 - hole + 1e-9 }, 100, 100));
    EXPECT_FALSE(PaneGeometry::holeContains({ 50, 50 - hole - 1e-9 }, 100, 100));
    EXPECT_FALSE(PaneGeometry::holeContains({ 0, 0 }, 100, 100));
}

TEST(PaneGeometry, SpringStartsAtZeroAndSettlesAtOne)
{
    EXPECT_EQ(PaneGeometry::springProgress(0), 0);
    EXPECT_EQ(PaneGeometry::springProgress(-1), 0);
    // At a tenth of a second the spring is already past 0.1, ahead of a steady one-second run.
    EXPECT_GT(PaneGeometry::springProgress(0.1), 0.1);
    EXPECT_LT(PaneGeometry::springProgress(0.1), PaneGeometry::springProgress(0.2));
    // A zoom that stops at zoomSeconds may jump by at most 0.002 of its way, too little to see.
    EXPECT_NEAR(PaneGeometry::springProgress(PaneGeometry::zoomSeconds), 1, 0.002);
    // Sampled every 0.01 over two seconds, the spring may overshoot its end by less than 0.2%.
    for (double t = 0; t < 2; t += 0.01)
        EXPECT_LT(PaneGeometry::springProgress(t), 1.002) << t;
}

TEST(MapFocus, ZoomInSelectsNothingAndZoomOutSelectsWhereItCameFrom)
{
    const MapFixture map = nestedTree();
    MapFocus focus;
    focus.hovered = 2;
    focus.selected = 2;
    const MapFocus inA = focus.zoomed(1, *map.tree);
    // The values are centre, selection and hover, in that order. Both marks on b are dropped by
    // the zoom into a.
    EXPECT_EQ(inA, (MapFocus { 1, std::nullopt, std::nullopt }));
    const MapFocus inA2 = inA.zoomed(5, *map.tree);
    EXPECT_EQ(inA2.center, 5);
    // Out to the root, two levels up: the folder one came from stays marked.
    EXPECT_EQ(inA2.zoomed(0, *map.tree), (MapFocus { 0, 5, std::nullopt }));
    // zoomedOut climbs one level, from a2 to its parent a, and selects the folder just left.
    EXPECT_EQ(inA2.zoomedOut(*map.tree), (MapFocus { 1, 5, std::nullopt }));
    // Sideways: nothing is selected.
    EXPECT_EQ(inA2.zoomed(3, *map.tree), (MapFocus { 3, std::nullopt, std::nullopt }));
}

TEST(MapFocus, FilesTheCentreAndNoNodeAreOnlySelected)
{
    const MapFixture map = nestedTree();
    // The hover on a1 is set so that the cases below show it survives a click that only selects.
    MapFocus focus { 1, std::nullopt, 4 };
    EXPECT_EQ(focus.zoomed(4, *map.tree), (MapFocus { 1, 4, 4 })); // a file
    EXPECT_EQ(focus.zoomed(1, *map.tree), (MapFocus { 1, 1, 4 })); // the centre's own crumb
    EXPECT_EQ(focus.zoomed(-1, *map.tree), focus); // smaller items
    // The tree has nodes 0 to 6, so 99 is out of range and must leave the focus unchanged instead
    // of being looked up.
    EXPECT_EQ(focus.zoomed(99, *map.tree), focus); // not in this tree
    const MapFocus root;
    EXPECT_EQ(root.zoomedOut(*map.tree), root);
    // With nothing selected or hovered, the inspected node falls back to the centre.
    EXPECT_EQ(root.inspected(), 0);
    EXPECT_EQ(focus.zoomed(4, *map.tree).inspected(), 4);
}

TEST(MapFocus, CentreClimbsOutOfWhatWentToTheTrash)
{
    MapFixture map = nestedTree();
    const MapFocus inA2 { 5, 6, std::nullopt };
    EXPECT_EQ(inA2.climbedOutOfHidden(*map.tree, map.overlay), inA2);
    map.overlay.hide("/r/a", *map.tree);
    // Hiding a takes a2 with it, so the centre climbs past both, from 5 over 1 to the root. The
    // selected a2x lies inside a and is cleared too.
    EXPECT_EQ(inA2.climbedOutOfHidden(*map.tree, map.overlay), (MapFocus { 0, std::nullopt, std::nullopt }));
    // a has to be shown again first, or the climb below would again end at the root and not at a.
    map.overlay.unhide("/r/a", *map.tree);
    map.overlay.hide("/r/a/a2", *map.tree);
    EXPECT_EQ(inA2.climbedOutOfHidden(*map.tree, map.overlay).center, 1);
}

// A selection or hover on what went, or inside it, goes with it; one elsewhere stays.
TEST(MapFocus, SelectionAndHoverLeaveWhatWentToTheTrash)
{
    MapFixture map = nestedTree();
    map.overlay.hide("/r/a/a2", *map.tree);
    // Selection and hover are judged separately: in the second row the selected a1 stays while the
    // hovered a2 is cleared. The centre a is visible in these rows, so it doesn't move.
    const struct {
        MapFocus before;
        MapFocus after;
    } cases[] = {
        { { 1, 5, 6 }, { 1, std::nullopt, std::nullopt } }, // the hidden folder and a file inside it
        { { 1, 4, 5 }, { 1, 4, std::nullopt } }, // a sibling stays selected
        { { 0, 2, 4 }, { 0, 2, 4 } }, // nothing of it
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.before.climbedOutOfHidden(*map.tree, map.overlay), c.after);
}

TEST(SunburstClick, HoleFoldersFilesAndGaps)
{
    SunburstSegment folderSegment;
    folderSegment.node = 1;
    folderSegment.isDirectory = true;
    SunburstSegment fileSegment;
    fileSegment.node = 2;
    SunburstSegment smaller;
    smaller.node = -1;
    using Kind = SunburstClick::Kind;
    // The hole is decided first: a segment passed along with it is ignored.
    EXPECT_EQ(SunburstClick::of(true, &folderSegment).kind, Kind::zoomOut);
    EXPECT_EQ(SunburstClick::of(true, nullptr).kind, Kind::zoomOut);
    EXPECT_EQ(SunburstClick::of(false, &folderSegment), (SunburstClick { Kind::zoom, 1 }));
    EXPECT_EQ(SunburstClick::of(false, &fileSegment), (SunburstClick { Kind::select, 2 }));
    // Node -1 stands for the smaller items lumped together. There is no single node to select, so
    // the click acts like one on a gap.
    EXPECT_EQ(SunburstClick::of(false, &smaller).kind, Kind::clearSelection);
    EXPECT_EQ(SunburstClick::of(false, nullptr).kind, Kind::clearSelection);
}

// A file at depth 2 gives its parent, since a file can't be a centre: a2x (6) gives a2 (5). At
// depth 1 the parent would be the root, so b gives itself, and MapFocus::zoomed then merely
// selects it.
TEST(TreemapZoomTarget, FilesInsideAFrameZoomToTheFrame)
{
    const MapFixture map = nestedTree();
    TreemapTile tile;
    tile.node = 6; // a2x, a file inside a2
    tile.depth = 2;
    EXPECT_EQ(treemapZoomTarget(tile, *map.tree), 5);
    tile.node = 5; // a2, a folder inside a
    EXPECT_EQ(treemapZoomTarget(tile, *map.tree), 5);
    tile.node = 2; // b, a file on the first level
    tile.depth = 1;
    EXPECT_EQ(treemapZoomTarget(tile, *map.tree), 2);
}

} // namespace
} // namespace spacehound
