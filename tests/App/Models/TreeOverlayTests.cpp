/*
 * Tests that hiding and unhiding paths in a TreeOverlay keeps its figures consistent while the
 * scan tree itself stays const. The tests share one small sample tree, change an overlay by path
 * and then read it back by node number: what is taken off each folder above, the sizes, file
 * counts and child order that result, and the revision. The no-change cases are data rows of Step
 * functions, run later against a fresh overlay.
 */
#include <QTest>

#include <functional>

#include "App/Models/TreeOverlay.hpp"
#include "TreeFixture.hpp"

using namespace spacehound;

namespace {

// /r (1500)
//   o (1200): a (1000): f (100), g (900); h (200)
//   z (300)
enum Node : std::int32_t { root = 0, o = 1, z = 2, a = 3, h = 4, f = 5, g = 6 };

std::shared_ptr<const ScanTree> sampleTree()
{
    // Row order fixes the node numbers: the root is 0 and the rows count up from 1, so reordering
    // them breaks the enum above. Folder rows end with their file count: a holds f and g (2), and
    // o adds h (3).
    return test::makeTree("/r", 1500, 4,
        {
            { root, "o", 1200, true, 3 },
            { root, "z", 300 },
            { o, "a", 1000, true, 2 },
            { o, "h", 200 },
            { a, "f", 100 },
            { a, "g", 900 },
        });
}

using Step = std::function<void(TreeOverlay&, const ScanTree&)>;

Step hide(const char* path)
{
    // Captures the pointer, not the text, so the path must outlive the Step; the string literals
    // passed below do.
    return [path](TreeOverlay& overlay, const ScanTree& tree) { overlay.hide(path, tree); };
}

Step unhide(const char* path)
{
    return [path](TreeOverlay& overlay, const ScanTree& tree) { overlay.unhide(path, tree); };
}

} // namespace

// QTest's data columns and QFETCH need Step as a metatype, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Step)

class TreeOverlayTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hidingAFileThenItsFolderTakesEachByteOffOnce()
    {
        const auto tree = sampleTree();
        TreeOverlay overlay;
        overlay.hide("/r/o/a/f", *tree);
        overlay.hide("/r/o/a", *tree);

        QCOMPARE(overlay.revision, 2);
        // Hiding f took 100 off a, o and the root, so hiding a removes only the 900 still showing.
        // o then loses 100 + 900 = 1000, not 1100.
        QCOMPARE(overlay.hiddenSizes.at(a), 900u);
        QCOMPARE(overlay.hiddenFiles.at(a), 1);
        QCOMPARE(overlay.subtracted.at(o), 1000u);
        QCOMPARE(overlay.subtracted.at(root), 1000u);
        QCOMPARE(overlay.subtractedFiles.at(o), 2);
        QVERIFY(overlay.hidden.contains(f));
        QCOMPARE(overlay.effectiveSize(o, *tree), 200u);
        QCOMPARE(overlay.effectiveSize(root, *tree), 500u);
        QCOMPARE(overlay.effectiveFiles(o, *tree), 1);

        overlay.unhide("/r/o/a", *tree);
        QCOMPARE(overlay.revision, 3);
        // The file inside stays hidden, so its 100 bytes stay off.
        QCOMPARE(overlay.subtracted.at(o), 100u);
        QCOMPARE(overlay.subtracted.at(root), 100u);
        QCOMPARE(overlay.subtracted.at(a), 100u);
        QCOMPARE(overlay.subtractedFiles.at(root), 1);
        QVERIFY(overlay.hidden.contains(f));
        QVERIFY(!overlay.hiddenSizes.contains(a));
        QCOMPARE(overlay.effectiveSize(a, *tree), 900u);
        QCOMPARE(overlay.effectiveSize(root, *tree), 1400u);
    }

    void changesThatChangeNothingKeepTheRevision_data()
    {
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("step");
        // Declared as Step because a bare lambda has its own type, which would not match the
        // column's.
        const Step nothing = [](TreeOverlay&, const ScanTree&) {};
        QTest::newRow("hide outside the tree") << nothing << hide("/elsewhere/o");
        QTest::newRow("hide a missing name") << nothing << hide("/r/o/missing");
        // /r/oz begins with the text of /r/o but names no node, so paths must match by whole
        // components.
        QTest::newRow("hide a sibling sharing a prefix") << nothing << hide("/r/oz");
        QTest::newRow("hide twice") << hide("/r/o/a") << hide("/r/o/a");
        QTest::newRow("hide inside a hidden folder") << hide("/r/o") << hide("/r/o/a/f");
        QTest::newRow("unhide what was never hidden") << hide("/r/z") << unhide("/r/o");
        QTest::newRow("unhide inside a hidden folder") << hide("/r/o") << unhide("/r/o/a");
    }

    void changesThatChangeNothingKeepTheRevision()
    {
        QFETCH(Step, before);
        QFETCH(Step, step);
        const auto tree = sampleTree();
        TreeOverlay overlay;
        before(overlay, *tree);
        // Copied after the setup step, so the comparison covers only what the second step does.
        const TreeOverlay expected = overlay;
        step(overlay, *tree);
        QVERIFY(overlay == expected);
    }

    void sizesAndCountsNeverGoBelowZero()
    {
        const auto tree = sampleTree();
        TreeOverlay overlay;
        overlay.hide("/r/z", *tree);
        // More than o holds (1200 bytes, 3 files), so a plain subtraction would go below zero.
        overlay.subtracted[o] = 5000;
        overlay.subtractedFiles[o] = 7;
        QCOMPARE(overlay.effectiveSize(o, *tree), 0u);
        QCOMPARE(overlay.effectiveFiles(o, *tree), 0);
        QCOMPARE(overlay.effectiveSize(z, *tree), 0u);
        QCOMPARE(overlay.effectiveFiles(z, *tree), 0);

        // Unhiding more than is left clamps each folder's entry at 0.
        TreeOverlay shrunk;
        shrunk.hide("/r/o/a", *tree);
        // Hiding a took 1000 bytes and 2 files off o; with only 10 and 1 left there, unhiding
        // gives back more than the entry holds.
        shrunk.subtracted[o] = 10;
        shrunk.subtractedFiles[o] = 1;
        shrunk.unhide("/r/o/a", *tree);
        QCOMPARE(shrunk.subtracted.at(o), 0u);
        QCOMPARE(shrunk.subtractedFiles.at(o), 0);
        QCOMPARE(shrunk.subtracted.at(root), 0u);
    }

    void hidingTheRootLeavesNoEntries()
    {
        const auto tree = sampleTree();
        TreeOverlay overlay;
        overlay.hide("/r", *tree);
        QCOMPARE(overlay.revision, 1);
        QCOMPARE(overlay.effectiveSize(root, *tree), 0u);
        // The root has no folder above it to subtract from; its size is 0 because it is hidden
        // itself.
        QVERIFY(overlay.subtracted.empty());
        const auto stored = tree->children(root);
        QCOMPARE(
            overlay.visibleChildren(root, *tree), std::vector<std::int32_t>(stored.begin(), stored.end()));
    }

    void visibleChildrenLeaveOutHiddenOnesAndFollowTheShownSizes()
    {
        const auto tree = sampleTree();
        TreeOverlay overlay;
        QCOMPARE(overlay.visibleChildren(o, *tree), (std::vector<std::int32_t> { a, h }));
        overlay.hide("/r/o/a/g", *tree);
        QCOMPARE(overlay.visibleChildren(a, *tree), std::vector<std::int32_t> { f });
        // With g hidden, a shows 1000 - 900 = 100 and falls behind h at 200.
        QCOMPARE(overlay.visibleChildren(o, *tree), (std::vector<std::int32_t> { h, a })); // a shrank to 100
        // o now shows 300 bytes, as z does: equal sizes keep the tree's order.
        QCOMPARE(overlay.visibleChildren(root, *tree), (std::vector<std::int32_t> { o, z }));
    }

    void aHiddenFolderHidesEverythingBelowIt()
    {
        const auto tree = sampleTree();
        TreeOverlay overlay;
        QVERIFY(!overlay.hasHiddenAncestor(f, *tree));
        overlay.hide("/r/o/a", *tree);
        // The hidden node counts as well as those below it, so a itself is included.
        for (const std::int32_t node : { a, f, g })
            QVERIFY(overlay.hasHiddenAncestor(node, *tree));
        for (const std::int32_t node : { root, o, h, z })
            QVERIFY(!overlay.hasHiddenAncestor(node, *tree));
    }
};

QTEST_GUILESS_MAIN(TreeOverlayTests)
#include "TreeOverlayTests.moc"
