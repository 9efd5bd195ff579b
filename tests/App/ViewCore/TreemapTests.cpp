/*
 * Tests the treemap from the bottom up: squarify divides a rectangle by value, TreemapTile::build
 * applies it to a folder tree and again inside folders large enough to frame their children, and
 * TreemapTileLook::of turns one tile into shape, label, fill and band. Trees come from MapFixture,
 * where node 0 is the root and the listed nodes are numbered from 1, each naming its parent by
 * number. The layouts are checked either against rectangles worked out by hand or by
 * expectExactFill, which holds for a layout whatever its arrangement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "App/ViewCore/Squarify.hpp"
#include "App/ViewCore/TreemapTile.hpp"
#include "MapFixture.hpp"

namespace spacehound {
namespace {

using test::file;
using test::folder;
using test::MapFixture;

// The expected values are written with four decimals (1.7143 for 12/7), hence the tolerance of
// 1e-4. The size is asserted first because the loop indexes both lists; a failed ASSERT leaves
// only this helper, and the calling test goes on.
void expectRectsNear(const std::vector<ChartRect>& actual, const std::vector<ChartRect>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_NEAR(actual[index].x, expected[index].x, 1e-4);
        EXPECT_NEAR(actual[index].y, expected[index].y, 1e-4);
        EXPECT_NEAR(actual[index].width, expected[index].width, 1e-4);
        EXPECT_NEAR(actual[index].height, expected[index].height, 1e-4);
    }
}

// Every rectangle lies inside `bounds`, none overlaps another, and together they cover its area.
void expectExactFill(const std::vector<ChartRect>& rects, ChartRect bounds)
{
    // Rounding error in the summed area grows with the chart, so the tolerance does too: 900 by
    // 640 allows 0.000576, while anything under one unit of area allows 1e-9.
    const double tolerance = 1e-9 * std::max(1.0, bounds.width * bounds.height);
    double area = 0;
    for (std::size_t index = 0; index < rects.size(); ++index) {
        const ChartRect& rect = rects[index];
        ASSERT_TRUE(std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width)
            && std::isfinite(rect.height));
        ASSERT_GE(rect.width, 0);
        ASSERT_GE(rect.height, 0);
        EXPECT_GE(rect.minX(), bounds.minX() - 1e-9);
        EXPECT_GE(rect.minY(), bounds.minY() - 1e-9);
        EXPECT_LE(rect.maxX(), bounds.maxX() + 1e-9);
        EXPECT_LE(rect.maxY(), bounds.maxY() + 1e-9);
        area += rect.width * rect.height;
        for (std::size_t other = index + 1; other < rects.size(); ++other) {
            // The overlap is negative for rectangles that lie apart and zero for ones that share
            // an edge. Only a pair overlapping on both axes counts, so neighbours in the same row
            // or column pass.
            const double overlapX
                = std::min(rect.maxX(), rects[other].maxX()) - std::max(rect.minX(), rects[other].minX());
            const double overlapY
                = std::min(rect.maxY(), rects[other].maxY()) - std::max(rect.minY(), rects[other].minY());
            EXPECT_FALSE(overlapX > 1e-9 && overlapY > 1e-9) << index << " overlaps " << other;
        }
    }
    EXPECT_NEAR(area, bounds.width * bounds.height, tolerance);
}

TEST(Squarify, WorkedExamples)
{
    // The values sum to 24, the area of 6 by 4, so each value is its own area. The two sixes form
    // a column along the shorter side, 12 / 4 = 3 wide. That leaves 3 by 4, where 4 and 3 form a
    // row 7 / 3 = 2.3333 high, and the last three fill the remaining 1.6667 with widths 1.2, 1.2
    // and 0.6.
    const std::vector<double> seven { 6, 6, 4, 3, 2, 2, 1 };
    expectRectsNear(squarify(seven, { 0, 0, 6, 4 }),
        { { 0, 0, 3, 2 }, { 0, 2, 3, 2 }, { 3, 0, 1.7143, 2.3333 }, { 4.7143, 0, 1.2857, 2.3333 },
            { 3, 2.3333, 1.2, 1.6667 }, { 4.2, 2.3333, 1.2, 1.6667 }, { 5.4, 2.3333, 0.6, 1.6667 } });
    // In a square neither side is shorter; the tie goes to a column, so the halves are stacked.
    expectRectsNear(squarify(std::vector<double> { 1, 1 }, { 0, 0, 100, 100 }),
        { { 0, 0, 100, 50 }, { 0, 50, 100, 50 } });
    // The 3 alone makes a 75 by 50 tile, ratio 1.5. Adding the 1 to its column would give heights
    // 37.5 and 12.5 at width 100, ratio 8, so the 1 starts a new column instead.
    expectRectsNear(
        squarify(std::vector<double> { 3, 1 }, { 0, 0, 100, 50 }), { { 0, 0, 75, 50 }, { 75, 0, 25, 50 } });
    expectRectsNear(squarify(std::vector<double> { 42 }, { 5, 7, 30, 11 }), { { 5, 7, 30, 11 } });
    EXPECT_TRUE(squarify({}, { 0, 0, 10, 10 }).empty());
}

TEST(Squarify, NothingToShareGivesZeroRectangles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, negative and NaN values count as nothing, so the total is zero and there is no scale
    // to divide by. The result still has one rectangle per value, which keeps indexes aligned with
    // the input.
    for (const std::vector<double>& values : { std::vector<double> { 0, 0, 0 },
             std::vector<double> { -1, -5, 0 }, std::vector<double> { nan, nan, 0 } }) {
        const std::vector<ChartRect> rects = squarify(values, { 0, 0, 100, 100 });
        ASSERT_EQ(rects.size(), 3u);
        for (const ChartRect& rect : rects)
            EXPECT_EQ(rect, ChartRect {});
    }
}

TEST(Squarify, TilesExactlyFillTheirRectangleWithoutOverlap)
{
    // The fixed seed makes a failure repeatable. Exponents from 0 to 12 put values a trillion
    // apart side by side, and the counts run from 1 to 134 in steps of 7.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(0, 12);
    const std::vector<ChartRect> bounds { { 0, 0, 900, 640 }, { 3, 20, 54, 21 }, { 10, 10, 1, 400 } };
    for (const ChartRect& rect : bounds) {
        for (int round = 0; round < 20; ++round) {
            std::vector<double> values(1 + round * 7);
            for (double& value : values)
                value = std::pow(10.0, magnitude(random));
            std::sort(values.begin(), values.end(), std::greater<>());
            SCOPED_TRACE(
                testing::Message() << "round " << round << " in " << rect.width << "x" << rect.height);
            expectExactFill(squarify(values, rect), rect);
        }
    }
    // Bad values among good ones take no room, and nothing turns negative.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only 5 and 1 share the 2400 of area, getting 2000 and 400.
    expectExactFill(squarify(std::vector<double> { 5, nan, -3, 0, 1 }, { 0, 0, 60, 40 }), { 0, 0, 60, 40 });
}

TEST(WorstAspectRatio, IsTheWorseOfTheExtremes)
{
    // With side 4 and sum 6, the lone 6 is 1.5 wide and 4 high, so its ratio is 16 / 6. The
    // arguments are the row's values, their sum and the side they are laid along. An empty row, a
    // zero value or a zero side gives infinity, which makes a real row compare as better.
    EXPECT_DOUBLE_EQ(worstAspectRatio(std::vector<double> { 6 }, 6, 4), 16.0 / 6.0);
    EXPECT_DOUBLE_EQ(worstAspectRatio(std::vector<double> { 6, 6 }, 12, 4), 144.0 / (16 * 6));
    EXPECT_TRUE(std::isinf(worstAspectRatio({}, 0, 4)));
    EXPECT_TRUE(std::isinf(worstAspectRatio(std::vector<double> { 1, 0 }, 1, 4)));
    EXPECT_TRUE(std::isinf(worstAspectRatio(std::vector<double> { 1 }, 1, 0)));
}

// /r (1000): big (600, a folder holding x 400 and y 200), mid (300), small (100).
MapFixture tileTree()
{
    // The numbers follow the list order: 1 big, 2 mid, 3 small, 4 x, 5 y. The tests below refer to
    // nodes by these.
    return MapFixture(1000,
        { folder(0, "big", 600), file(0, "mid", 300), file(0, "small", 100), file(1, "x", 400),
            file(1, "y", 200) });
}

TEST(TreemapTile, ChildrenFillTheChartAndLargeFoldersFrameTheirOwn)
{
    const MapFixture map = tileTree();
    const ChartRect chart { 0, 0, 400, 300 };
    const auto tiles = TreemapTile::build(0, chart, map.overlaid(), map.coloring);
    // A framed folder is followed directly by its own children, so the order is big, x, y, mid,
    // small. Drawing in this order puts children over their frame.
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[0].node, 1);
    EXPECT_TRUE(tiles[0].framesChildren);
    EXPECT_EQ(tiles[1].node, 4);
    EXPECT_EQ(tiles[1].depth, 2);
    EXPECT_EQ(tiles[1].tone, tiles[0].tone + 1);
    EXPECT_EQ(tiles[2].node, 5);
    EXPECT_EQ(tiles[3].node, 2);
    EXPECT_EQ(tiles[3].tone, 1);
    EXPECT_EQ(tiles[4].name, "small");

    std::vector<ChartRect> depthOne;
    for (const TreemapTile& tile : tiles) {
        if (tile.depth == 1)
            depthOne.push_back(tile.rect);
    }
    expectExactFill(depthOne, chart);
    const ChartRect& frame = tiles[0].rect;
    // The frame keeps 3 on the left, right and bottom and 20 at the top for its header, so the
    // children get 6 less in width and 23 less in height.
    const ChartRect inner { frame.x + 3, frame.y + 20, frame.width - 6, frame.height - 23 };
    expectExactFill({ tiles[1].rect, tiles[2].rect }, inner);
}

TEST(TreemapTile, NoTileIsNarrowerThanTheMinimumAndSkippedOnesUseUpTheirTone)
{
    std::vector<test::TreeNode> nodes { file(0, "huge", 1'000'000) };
    for (int index = 0; index < 50; ++index)
        nodes.push_back(file(0, "t" + std::to_string(index), 1));
    nodes.push_back(file(0, "last", 1));
    // The 51 files of size 1 share about 3 of the chart's 60000 units of area. Beside the huge
    // tile that leaves them a strip about 0.015 wide, far under minimumSide, so just the huge one
    // remains.
    const MapFixture map(1'000'051, nodes);
    const auto tiles = TreemapTile::build(0, { 0, 0, 300, 200 }, map.overlaid(), map.coloring);
    ASSERT_FALSE(tiles.empty());
    for (const TreemapTile& tile : tiles) {
        EXPECT_GE(tile.rect.width, TreemapTile::minimumSide);
        EXPECT_GE(tile.rect.height, TreemapTile::minimumSide);
    }
    EXPECT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].tone, 0);
}

TEST(TreemapTile, OnlyTheFirstFourHundredChildrenAreConsidered)
{
    std::vector<test::TreeNode> nodes;
    for (int index = 0; index < 401; ++index)
        nodes.push_back(file(0, "e" + std::to_string(index), 100));
    // At 2000 by 2000 each child would get roughly 100 by 100, so it is the limit on children, not
    // the minimum side, that drops node 401.
    const MapFixture map(40100, nodes);
    const auto tiles = TreemapTile::build(0, { 0, 0, 2000, 2000 }, map.overlaid(), map.coloring);
    ASSERT_EQ(tiles.size(), 400u);
    EXPECT_EQ(
        std::count_if(tiles.begin(), tiles.end(), [](const auto& tile) { return tile.node == 401; }), 0);
}

TEST(TreemapTile, SmallRectanglesAndEmptyCentresGiveNoTiles)
{
    const MapFixture map = tileTree();
    EXPECT_TRUE(TreemapTile::build(0, { 0, 0, 2, 100 }, map.overlaid(), map.coloring).empty());
    EXPECT_TRUE(TreemapTile::build(0, { 0, 0, 100, 2 }, map.overlaid(), map.coloring).empty());
    // Node 2 is a file, so as a centre it has no children to show.
    EXPECT_TRUE(TreemapTile::build(2, { 0, 0, 100, 100 }, map.overlaid(), map.coloring).empty());
    const MapFixture single(10, { file(0, "one", 10) });
    const auto tiny = TreemapTile::build(0, { 0, 0, 2.5, 2.5 }, single.overlaid(), single.coloring);
    ASSERT_EQ(tiny.size(), 1u);
    const auto look = TreemapTileLook::of(tiny[0]);
    ASSERT_TRUE(look);
    // The drawn shape is inset by 1 on each side: 2.5 - 2 = 0.5. A tile can thus be just wide
    // enough to exist and still have something to draw.
    EXPECT_DOUBLE_EQ(look->shape.width, 0.5);

    const MapFixture zeros(0, { file(0, "a", 0), file(0, "b", 0) });
    EXPECT_TRUE(TreemapTile::build(0, { 0, 0, 100, 100 }, zeros.overlaid(), zeros.coloring).empty());
}

TEST(TreemapTile, FramingNeedsMoreThanSixtyByFortyFour)
{
    const MapFixture map(100, { folder(0, "f", 100), file(1, "x", 100) });
    struct Case {
        ChartRect rect;
        bool framed;
    };
    // Both limits are exclusive and both must be passed: 60 by 100 and 100 by 44 each fail on one
    // side, and 61 by 45 is just over on both.
    for (const Case& each : { Case { { 0, 0, 60, 100 }, false }, Case { { 0, 0, 100, 44 }, false },
             Case { { 0, 0, 61, 45 }, true } }) {
        const auto tiles = TreemapTile::build(0, each.rect, map.overlaid(), map.coloring);
        EXPECT_EQ(tiles.at(0).framesChildren, each.framed) << each.rect.width << "x" << each.rect.height;
    }
    const MapFixture empty(100, { folder(0, "f", 100) });
    const auto tiles = TreemapTile::build(0, { 0, 0, 200, 200 }, empty.overlaid(), empty.coloring);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_FALSE(tiles[0].framesChildren);
}

TEST(TreemapTile, CategoriesComeDownIntoFramedFoldersAndReclaimableMarksTheRest)
{
    MapFixture map = tileTree();
    // x has no category of its own and takes caches from big, while y keeps its own logs. As big
    // itself has a category, nothing inside it is marked as reclaimable.
    map.coloring = NodeColoring::build(
        *map.tree, { { "/r/big", ReclaimCategory::caches }, { "/r/big/y", ReclaimCategory::logs } }, {});
    const auto tiles = TreemapTile::build(0, { 0, 0, 400, 300 }, map.overlaid(), map.coloring);
    EXPECT_EQ(tiles[0].category, ReclaimCategory::caches);
    EXPECT_EQ(tiles[1].category, ReclaimCategory::caches);
    EXPECT_EQ(tiles[2].category, ReclaimCategory::logs);
    EXPECT_FALSE(tiles[0].reclaimable);

    MapFixture marked = tileTree();
    marked.coloring = NodeColoring::build(*marked.tree, { { "/r/big/x", ReclaimCategory::developer } }, {});
    const auto plain = TreemapTile::build(0, { 0, 0, 400, 300 }, marked.overlaid(), marked.coloring);
    // Here big has no category, so it reports the 400 bytes of x inside it, with that item's
    // category.
    EXPECT_EQ(plain[0].reclaimable, (ReclaimableInside { 400, ReclaimCategory::developer }));
}

TEST(TreemapTile, TileAtFindsTheDeepestTileAndSharedEdgesGoRight)
{
    const MapFixture map = tileTree();
    const auto tiles = TreemapTile::build(0, { 0, 0, 400, 300 }, map.overlaid(), map.coloring);
    const ChartRect frame = tiles[0].rect;
    EXPECT_EQ(tileAt(tiles, { frame.x + 10, frame.y + 5 })->node, 1); // the header strip
    EXPECT_EQ(tileAt(tiles, { tiles[1].rect.x + 1, tiles[1].rect.y + 1 })->node, 4);
    // The left edge of mid is also the right edge of big. A tile includes its left edge and leaves
    // out its right one, so the point belongs to mid, and x = 400 is already outside the chart.
    const ChartRect right = tiles[3].rect;
    EXPECT_EQ(tileAt(tiles, { right.x, right.y + 1 })->node, 2);
    EXPECT_EQ(tileAt(tiles, { -1, 5 }), nullptr);
    EXPECT_EQ(tileAt(tiles, { 400, 5 }), nullptr);
}

TreemapTile tileOf(int depth, ChartRect rect)
{
    TreemapTile tile;
    tile.depth = depth;
    tile.rect = rect;
    tile.size = 1000;
    // A negative tone checks that the look brings it into range: -5 comes out as neutral(1) below.
    tile.tone = -5;
    return tile;
}

TEST(TreemapTileLook, LabelsAndBandsFollowTheThresholds)
{
    // Just below the label limits at depth 1, and the next case just above them. A deeper tile of
    // 83 by 33 is larger than the labelled one but gets its name without the size.
    const auto noLabel = TreemapTileLook::of(tileOf(1, { 0, 0, 71, 19 }));
    EXPECT_EQ(noLabel->label, TreemapTileLook::Label::none);
    EXPECT_EQ(noLabel->fill, ChartFill::neutral(1));
    const auto labelled = TreemapTileLook::of(tileOf(1, { 10, 10, 73, 21 }));
    EXPECT_EQ(labelled->label, TreemapTileLook::Label::nameAndSize);
    EXPECT_EQ(labelled->labelRect, (ChartRect { 17, 14, 59, 16 }));
    EXPECT_DOUBLE_EQ(labelled->cornerRadius, 5);
    const auto inner = TreemapTileLook::of(tileOf(2, { 0, 0, 83, 33 }));
    EXPECT_EQ(inner->label, TreemapTileLook::Label::name);
    EXPECT_DOUBLE_EQ(inner->cornerRadius, 3);
    EXPECT_FALSE(TreemapTileLook::of(tileOf(1, { 0, 0, 2, 40 })));

    TreemapTile half = tileOf(1, { 0, 0, 100, 101 });
    half.reclaimable = ReclaimableInside { 500, ReclaimCategory::logs };
    const auto band = TreemapTileLook::of(half);
    ASSERT_TRUE(band->band);
    // The shape is 101 - 2 = 99 high and 19 of it is kept free at the top, leaving 80 for the
    // band. Half of the tile's 1000 is reclaimable, so the band is 40 high and stands on the
    // bottom edge.
    EXPECT_DOUBLE_EQ(band->band->height, (99 - 19) * 0.5);
    EXPECT_DOUBLE_EQ(band->band->maxY(), 100);
    EXPECT_EQ(band->bandFill, ChartFill::ofCategory(ReclaimCategory::logs));

    half.reclaimable = ReclaimableInside { 5000, ReclaimCategory::logs }; // more than the tile: capped
    EXPECT_DOUBLE_EQ(TreemapTileLook::of(half)->band->height, 99 - 19);
    // A framing folder shows its children, so it has no band even though reclaimable is still set.
    half.framesChildren = true;
    EXPECT_FALSE(TreemapTileLook::of(half)->band);
    EXPECT_EQ(TreemapTileLook::of(half)->fill, ChartFill::ofKind(ChartFill::Kind::folderTile));

    half.category = ReclaimCategory::caches;
    EXPECT_EQ(TreemapTileLook::of(half)->fill,
        (ChartFill { ChartFill::Kind::categoryText, ReclaimCategory::caches, 0 }));
    EXPECT_EQ(TreemapTileLook::of(half)->labelColor, TreemapTileLook::LabelColor::onCategoryText);
}

TEST(TreemapTile, AHundredThousandChildrenAndHugeSizesStayFinite)
{
    // The division rounds down, so the children's sum cannot exceed the largest 64-bit value. Only
    // maxChildren of them get tiles, yet those cover the whole chart, because the area is shared
    // among the children considered and not by the folder's total.
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::vector<test::TreeNode> nodes;
    for (int index = 0; index < 100'000; ++index)
        nodes.push_back(file(0, "n" + std::to_string(index), most / 100'000));
    const MapFixture map(most, nodes);
    const ChartRect chart { 0, 0, 1320, 860 };
    const auto tiles = TreemapTile::build(0, chart, map.overlaid(), map.coloring);
    ASSERT_EQ(tiles.size(), TreemapTile::maxChildren);
    std::vector<ChartRect> rects;
    for (const TreemapTile& tile : tiles)
        rects.push_back(tile.rect);
    expectExactFill(rects, chart);
}

} // namespace
} // namespace spacehound
