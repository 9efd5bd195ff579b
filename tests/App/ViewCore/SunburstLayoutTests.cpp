/*
 * Checks how a folder tree becomes a sunburst chart, how points are matched to its segments, and
 * how one chart turns into another on zooming. A layout is built around a centre node from the
 * tree, an overlay that hides trashed items, and a colouring. A point is first turned into a ring
 * and a fraction of the turn, which then select a segment. Transitions compare the old and new
 * layouts, and drawing interpolates between the two places. Node 0 is the root, and the listed
 * nodes are numbered from 1 in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "App/ViewCore/SunburstLayout.hpp"
#include "App/ViewCore/SunburstTransition.hpp"
#include "MapFixture.hpp"

namespace spacehound {
namespace {

using test::file;
using test::folder;
using test::MapFixture;
using test::nestedTree;

// Lays out the fixture with its current overlay and colouring, so a test must change those before
// calling this.
SunburstLayout layoutOf(const MapFixture& map, std::int32_t center = 0)
{
    return SunburstLayout::build(center, map.overlaid(), map.coloring);
}

struct Expected {
    std::int32_t node;
    int depth;
    double start;
    double end;
    int tone;
};

TEST(SunburstLayout, SegmentsAreInPreOrderWithAnglesProportionalToSize)
{
    const MapFixture map = nestedTree();
    const SunburstLayout layout = layoutOf(map);
    // A folder's descendants directly follow it and share out its own range: node 1 holds 0 to
    // 0.6, and its children split that at 0.4. Angles are fractions of the centre's size, 1000, at
    // every depth.
    const std::vector<Expected> expected {
        { 1, 1, 0.0, 0.6, 1 },
        { 4, 2, 0.0, 0.4, 2 },
        { 5, 2, 0.4, 0.6, 2 },
        { 6, 3, 0.4, 0.6, 3 },
        { 2, 1, 0.6, 0.9, 2 },
        { 3, 1, 0.9, 1.0, 3 },
    };
    // The index loop below reads both lists, so their lengths have to agree first.
    ASSERT_EQ(layout.segments.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const SunburstSegment& segment = layout.segments[index];
        SCOPED_TRACE(segment.id());
        EXPECT_EQ(segment.node, expected[index].node);
        EXPECT_EQ(segment.depth, expected[index].depth);
        EXPECT_NEAR(segment.start, expected[index].start, 1e-12);
        EXPECT_NEAR(segment.end, expected[index].end, 1e-12);
        EXPECT_EQ(segment.tone, expected[index].tone);
    }
    EXPECT_EQ(layout.centerSize, 1000u);
    // This is the number of rings allowed, not the depth reached: the deepest segment here is in
    // ring 3.
    EXPECT_EQ(layout.maxDepth, 5);
    EXPECT_EQ(layout.segments[0].id(), "1-0-1");
    EXPECT_TRUE(layout.segments[0].isDirectory);
    EXPECT_FALSE(layout.segments[1].isDirectory);
}

TEST(SunburstLayout, SmallChildrenFoldIntoOneSmallerItemsSegmentAfterTheirSiblings)
{
    // The parent index comes first, so "big" is node 1 and "inside", added last with parent 1,
    // lies within it. Each tiny file is 1 / 10000 of the turn, too thin for a segment, but
    // together they make 0.01.
    std::vector<test::TreeNode> nodes { folder(0, "big", 9900) };
    for (int index = 0; index < 100; ++index)
        nodes.push_back(file(0, "tiny" + std::to_string(index), 1));
    nodes.push_back(file(1, "inside", 9900));
    const MapFixture map(10000, nodes);
    const SunburstLayout layout = layoutOf(map);
    ASSERT_EQ(layout.segments.size(), 3u);
    // The combined segment stands for no single node, so it has node -1 and tone 0, and is filled
    // with the purgeable colour.
    const SunburstSegment& smaller = layout.segments.back();
    EXPECT_EQ(smaller.id(), "-1-0-1");
    EXPECT_TRUE(smaller.isSmallerItems());
    EXPECT_EQ(smaller.size, 100u);
    EXPECT_NEAR(smaller.start, 0.99, 1e-12);
    EXPECT_NEAR(smaller.end, 1.0, 1e-12);
    EXPECT_EQ(smaller.tone, 0);
    EXPECT_FALSE(smaller.isDirectory);
    EXPECT_EQ(sunburstFill(smaller), ChartFill::ofKind(ChartFill::Kind::purgeable));
}

TEST(SunburstLayout, FoldedShareBelowHalfTheThresholdLeavesAGap)
{
    // The ten files add up to 10 / 100000 = 0.0001 of the turn. That is too little even when
    // folded together, so the ring ends at 0.9999 with nothing after it.
    std::vector<test::TreeNode> nodes { file(0, "big", 99990) };
    for (int index = 0; index < 10; ++index)
        nodes.push_back(file(0, "tiny" + std::to_string(index), 1));
    const MapFixture map(100000, nodes);
    const SunburstLayout layout = layoutOf(map);
    ASSERT_EQ(layout.segments.size(), 1u);
    EXPECT_EQ(layout.segments[0].node, 1);
}

TEST(SunburstLayout, ManyTinyChildrenGiveOnlyASmallerItemsSegment)
{
    std::vector<test::TreeNode> nodes;
    // Each file is 0.001 of the turn and gets no segment of its own, yet the thousand together
    // fill the whole ring.
    for (int index = 0; index < 1000; ++index)
        nodes.push_back(file(0, "f" + std::to_string(index), 10));
    const MapFixture map(10000, nodes);
    const SunburstLayout layout = layoutOf(map);
    ASSERT_EQ(layout.segments.size(), 1u);
    EXPECT_EQ(layout.segments[0].node, -1);
    EXPECT_NEAR(layout.segments[0].end - layout.segments[0].start, 1.0, 1e-12);
}

TEST(SunburstLayout, CategoriesAreInheritedByEverythingInsideACategorisedFolder)
{
    MapFixture map = nestedTree();
    // The nearer folder wins: node 6 lies in both categorised folders and takes developer from a2,
    // while a1 takes caches from a.
    map.coloring = NodeColoring::build(
        *map.tree, { { "/r/a", ReclaimCategory::caches } }, { { "/r/a/a2", ReclaimCategory::developer } });
    const SunburstLayout layout = layoutOf(map);
    // Dereferences the lookup result, so it may be asked only about nodes that have a segment in
    // this layout.
    const auto categoryOf = [&](std::int32_t node) { return layout.segment(node)->category; };
    EXPECT_EQ(categoryOf(1), ReclaimCategory::caches);
    EXPECT_EQ(categoryOf(4), ReclaimCategory::caches);
    EXPECT_EQ(categoryOf(5), ReclaimCategory::developer);
    EXPECT_EQ(categoryOf(6), ReclaimCategory::developer);
    EXPECT_EQ(categoryOf(2), std::nullopt);
    EXPECT_EQ(sunburstFill(*layout.segment(6)), ChartFill::ofCategory(ReclaimCategory::developer));
    // Without a category the fill falls back to a neutral shade chosen by the tone, which is 2 for
    // this node.
    EXPECT_EQ(sunburstFill(*layout.segment(2)), ChartFill::neutral(2));

    // Centring on node 5 leaves its categorised folder out of the rings, but the centre and its
    // contents must still show that category.
    const SunburstLayout inside = layoutOf(map, 5);
    EXPECT_EQ(inside.centerCategory, ReclaimCategory::developer);
    EXPECT_EQ(inside.segments.at(0).category, ReclaimCategory::developer);
}

TEST(SunburstLayout, TrashedItemsAreLeftOutAndTheirFolderShrinks)
{
    MapFixture map = nestedTree();
    // Hiding 400 of a's 600 bytes lowers a to 200 and the root to 600, so every share is
    // recomputed against the smaller total.
    map.overlay.hide("/r/a/a1", *map.tree);
    const SunburstLayout layout = layoutOf(map);
    EXPECT_EQ(layout.centerSize, 600u);
    EXPECT_EQ(layout.segment(4), nullptr);
    // b (300) now leads: the overlay sorts by what is left.
    EXPECT_EQ(layout.segments[0].node, 2);
    // b now takes 300 / 600 of the turn, although its own size has not changed.
    EXPECT_NEAR(layout.segments[0].end, 0.5, 1e-12);
    ASSERT_NE(layout.segment(1), nullptr);
    EXPECT_EQ(layout.segment(1)->size, 200u);
    EXPECT_NEAR(layout.segment(1)->end - layout.segment(1)->start, 200.0 / 600.0, 1e-12);
    // a2 is all that remains in a, so its arc is exactly as wide as its parent's.
    EXPECT_NEAR(layout.segment(5)->end - layout.segment(5)->start, 200.0 / 600.0, 1e-12);
}

TEST(SunburstLayout, OnlyFiveRingsAreLaidOut)
{
    std::vector<test::TreeNode> nodes;
    // Each folder's parent is the one added just before it, giving a single chain of eight levels.
    for (int depth = 0; depth < 8; ++depth)
        nodes.push_back(folder(depth, "d" + std::to_string(depth), 100));
    const MapFixture map(100, nodes);
    const SunburstLayout layout = layoutOf(map);
    ASSERT_EQ(layout.segments.size(), 5u);
    EXPECT_EQ(layout.segments.back().depth, 5);
}

TEST(SunburstLayout, DegenerateTreesGiveFiniteLayouts)
{
    // A centre of size 0 must give no segments, since shares of it would mean dividing by zero.
    const MapFixture alone(0, {});
    EXPECT_TRUE(layoutOf(alone).segments.empty());

    const MapFixture emptyFolder(100, { folder(0, "empty", 100) });
    const SunburstLayout centredOnEmpty = layoutOf(emptyFolder, 1);
    EXPECT_TRUE(centredOnEmpty.segments.empty());
    EXPECT_EQ(centredOnEmpty.centerSize, 100u);

    // A child of size 0 has no arc and does not show up as a smaller-items segment either.
    const MapFixture zeroChild(100, { file(0, "data", 100), file(0, "zero", 0) });
    const SunburstLayout withZero = layoutOf(zeroChild);
    ASSERT_EQ(withZero.segments.size(), 1u);
    EXPECT_EQ(withZero.segments[0].node, 1);

    const MapFixture zeroCentre(0, { file(0, "zero", 0) });
    EXPECT_TRUE(layoutOf(zeroCentre).segments.empty());
}

TEST(SunburstLayout, SizesNearTheLimitStayInsideTheTurn)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // A saturated folder total: its children add up to more than it.
    const MapFixture map(
        most, { folder(0, "x", most), file(0, "y", most / 2), file(0, "z", most / 3), file(1, "xx", most) });
    const SunburstLayout layout = layoutOf(map);
    ASSERT_FALSE(layout.segments.empty());
    double previousEnd = 0;
    for (const SunburstSegment& segment : layout.segments) {
        SCOPED_TRACE(segment.id());
        EXPECT_TRUE(std::isfinite(segment.start) && std::isfinite(segment.end));
        // A sibling left without room must be dropped rather than kept as an empty or reversed
        // arc.
        EXPECT_GT(segment.end, segment.start);
        EXPECT_LE(segment.end, 1.0);
        // Order is checked in the first ring alone, because deeper segments lie within their
        // parent's range and would start before the previous end.
        if (segment.depth == 1) {
            EXPECT_GE(segment.start, previousEnd - 1e-12);
            previousEnd = segment.end;
        }
    }
}

TEST(SunburstLayout, AFolderOfAHundredThousandChildrenFoldsTheSmallOnes)
{
    std::vector<test::TreeNode> nodes;
    nodes.push_back(file(0, "large", 1'000'000));
    // Each small file is 10 / 2000000 of the turn; folding turns a hundred thousand of them into
    // one segment of half the turn.
    for (int index = 0; index < 100'000; ++index)
        nodes.push_back(file(0, "n" + std::to_string(index), 10));
    const MapFixture map(2'000'000, nodes);
    const SunburstLayout layout = layoutOf(map);
    ASSERT_EQ(layout.segments.size(), 2u);
    EXPECT_NEAR(layout.segments[0].end, 0.5, 1e-12);
    EXPECT_EQ(layout.segments[1].node, -1);
    EXPECT_EQ(layout.segments[1].size, 1'000'000u);
    EXPECT_NEAR(layout.segments[1].end, 1.0, 1e-12);
}

TEST(SunburstGeometry, RadiiFollowTheViewDownToASmallestChart)
{
    // The outer radius is half the shorter side less 6, so 50 - 6 = 44, and the hole is 0.26 of
    // that, 11.44.
    const SunburstGeometry large = SunburstGeometry::forSize(100, 100, 5);
    EXPECT_DOUBLE_EQ(large.outerRadius, 44);
    EXPECT_DOUBLE_EQ(large.holeRadius, 11.44);
    // Here 30 - 6 would give 24, so the minimum of 40 applies, and the hole follows the raised
    // radius. The chart is then larger than the view.
    const SunburstGeometry small = SunburstGeometry::forSize(60, 60, 5);
    EXPECT_DOUBLE_EQ(small.outerRadius, 40);
    EXPECT_DOUBLE_EQ(small.holeRadius, 10.4);
    const SunburstGeometry wide = SunburstGeometry::forSize(300, 112, 5);
    EXPECT_DOUBLE_EQ(wide.outerRadius, 50);
    EXPECT_EQ(wide.center, (ChartPoint { 150, 56 }));
}

TEST(SunburstLayout, HitTestFindsRingAndFractionWithEdgesInside)
{
    // A 112 x 112 chart: outer radius 50, hole 13, rings 7.4 wide, centre (56, 56).
    struct Case {
        ChartPoint point;
        std::optional<SunburstHit> hit;
    };
    // Fractions run clockwise from the top, with y growing downwards. A point 30 to the right is
    // (30 - 13) / 7.4 = 2.3 ring widths past the hole, hence ring 3 at 0.25. The outer edge is
    // exactly 5 widths out and must still count as ring 5, not a sixth.
    const std::vector<Case> cases {
        { { 56, 56 - 13 }, SunburstHit { 1, 0 } }, // on the hole's edge
        { { 56, 56 - 12.99 }, std::nullopt }, // in the hole
        { { 56, 56 - 50 }, SunburstHit { 5, 0 } }, // on the outer edge
        { { 56, 56 - 50.01 }, std::nullopt }, { { 56 + 30, 56 }, SunburstHit { 3, 0.25 } }, // straight right
        { { 56, 56 + 20 }, SunburstHit { 1, 0.5 } }, // straight below
        { { 56 - 45, 56 }, SunburstHit { 5, 0.75 } }, // straight left
        { { 56, 56 - (13 + 7.4 + 1e-9) }, SunburstHit { 2, 0 } }, // just past the first ring
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.point.x << "," << each.point.y);
        const auto hit = SunburstLayout::hitTest(each.point, 112, 112, 5);
        // Asserted before the comparison because a point that should miss has no ring or fraction
        // to read.
        ASSERT_EQ(hit.has_value(), each.hit.has_value());
        if (hit) {
            EXPECT_EQ(hit->ring, each.hit->ring);
            EXPECT_NEAR(hit->fraction, each.hit->fraction, 1e-12);
        }
    }
    // A hair left of twelve o'clock is just under a full turn, never 1.
    const auto nearlyFull = SunburstLayout::hitTest({ 56 - 1e-12, 56 - 30 }, 112, 112, 5);
    ASSERT_TRUE(nearlyFull);
    EXPECT_LT(nearlyFull->fraction, 1.0);
}

TEST(SunburstLayout, SegmentAtUsesStartInclusiveEndExclusive)
{
    const MapFixture map = nestedTree();
    const SunburstLayout layout = layoutOf(map);
    EXPECT_EQ(layout.segmentAt({ 1, 0.0 })->node, 1);
    // 0.6 ends a and starts b. Giving it to b means that no boundary belongs to two segments or to
    // none.
    EXPECT_EQ(layout.segmentAt({ 1, 0.6 })->node, 2);
    EXPECT_EQ(layout.segmentAt({ 2, 0.4 })->node, 5);
    EXPECT_EQ(layout.segmentAt({ 2, 0.7 }), nullptr); // b is a file: nothing outside it
    EXPECT_EQ(layout.segmentAt({ 3, 0.5 })->node, 6);
    EXPECT_EQ(SunburstLayout {}.segmentAt({ 1, 0.5 }), nullptr);
}

TEST(SunburstTransition, ZoomsInToASegmentAndOutToTheOldCentre)
{
    const MapFixture map = nestedTree();
    const SunburstLayout root = layoutOf(map);
    const SunburstLayout a = layoutOf(map, 1);
    // The new centre is looked up in the old layout; node 1 is found there at 0 to 0.6 in ring 1,
    // so the zoom starts from that place.
    EXPECT_EQ(SunburstTransition::between(&root, a, *map.tree),
        (SunburstTransition { SunburstTransition::Kind::zoomIn, 0, 0.6, 1 }));
    // Zooming out reverses the lookup: the old centre is searched for in the new layout.
    EXPECT_EQ(SunburstTransition::between(&a, root, *map.tree),
        (SunburstTransition { SunburstTransition::Kind::zoomOut, 0, 0.6, 1 }));
    EXPECT_EQ(SunburstTransition::between(nullptr, a, *map.tree), SunburstTransition {});
    const SunburstLayout c = layoutOf(map, 3);
    // a and c are siblings, so neither layout contains the other's centre, and the default
    // transition is used, as on first display.
    EXPECT_EQ(SunburstTransition::between(&a, c, *map.tree), SunburstTransition {});
}

TEST(SunburstTransition, DrawnPositionsMoveFromTheOldPlaceToTheNew)
{
    const SunburstGeometry geometry = SunburstGeometry::forSize(112, 112, 5);
    SunburstSegment segment;
    segment.node = 4;
    segment.depth = 1;
    segment.start = 0.5;
    segment.end = 1.0;
    const SunburstTransition in { SunburstTransition::Kind::zoomIn, 0.2, 0.4, 1 };

    // At progress 0 the new chart is squeezed into the range 0.2 to 0.4 it grew from: 0.2 + 0.5 *
    // 0.2 = 0.3. It also sits one ring further out, because the new centre was in ring 1.
    const auto atStart = drawnSegment(segment, in, 0, geometry, 5);
    ASSERT_TRUE(atStart);
    EXPECT_NEAR(atStart->start, 0.3, 1e-12);
    EXPECT_NEAR(atStart->end, 0.4, 1e-12);
    EXPECT_NEAR(atStart->opacity, 0.35, 1e-12);
    EXPECT_NEAR(atStart->innerRadius, 13 + 7.4, 1e-12);

    // At full progress the segment has its own angles, its own ring and full opacity, so nothing
    // jumps when the animation ends.
    const auto atEnd = drawnSegment(segment, in, 7, geometry, 5); // clamped to 1
    ASSERT_TRUE(atEnd);
    EXPECT_NEAR(atEnd->start, 0.5, 1e-12);
    EXPECT_NEAR(atEnd->opacity, 1, 1e-12);
    EXPECT_NEAR(atEnd->innerRadius, 13, 1e-12);

    // Zooming out: rings inside the old centre's ring stay hidden until they reach the first ring.
    const SunburstTransition out { SunburstTransition::Kind::zoomOut, 0.2, 0.4, 2 };
    EXPECT_FALSE(drawnSegment(segment, out, 0.5, geometry, 5));
    const auto arrived = drawnSegment(segment, out, 1, geometry, 5);
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(arrived->opacity, 1, 1e-12);

    // Thinner than 0.0002 of a turn: not drawn.
    segment.end = segment.start + 0.0001;
    EXPECT_FALSE(drawnSegment(segment, SunburstTransition {}, 1, geometry, 5));
}

} // namespace
} // namespace spacehound
