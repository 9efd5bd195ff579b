/*
 * Checks how NodeColoring::build turns two lists of paths, candidates and tray items, into
 * per-node categories, staged marks and the reclaimable bytes inside folders. Paths are matched to
 * nodes of a scan tree, and the results are then asked for by node number, as noted beside each
 * node in homeTree. A node's own category, the sum for the folders above it and the category
 * inherited by what lies below it are three separate answers, and the tests keep them apart.
 */
#include <gtest/gtest.h>

#include <limits>

#include "App/ViewCore/NodeColoring.hpp"
#include "MapFixture.hpp"

namespace spacehound {
namespace {

using test::file;
using test::folder;
using test::MapFixture;

// /r: home (700) holding cache (300, holding inner 100) and logs (200); other (300).
MapFixture homeTree()
{
    return MapFixture(1000,
        {
            folder(0, "home", 700), // 1
            file(0, "other", 300), // 2
            folder(1, "cache", 300), // 3
            folder(1, "logs", 200), // 4
            file(3, "inner", 100), // 5
        });
}

TEST(NodeColoring, TrayItemsWinOverCandidatesAndAreStaged)
{
    const MapFixture map = homeTree();
    const NodeColoring coloring = NodeColoring::build(*map.tree,
        { { "/r/home/cache", ReclaimCategory::caches }, { "/r/home/logs", ReclaimCategory::logs } },
        { { "/r/home/cache", ReclaimCategory::userSelected }, { "/elsewhere/x", ReclaimCategory::trash } });
    // Node 3 is in both lists and the tray's category wins. The path outside the tree matches no
    // node, so it counts neither as categorised nor as staged.
    EXPECT_EQ(coloring.category(3), ReclaimCategory::userSelected);
    EXPECT_EQ(coloring.category(4), ReclaimCategory::logs);
    EXPECT_TRUE(coloring.isStaged(3));
    EXPECT_FALSE(coloring.isStaged(4));
    EXPECT_EQ(coloring.categories.size(), 2u);
    EXPECT_EQ(coloring.staged.size(), 1u);
}

// home holds cache 300 + logs 200 = 500, and caches leads with the larger part. Counting inner
// again would give 600 and bring logs level with caches at 300.
TEST(NodeColoring, FoldersAboveCategorisedItemsCountTheirBytesOnce)
{
    const MapFixture map = homeTree();
    const NodeColoring coloring = NodeColoring::build(*map.tree,
        { { "/r/home/cache", ReclaimCategory::caches }, { "/r/home/cache/inner", ReclaimCategory::logs },
            { "/r/home/logs", ReclaimCategory::logs } },
        {});
    // inner lies inside the categorised cache: it adds nothing.
    EXPECT_EQ(coloring.reclaimable(1), (ReclaimableInside { 500, ReclaimCategory::caches }));
    EXPECT_EQ(coloring.reclaimable(0), (ReclaimableInside { 500, ReclaimCategory::caches }));
    // A folder with a category of its own gets no sum, even though inner inside it is categorised
    // as well.
    EXPECT_EQ(coloring.reclaimable(3), std::nullopt);
    EXPECT_EQ(coloring.reclaimable(2), std::nullopt);
}

TEST(NodeColoring, EqualTotalsPickTheCategoryDeclaredFirst)
{
    const MapFixture map(400, { folder(0, "f", 400), file(1, "x", 200), file(1, "y", 200) });
    // Both orders of the candidates must give the same winner at 200 bytes each, so a tie can't
    // depend on which path was listed first.
    for (const bool reversed : { false, true }) {
        std::vector<NodeColoring::CategorisedPath> candidates { { "/r/f/x", ReclaimCategory::logs },
            { "/r/f/y", ReclaimCategory::caches } };
        if (reversed)
            std::swap(candidates[0], candidates[1]);
        const NodeColoring coloring = NodeColoring::build(*map.tree, candidates, {});
        EXPECT_EQ(coloring.reclaimable(1)->category, ReclaimCategory::caches);
    }
}

TEST(NodeColoring, InheritedCategoryIsTheNearestCategorisedAncestors)
{
    const MapFixture map = homeTree();
    const NodeColoring coloring
        = NodeColoring::build(*map.tree, { { "/r/home/cache", ReclaimCategory::caches } }, {});
    EXPECT_EQ(coloring.inheritedCategory(5, *map.tree), ReclaimCategory::caches);
    // The search starts at the node itself, so a categorised folder reports its own category; its
    // sibling logs gets nothing from it.
    EXPECT_EQ(coloring.inheritedCategory(3, *map.tree), ReclaimCategory::caches);
    EXPECT_EQ(coloring.inheritedCategory(4, *map.tree), std::nullopt);
    EXPECT_EQ(NodeColoring {}.inheritedCategory(5, *map.tree), std::nullopt);

    const NodeColoring rootCategorised
        = NodeColoring::build(*map.tree, { { "/r", ReclaimCategory::trash } }, {});
    // The root has no folder above it to carry a sum, yet everything below it still inherits its
    // category.
    EXPECT_TRUE(rootCategorised.reclaimableInside.empty());
    EXPECT_EQ(rootCategorised.inheritedCategory(5, *map.tree), ReclaimCategory::trash);
}

// Two sizes of the largest 64-bit value would wrap to one less than that value; the sum must stop
// at the maximum. One below the limit would look plausible, so the comparison is exact.
TEST(NodeColoring, TotalsSaturateInsteadOfWrapping)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    const MapFixture map(most, { folder(0, "f", most), file(1, "x", most), file(1, "y", most) });
    const NodeColoring coloring = NodeColoring::build(
        *map.tree, { { "/r/f/x", ReclaimCategory::caches }, { "/r/f/y", ReclaimCategory::caches } }, {});
    EXPECT_EQ(coloring.reclaimable(1)->bytes, most);
}

} // namespace
} // namespace spacehound
