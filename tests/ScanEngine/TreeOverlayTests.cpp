/*
 * Checks that hiding paths in an overlay gives the right sizes, counts and child lists while the
 * tree itself stays unchanged. Each test takes the same sample tree, hides or unhides by path, and
 * then reads the overlay's maps or the effective values derived from them. Hiding a node adds the
 * size it still shows to what is subtracted from every folder above it, and unhiding takes that
 * amount off again, so no byte is counted twice.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ScanEngine/TreeOverlay.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

// /r (1500)
//   o (1200): a (1000): f (100), g (900); h (200)
//   z (300)
enum Node : std::int32_t { root = 0, o = 1, z = 2, a = 3, h = 4, f = 5, g = 6 };

// The order of this list must match the enum, since nodes are numbered by position. Folder totals
// are given by hand and have to agree with the files below: o is a (1000) plus h (200), with 3
// files.
std::shared_ptr<const ScanTree> sampleTree()
{
    return test::makeTree("/r", 1500, 4,
        {
            test::folder(root, "o", 1200, 3),
            { root, "z", 300 },
            test::folder(o, "a", 1000, 2),
            { o, "h", 200 },
            { a, "f", 100 },
            { a, "g", 900 },
        });
}

using Step = std::function<void(TreeOverlay&, const ScanTree&)>;

// The returned step keeps only the pointer, so the path must live as long as the step does; string
// literals do.
Step hide(const char* path)
{
    return [path](TreeOverlay& overlay, const ScanTree& tree) { overlay.hide(path, tree); };
}

Step unhide(const char* path)
{
    return [path](TreeOverlay& overlay, const ScanTree& tree) { overlay.unhide(path, tree); };
}

TEST(TreeOverlay, HidingAFileThenItsFolderTakesEachByteOffOnce)
{
    const auto tree = sampleTree();
    TreeOverlay overlay;
    overlay.hide("/r/o/a/f", *tree);
    // With f hidden, a shows only 900 bytes and 1 file, and that is what gets recorded for it. The
    // folders above then reach 100 + 900 = 1000 and not 1100.
    overlay.hide("/r/o/a", *tree);

    EXPECT_EQ(overlay.revision, 2);
    EXPECT_EQ(overlay.hiddenSizes.at(a), 900u);
    EXPECT_EQ(overlay.hiddenFiles.at(a), 1);
    EXPECT_EQ(overlay.subtracted.at(o), 1000u);
    EXPECT_EQ(overlay.subtracted.at(root), 1000u);
    EXPECT_EQ(overlay.subtractedFiles.at(o), 2);
    EXPECT_TRUE(overlay.hidden.contains(f));
    EXPECT_EQ(overlay.effectiveSize(o, *tree), 200u);
    EXPECT_EQ(overlay.effectiveSize(root, *tree), 500u);
    EXPECT_EQ(overlay.effectiveFiles(o, *tree), 1);

    // Unhiding a gives back the recorded 900, not its full 1000, which would also return the bytes
    // of the file that is still hidden.
    overlay.unhide("/r/o/a", *tree);
    EXPECT_EQ(overlay.revision, 3);
    // The file inside stays hidden, so its 100 bytes stay off.
    EXPECT_EQ(overlay.subtracted.at(o), 100u);
    EXPECT_EQ(overlay.subtracted.at(root), 100u);
    EXPECT_EQ(overlay.subtracted.at(a), 100u);
    EXPECT_EQ(overlay.subtractedFiles.at(root), 1);
    EXPECT_TRUE(overlay.hidden.contains(f));
    EXPECT_FALSE(overlay.hiddenSizes.contains(a));
    EXPECT_EQ(overlay.effectiveSize(a, *tree), 900u);
    EXPECT_EQ(overlay.effectiveSize(root, *tree), 1400u);
}

TEST(TreeOverlay, ChangesThatChangeNothingKeepTheRevision)
{
    struct Case {
        const char* name;
        Step before;
        Step step;
    };
    const Step nothing = [](TreeOverlay&, const ScanTree&) {};
    // Paths are compared by whole parts: "/r/oz" begins with "/r/o" but is no node. Hiding inside
    // a hidden folder has to be ignored, or the 100 bytes of f would be taken off a second time.
    const Case cases[] = {
        { "hide outside the tree", nothing, hide("/elsewhere/o") },
        { "hide a missing name", nothing, hide("/r/o/missing") },
        { "hide a sibling sharing a prefix", nothing, hide("/r/oz") },
        { "hide twice", hide("/r/o/a"), hide("/r/o/a") },
        { "hide inside a hidden folder", hide("/r/o"), hide("/r/o/a/f") },
        { "unhide what was never hidden", hide("/r/z"), unhide("/r/o") },
        { "unhide inside a hidden folder", hide("/r/o"), unhide("/r/o/a") },
    };
    const auto tree = sampleTree();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TreeOverlay overlay;
        test.before(overlay, *tree);
        // The copy is taken after the preparing step, so the comparison covers only what the step
        // under test does.
        const TreeOverlay expected = overlay;
        test.step(overlay, *tree);
        EXPECT_TRUE(overlay == expected);
    }
}

TEST(TreeOverlay, SizesAndCountsNeverGoBelowZero)
{
    const auto tree = sampleTree();
    TreeOverlay overlay;
    overlay.hide("/r/z", *tree);
    // 5000 is more than the 1200 bytes of o. Sizes are unsigned, so a plain subtraction would wrap
    // to a huge number instead of stopping at 0.
    overlay.subtracted[o] = 5000;
    overlay.subtractedFiles[o] = 7;
    EXPECT_EQ(overlay.effectiveSize(o, *tree), 0u);
    EXPECT_EQ(overlay.effectiveFiles(o, *tree), 0);
    EXPECT_EQ(overlay.effectiveSize(z, *tree), 0u);
    EXPECT_EQ(overlay.effectiveFiles(z, *tree), 0);

    // Unhiding more than is left clamps each folder's entry at 0.
    TreeOverlay shrunk;
    shrunk.hide("/r/o/a", *tree);
    // Hiding a put 1000 bytes and 2 files here. With only 10 and 1 left, giving back the full
    // amounts has to stop at 0 for o, while the root's 1000 comes out at exactly 0. Reading with
    // at() also requires that the entries still exist.
    shrunk.subtracted[o] = 10;
    shrunk.subtractedFiles[o] = 1;
    shrunk.unhide("/r/o/a", *tree);
    EXPECT_EQ(shrunk.subtracted.at(o), 0u);
    EXPECT_EQ(shrunk.subtractedFiles.at(o), 0);
    EXPECT_EQ(shrunk.subtracted.at(root), 0u);
}

TEST(TreeOverlay, HidingTheRootLeavesNoEntries)
{
    const auto tree = sampleTree();
    TreeOverlay overlay;
    overlay.hide("/r", *tree);
    EXPECT_EQ(overlay.revision, 1);
    EXPECT_EQ(overlay.effectiveSize(root, *tree), 0u);
    // Amounts are recorded on the folders above a hidden node, and the root has none. Its child
    // list stays complete as well, because only children that are hidden themselves are left out.
    EXPECT_TRUE(overlay.subtracted.empty());
    const auto stored = tree->children(root);
    EXPECT_EQ(overlay.visibleChildren(root, *tree), std::vector<std::int32_t>(stored.begin(), stored.end()));
}

TEST(TreeOverlay, VisibleChildrenLeaveOutHiddenOnesAndFollowTheShownSizes)
{
    const auto tree = sampleTree();
    TreeOverlay overlay;
    EXPECT_EQ(overlay.visibleChildren(o, *tree), (std::vector<std::int32_t> { a, h }));
    // Without g, a shows 100 bytes and falls behind h with 200, so the order has to follow the
    // shown sizes and not the stored ones.
    overlay.hide("/r/o/a/g", *tree);
    EXPECT_EQ(overlay.visibleChildren(a, *tree), std::vector<std::int32_t> { f });
    EXPECT_EQ(overlay.visibleChildren(o, *tree), (std::vector<std::int32_t> { h, a })); // a shrank to 100
    // o now shows 300 bytes, as z does: equal sizes keep the tree's order.
    EXPECT_EQ(overlay.visibleChildren(root, *tree), (std::vector<std::int32_t> { o, z }));
}

TEST(TreeOverlay, AHiddenFolderHidesEverythingBelowIt)
{
    const auto tree = sampleTree();
    TreeOverlay overlay;
    EXPECT_FALSE(overlay.hasHiddenAncestor(f, *tree));
    overlay.hide("/r/o/a", *tree);
    // The hidden folder itself counts, not just what lies below it; its parent and its sibling do
    // not.
    for (const std::int32_t node : { a, f, g })
        EXPECT_TRUE(overlay.hasHiddenAncestor(node, *tree)) << node;
    for (const std::int32_t node : { root, o, h, z })
        EXPECT_FALSE(overlay.hasHiddenAncestor(node, *tree)) << node;
}

} // namespace
} // namespace spacehound
