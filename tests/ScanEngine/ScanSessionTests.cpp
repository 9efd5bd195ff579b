/*
 * Runs real scans over trees on disk and compares the resulting ScanTree with independent
 * measurements: the readdir and statx walk of test::Reference, lstat on single paths, or du. Most
 * tests build a temporary folder, scan it through test::scanTree and look entries up by path with
 * nodeAt, while those concerned with progress, cancelling or errors hold the ScanSession
 * themselves. Where the worker count is varied, the same reference serves every count, so the
 * result must not depend on scheduling. Permission tests scan in a child process and report the
 * failed check by its return value. Tests that depend on privileges, mounting or a quiet /usr skip
 * when they cannot be judged.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <future>
#include <thread>

#include "ScanEngine/ScanSession.hpp"
#include "ScanFixture.hpp"
#include "SpacehoundCore/Fixture.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

// A missing path is recorded as a failure, but the caller goes on with node 0, the root, instead
// of reading an empty optional. Later failures in the same test may therefore describe the root
// and not the entry asked for.
std::int32_t nodeAt(const ScanTree& tree, const std::string& path)
{
    const std::optional<std::int32_t> node = tree.node(path);
    EXPECT_TRUE(node) << "no node for " << path;
    return node.value_or(0);
}

// The entries a scan must handle with care, placed at known paths below `root`; returns the deepest
// folder of a path longer than 1,023 bytes.
std::string makeOddEntries(const std::string& root)
{
    test::makeFolder(root + "/excluded/inner");
    // Entering the excluded folder by mistake would add 50 files and 250,000 logical bytes, so it
    // shows in every total.
    for (int i = 0; i < 50; ++i)
        test::writeFile(root + "/excluded/inner/file" + std::to_string(i), std::string(5000, 'e'));
    test::makeFolder(root + "/Tool.app/Contents/MacOS");
    test::writeFile(root + "/Tool.app/Contents/MacOS/tool", std::string(9000, 't'));
    // The leading dot and the .app ending together must give one folder both the hidden and the
    // package flag.
    test::makeFolder(root + "/.Hidden.app");
    test::makeFolder(root + "/long");
    const std::string longFolder = test::makeLongPath(root + "/long", 1100, "leaf", std::string(7000, 'l'));
    test::makeFolder(root + "/links");
    // 6,000 bytes need more than one 4 KiB block, and the second name lies in another folder, so
    // either name may be met first. Counting both would give 16,384 bytes instead of 8,192.
    test::writeFile(root + "/first", std::string(6000, 'h'));
    test::makeHardLink(root + "/first", root + "/links/second");
    test::makeSymlink(root + "/links", root + "/folder-link");
    test::makeSymlink("nowhere", root + "/dangling");
    EXPECT_EQ(::mkfifo((root + "/fifo").c_str(), 0644), 0);
    test::makeFolder(root + "/odd-\xff");
    // The bytes 0xFF and 0xFE never occur in UTF-8. A hex escape takes in every hex digit after
    // it, so the "/" and "." that follow are what end these two.
    test::writeFile(root + "/odd-\xff/inside-\xfe.txt", "odd");
    return longFolder;
}

// The exclusion is an absolute path below `root`. Tests that use it create that folder themselves,
// with makeOddEntries or directly.
ScanOptions excludingTheExcluded(const std::string& root, int workers)
{
    return ScanOptions(root, { root + "/excluded" }, workers);
}

// Every folder's children are listed larger first, then lower number first, and point back to it.
void expectChildOrder(const ScanTree& tree)
{
    // The assertions leave only this function, so the calling test carries on after a failure.
    // Children 5, 9 and 12 with 8192, 4096 and 4096 bytes pass in that order; listing 12 before 9
    // fails, because equal sizes must fall back to the lower number.
    for (std::int32_t node = 0; node < tree.nodeCount(); ++node) {
        const auto children = tree.children(node);
        for (std::size_t i = 1; i < children.size(); ++i) {
            const auto before = tree.allocatedSize(children[i - 1]);
            const auto after = tree.allocatedSize(children[i]);
            ASSERT_TRUE(before > after || (before == after && children[i - 1] < children[i]));
        }
        for (const std::int32_t child : children)
            ASSERT_EQ(tree.parent(child), node);
    }
}

TEST(ScanSession, TotalsEqualAnLstatReference)
{
    test::TemporaryFolder folder;
    const std::string root = folder.path();
    test::makeGeneratedTree(root, 55'000);
    makeOddEntries(root);
    // The reference gets the same exclusion as the scan, so both count the excluded folder as one
    // folder and neither looks inside.
    const auto reference = test::Reference::of(root, { root + "/excluded" });
    // Guards the test itself: if building the tree went wrong, equal totals over a few entries
    // would prove little.
    ASSERT_GE(reference.files + reference.folders, 50'000);
    for (const int workers : { 1, 8 }) {
        const auto tree = test::scanTree(excludingTheExcluded(root, workers));
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->totalAllocated(), reference.allocated) << workers << " workers";
        EXPECT_EQ(tree->totalLogical(), reference.logical) << workers << " workers";
        EXPECT_EQ(tree->totalFiles(), reference.files) << workers << " workers";
        EXPECT_EQ(tree->totalDirectories(), reference.folders) << workers << " workers";
        // The root has a node, but the reference counts only what lies below it, hence the extra
        // 1. Its own blocks are in the reference's allocated total all the same.
        EXPECT_EQ(tree->nodeCount(), 1 + reference.files + reference.folders);
        EXPECT_EQ(tree->inaccessibleCount(), 0);
        expectChildOrder(*tree);
    }
}

TEST(ScanSession, ExaminesALargeFolderEntryForEntry)
{
    // Enough entries that several workers examine the folder a piece each; every file has a size of its own,
    // so an entry that got another's details shows.
    test::TemporaryFolder folder;
    const std::string large = folder / "large";
    test::makeFolder(large);
    for (int i = 0; i < 3000; ++i) {
        const std::string path = large + "/f" + std::to_string(i);
        // Remainders 7, 13 and 21 each occur 30 times in 3,000, which scatters folders, symbolic
        // links and hard links among the plain files.
        if (i % 100 == 7) {
            test::makeFolder(path);
            test::writeFile(path + "/inside", std::string(static_cast<std::size_t>(i), 'i'));
        } else if (i % 100 == 13) {
            // The target is relative and names a plain file made one step earlier: f113 points to
            // f112. The link's own size is the length of that text, here 4 bytes.
            test::makeSymlink("f" + std::to_string(i - 1), path);
        } else if (i % 100 == 21) {
            // f121 becomes a second name of f120, which exists by now because remainder 20 always
            // makes a plain file.
            test::makeHardLink(large + "/f" + std::to_string(i - 1), path);
        } else {
            test::writeFile(path, std::string(static_cast<std::size_t>(i), 'x'));
        }
    }
    EXPECT_EQ(::mkfifo((large + "/fifo").c_str(), 0644), 0);
    const auto reference = test::Reference::of(folder.path());
    for (const int workers : { 1, 8 }) {
        const auto tree = test::scanTree(ScanOptions(folder.path(), {}, workers));
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->totalAllocated(), reference.allocated) << workers << " workers";
        EXPECT_EQ(tree->totalLogical(), reference.logical) << workers << " workers";
        EXPECT_EQ(tree->totalFiles(), reference.files) << workers << " workers";
        EXPECT_EQ(tree->totalDirectories(), reference.folders) << workers << " workers";
        const std::int32_t largeNode = nodeAt(*tree, large);
        // The loop's 3,000 entries and the FIFO make 3,001. The files inside the subfolders are
        // not direct children and stay out of this count.
        ASSERT_EQ(tree->childCount(largeNode), 3001) << workers << " workers";
        for (const std::int32_t child : tree->children(largeNode)) {
            const std::string path = tree->path(child);
            struct stat status { };
            // lstat does not follow links, so a symbolic link is compared by its own type and size
            // and not by its target's.
            ASSERT_EQ(::lstat(path.c_str(), &status), 0) << path;
            EXPECT_EQ(tree->isDirectory(child), S_ISDIR(status.st_mode)) << path;
            EXPECT_EQ(tree->flags(child).contains(NodeFlags::symlink), S_ISLNK(status.st_mode)) << path;
            if (S_ISDIR(status.st_mode)) {
                // The size check below reads the first child, so the count has to be asserted
                // first. A folder adds no logical size of its own, so f107 must show exactly the
                // 107 bytes of the file in it.
                ASSERT_EQ(tree->childCount(child), 1) << path;
                EXPECT_EQ(tree->logicalSize(child), tree->logicalSize(tree->children(child)[0])) << path;
            } else if (!tree->flags(child).contains(NodeFlags::hardlinkDuplicate)) {
                EXPECT_EQ(tree->logicalSize(child), static_cast<std::uint64_t>(status.st_size)) << path;
            }
        }
    }
}

TEST(ScanSession, RecordsOddEntriesAsTheyAre)
{
    test::TemporaryFolder folder;
    const std::string root = folder.path();
    const std::string longFolder = makeOddEntries(root);
    const auto tree = test::scanTree(excludingTheExcluded(root, 4));
    ASSERT_TRUE(tree);
    const ScanTree& t = *tree;

    const std::int32_t excluded = nodeAt(t, root + "/excluded");
    // Comparing the whole set also rules out extra flags, such as unreadable. The folder keeps its
    // node but contributes no blocks, not even its own.
    EXPECT_EQ(t.flags(excluded), NodeFlags({ NodeFlags::directory, NodeFlags::excluded }));
    EXPECT_EQ(t.childCount(excluded), 0);
    EXPECT_EQ(t.allocatedSize(excluded), 0u);

    const std::int32_t link = nodeAt(t, root + "/folder-link");
    EXPECT_TRUE(t.flags(link).contains(NodeFlags::symlink));
    EXPECT_FALSE(t.isDirectory(link));
    EXPECT_EQ(t.childCount(link), 0);
    EXPECT_EQ(t.fileCount(link), 1);
    EXPECT_GT(t.logicalSize(link), 0u) << "a link keeps its own size";

    const std::int32_t first = nodeAt(t, root + "/first");
    const std::int32_t second = nodeAt(t, root + "/links/second");
    // Exactly one of the two names must carry the flag. With four workers either folder may be
    // read first, so the test does not say which; the sum of the sizes below holds in both cases.
    EXPECT_NE(t.flags(first).contains(NodeFlags::hardlinkDuplicate),
        t.flags(second).contains(NodeFlags::hardlinkDuplicate));
    EXPECT_EQ(t.allocatedSize(first) + t.allocatedSize(second), 8192u)
        << "6,000 bytes take two 4 KiB blocks once";

    const std::int32_t package = nodeAt(t, root + "/Tool.app");
    EXPECT_TRUE(t.flags(package).contains(NodeFlags::package));
    EXPECT_FALSE(t.flags(package).contains(NodeFlags::insidePackage));
    for (const char* inside :
        { "/Tool.app/Contents", "/Tool.app/Contents/MacOS", "/Tool.app/Contents/MacOS/tool" })
        EXPECT_TRUE(t.flags(nodeAt(t, root + inside)).contains(NodeFlags::insidePackage)) << inside;
    EXPECT_EQ(t.kind(package), FileKind::application);
    // The exact set also shows that a package at the top is not marked as lying inside one.
    EXPECT_EQ(t.flags(nodeAt(t, root + "/.Hidden.app")),
        NodeFlags({ NodeFlags::directory, NodeFlags::package, NodeFlags::hidden }));

    const std::int32_t odd = nodeAt(t, root + "/odd-\xff/inside-\xfe.txt");
    EXPECT_EQ(t.name(odd), "inside-\xfe.txt");
    EXPECT_EQ(t.path(odd), root + "/odd-\xff/inside-\xfe.txt");
    // Names must be matched byte for byte. If invalid bytes were turned into a common replacement
    // character, this path would wrongly find the folder ending in 0xFF.
    EXPECT_EQ(t.node(root + "/odd-\xfe"), std::nullopt);

    const std::int32_t leaf = nodeAt(t, longFolder + "/leaf");
    EXPECT_EQ(t.path(leaf), longFolder + "/leaf");
    EXPECT_GE(t.path(leaf).size(), 1023u);
    EXPECT_EQ(t.logicalSize(leaf), 7000u);
    EXPECT_EQ(t.kind(nodeAt(t, root + "/fifo")), FileKind::other);
}

TEST(ScanSession, ProgressBeforeDuringAndAfter)
{
    test::TemporaryFolder folder;
    test::makeGeneratedTree(folder.path(), 10'000);
    // It has to exist to be counted in the tree's folder total. The generated names begin with
    // "d", "f", "odd-" or "bad", so none collides with it.
    test::makeFolder(folder / "excluded");
    auto session = ScanSession::create(excludingTheExcluded(folder.path(), 1));
    ASSERT_TRUE(session);
    ScanSession& scan = **session;
    EXPECT_EQ(scan.progress(), ScanProgress {});

    // The lambda uses the session by reference. `running` is declared after `session`, and a
    // future from std::async waits in its destructor, so even an assertion that returns early lets
    // the scan end before the session is destroyed.
    auto running = std::async(std::launch::async, [&] { return scan.run(); });
    ScanProgress previous;
    int snapshotsWithTopLevel = 0;
    while (running.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const ScanProgress now = scan.progress();
        // The scan can finish between the wait and this snapshot. bytesCounted is then back at 0,
        // and the check below that it never shrinks would fail for no reason.
        if (now.filesScanned > 0 && now.bytesCounted == 0)
            break; // finished: the storage went to the tree, which the tests below look at
        EXPECT_GE(now.filesScanned, previous.filesScanned);
        EXPECT_GE(now.directoriesScanned, previous.directoriesScanned);
        EXPECT_GE(now.bytesCounted, previous.bytesCounted);
        ASSERT_LE(now.topLevel.size(), 12u);
        for (std::size_t i = 1; i < now.topLevel.size(); ++i)
            EXPECT_GE(now.topLevel[i - 1].bytes, now.topLevel[i].bytes);
        snapshotsWithTopLevel += now.topLevel.empty() ? 0 : 1;
        previous = now;
    }
    const auto tree = running.get();
    ASSERT_TRUE(tree);
    // The loop only tallies snapshots with a top-level list, as early ones may have none. At least
    // one must have been seen, or the size and order checks above never ran on real entries.
    EXPECT_GT(snapshotsWithTopLevel, 0);

    // After the finish the counters keep their final values; the storage has gone to the tree.
    const ScanProgress after = scan.progress();
    EXPECT_EQ(after.filesScanned, (*tree)->totalFiles());
    // The two numbers agree because two differences cancel out. With 1,500 generated folders the
    // tree counts 1,501, the excluded one included and the root not; the scan reads the 1,500 and
    // the root, also 1,501.
    EXPECT_EQ(after.directoriesScanned, (*tree)->totalDirectories())
        << "the root is read, the excluded folder not";
    EXPECT_GT(after.elapsed, 0);
    EXPECT_GT(after.itemsPerSecond(), 0);
    EXPECT_EQ(after.bytesCounted, 0u);
    EXPECT_TRUE(after.topLevel.empty());
}

TEST(ScanSession, CancelStopsARunningScan)
{
    test::TemporaryFolder folder;
    test::makeGeneratedTree(folder.path(), 10'000);
    auto session = ScanSession::create(ScanOptions(folder.path(), {}, 1));
    ASSERT_TRUE(session);
    ScanSession& scan = **session;
    std::stop_source stop;
    auto running = std::async(std::launch::async, [&] { return scan.run(stop.get_token()); });
    // Waits until a folder has been read, so that the stop reaches a scan under way and not one
    // that has yet to start.
    while (scan.progress().directoriesScanned == 0)
        std::this_thread::yield();
    stop.request_stop();
    const auto result = running.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), ScanError::cancelled());
    EXPECT_EQ(result.error().description(), "The scan was stopped.");
    // About 15 percent of 10,000 entries are folders, so a full scan would read roughly 1,500.
    // Staying below 1,000 shows that it ended early.
    EXPECT_LT(scan.progress().directoriesScanned, 1000) << "the workers stopped taking folders";
}

TEST(ScanSession, CancelBeforeRunReadsNothing)
{
    test::TemporaryFolder folder;
    test::makeFolder(folder / "a/b");
    auto session = ScanSession::create(ScanOptions(folder.path()));
    ASSERT_TRUE(session);
    (*session)->cancel();
    // The cancellation came before the run and must persist: run() has to report it, not clear it
    // and start afresh.
    const auto result = (*session)->run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, ScanError::Case::cancelled);
    EXPECT_EQ((*session)->progress().directoriesScanned, 0);
}

TEST(ScanSession, WithoutWorkersTheTreeHoldsTheRootOnly)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "file", "x");
    // With no workers nobody reads the root, so the file on disk gets no node. The run must still
    // end, and with a tree instead of an error.
    const auto tree = test::scanTree(ScanOptions(folder.path(), {}, 0));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->nodeCount(), 1);
    EXPECT_EQ(tree->childStart(), (std::vector<std::int32_t> { 0, 0 }));
    EXPECT_TRUE(tree->childList().empty());
    EXPECT_EQ(tree->rootPath(), folder.path());
    EXPECT_EQ(tree->options().workerCount, 0);
}

TEST(ScanSession, RootErrorsNameThePathAsTyped)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "file", "x");
    test::makeSymlink("nowhere", folder / "dangling");
    // The trailing slash of "missing/" has to survive in both the error and its text. A dangling
    // link counts as not being a folder, not as missing, since the link itself exists.
    const struct {
        std::string root;
        ScanError::Case kind;
        std::string description;
    } cases[] = {
        { folder / "missing/", ScanError::Case::rootNotFound,
            "\u201C" + (folder / "missing/") + "\u201D doesn't exist." },
        { folder / "file", ScanError::Case::rootNotDirectory,
            "\u201C" + (folder / "file") + "\u201D isn't a folder." },
        { folder / "dangling", ScanError::Case::rootNotDirectory,
            "\u201C" + (folder / "dangling") + "\u201D isn't a folder." },
    };
    for (const auto& example : cases) {
        const auto session = ScanSession::create(ScanOptions(example.root));
        ASSERT_FALSE(session) << example.root;
        EXPECT_EQ(session.error(), (ScanError { example.kind, example.root }));
        EXPECT_EQ(session.error().description(), example.description);
    }
}

TEST(ScanSession, RootThroughALinkIsScannedAtItsResolvedPath)
{
    test::TemporaryFolder folder;
    test::makeFolder(folder / "real");
    test::writeFile(folder / "real/file", "x");
    test::makeSymlink(folder / "real", folder / "link");
    const auto tree = test::scanTree(folder / "link");
    ASSERT_TRUE(tree);
    // The resolved path gives the tree its root path and name, while the options keep the link as
    // it was passed in. The comparison requires the temporary folder's own path to be free of
    // links.
    EXPECT_EQ(tree->rootPath(), folder / "real");
    EXPECT_EQ(tree->options().root, folder / "link");
    EXPECT_EQ(tree->name(0), "real");
    EXPECT_EQ(tree->totalFiles(), 1);
}

TEST(ScanSession, UnreadableFoldersAreCountedAndTheFirst500Kept)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    // The scan below runs without root's rights, because root could read the locked folders
    // regardless of their mode. The temporary folder is therefore opened to others, while the
    // folders set to 0700 stay closed to them.
    test::TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    test::makeFolder(folder / "readable");
    test::writeFile(folder / "readable/file", std::string(100, 'r'));
    for (int i = 0; i < 510; ++i) {
        const std::string locked = folder / ("locked" + std::to_string(i));
        test::makeFolder(locked);
        test::writeFile(locked + "/hidden", std::string(5000, 'h'));
        ::chmod(locked.c_str(), 0700);
    }
    test::makeFolder(folder / "private");
    test::writeFile(folder / "private/file", "x");
    ::chmod((folder / "private").c_str(), 0700);
    // The readable file, and every folder's own blocks: one that cannot be read still takes them, as du
    // counts them.
    std::uint64_t expectedAllocated = 4096;
    // Adds the 512 folders directly below the root: "readable", 510 locked ones and "private". The
    // one readable file lies a level deeper and is the starting 4,096, as its 100 bytes fill one 4
    // KiB block.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        struct stat status { };
        if (::lstat(entry.path().c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            expectedAllocated += static_cast<std::uint64_t>(status.st_blocks) * 512;
    }
    // The iterator does not yield the folder it walks, so the root's own blocks are added
    // separately.
    struct stat rootStatus { };
    ASSERT_EQ(::lstat(folder.path().c_str(), &rootStatus), 0);
    expectedAllocated += static_cast<std::uint64_t>(rootStatus.st_blocks) * 512;

    const int status = test::runInChild(
        [&] {
            // An unreadable root is refused by create() itself, whereas unreadable folders further
            // down let the scan succeed and are only counted.
            if (ScanSession::create(ScanOptions(folder / "private")).error()
                != ScanError::rootUnreadable(folder / "private"))
                return 1;
            const auto session = ScanSession::create(ScanOptions(folder.path(), {}, 4));
            if (!session)
                return 2;
            const auto tree = (*session)->run();
            if (!tree)
                return 2;
            const ScanTree& t = **tree;
            // 510 locked folders and "private" make 511. The count goes on past the limit, but the
            // list of paths stops at 500.
            if (t.inaccessibleCount() != 511 || t.inaccessiblePaths().size() != 500)
                return 3;
            for (const std::string& path : t.inaccessiblePaths()) {
                const auto node = t.node(path);
                if (!node || !t.flags(*node).contains(NodeFlags::unreadable) || t.childCount(*node) != 0)
                    return 4;
            }
            // Unreadable folders still count as folders, so 511 and "readable" give 512. The files
            // hidden in them are never seen, which leaves one file.
            if (t.totalDirectories() != 512 || t.totalFiles() != 1 || t.totalAllocated() != expectedAllocated)
                return 5;
            return 0;
        },
        true);
    EXPECT_EQ(status, 0);
}

TEST(ScanSession, EntriesThatCannotBeExaminedAreUnreadable)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    test::TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    // A folder that can be listed but not searched: its names are known, nothing about them is.
    const std::string searchless = folder / "searchless";
    test::makeFolder(searchless + "/sub");
    test::writeFile(searchless + "/sub/inside", std::string(5000, 's'));
    test::writeFile(searchless + "/file", std::string(5000, 'f'));
    test::writeFile(folder / "plain", std::string(100, 'p'));
    ::chmod(searchless.c_str(), 0444);

    const int status = test::runInChild(
        [&] {
            const auto session = ScanSession::create(ScanOptions(folder.path(), {}, 2));
            if (!session)
                return 1;
            const auto tree = (*session)->run();
            if (!tree)
                return 2;
            const ScanTree& t = **tree;
            // "searchless" itself can be listed and is not among the two; only the entries in it
            // fail to be examined.
            if (t.inaccessibleCount() != 2)
                return 3;
            const std::vector<std::string> expected { searchless + "/file", searchless + "/sub" };
            // Two workers may record the paths in either order, so they are sorted first.
            // `expected` is already written in sorted order.
            std::vector<std::string> paths = t.inaccessiblePaths();
            std::sort(paths.begin(), paths.end());
            if (paths != expected)
                return 4;
            for (const std::string& path : expected) {
                const auto node = t.node(path);
                // When an entry cannot be examined its device is unknown, and that must not be
                // mistaken for a different device. Its size stays 0 for the same reason.
                if (!node || !t.flags(*node).contains(NodeFlags::unreadable)
                    || t.flags(*node).contains(NodeFlags::otherVolume) || t.allocatedSize(*node) != 0)
                    return 5;
            }
            // The loop above has shown that this node exists, so it can be read directly. Its type
            // is still known because listing a folder can report entry types without examining the
            // entries.
            const auto sub = t.node(searchless + "/sub");
            if (!t.flags(*sub).contains(NodeFlags::directory) || t.childCount(*sub) != 0)
                return 6;
            if (t.details(0).unreadableFolders != 2)
                return 7;
            return 0;
        },
        true);
    EXPECT_EQ(status, 0);
}

TEST(ScanSession, TimesAreClampedToTheColumnRange)
{
    test::TemporaryFolder folder;
    const auto setTimes = [](const std::string& path, std::int64_t accessed, std::int64_t modified) {
        // utimensat takes the access time first and the modification time second.
        const timespec times[2]
            = { { static_cast<time_t>(accessed), 0 }, { static_cast<time_t>(modified), 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    };
    test::makeFolder(folder / "scan");
    test::writeFile(folder / "scan/ancient", "a");
    test::writeFile(folder / "scan/future", "f");
    test::writeFile(folder / "scan/read-before-written", "r");
    setTimes(folder / "scan/ancient", -11'676'096'000, -11'676'096'000); // 1600
    setTimes(folder / "scan/future", 7'258'118'400, 7'258'118'400); // 2200
    setTimes(folder / "scan/read-before-written", 1'000'000'000, 1'600'000'000);
    // Set last, because creating files in a folder changes the folder's own modification time.
    setTimes(folder / "scan", 1'000'000'000, 1'600'000'000);

    const auto tree = test::scanTree(folder / "scan");
    ASSERT_TRUE(tree);
    const std::int32_t ancient = nodeAt(*tree, folder / "scan/ancient");
    // The column holds 32-bit seconds, offset by 978,307,200 from Unix time. The early file would
    // need -12,654,403,200 and the late one 6,279,811,200, both out of range, so each is held at
    // the nearest limit instead of wrapping round.
    EXPECT_EQ(tree->modified()[static_cast<std::size_t>(ancient)], INT32_MIN);
    EXPECT_EQ(tree->modified()[static_cast<std::size_t>(nodeAt(*tree, folder / "scan/future"))], INT32_MAX);
    const auto early = static_cast<std::size_t>(nodeAt(*tree, folder / "scan/read-before-written"));
    // 1,600,000,000 less the offset is 621,692,800. The earlier access time is raised to this
    // value, and lastUsedDate adds the offset back.
    EXPECT_EQ(tree->modified()[early], 1'600'000'000 - 978'307'200);
    EXPECT_EQ(tree->accessed()[early], tree->modified()[early]) << "access is never before modification";
    EXPECT_EQ(tree->lastUsedDate(static_cast<std::int32_t>(early)).secondsSince1970, 1'600'000'000);
    EXPECT_EQ(tree->accessed()[0], 1'000'000'000 - 978'307'200) << "except at the root";
}

TEST(ScanSession, WholeComputerStaysOffPseudoFileSystems)
{
    // Everything at the top but /proc and /sys is excluded, so the scan reads one folder.
    std::vector<std::string> excluded;
    // The owning pointer closes the directory even when an assertion leaves the test early.
    const std::unique_ptr<DIR, int (*)(DIR*)> top(::opendir("/"), &::closedir);
    ASSERT_TRUE(top);
    while (const dirent* entry = ::readdir(top.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "proc" && name != "sys")
            excluded.push_back("/" + name);
    }
    const auto tree = test::scanTree(ScanOptions("/", excluded, 2));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->rootPath(), "/");
    for (const char* pseudo : { "/proc", "/sys" }) {
        const std::int32_t node = nodeAt(*tree, pseudo);
        // otherVolume without excluded shows that the scan itself recognised these as separate
        // file systems, since neither is in the exclusion list.
        EXPECT_EQ(tree->flags(node), NodeFlags({ NodeFlags::directory, NodeFlags::otherVolume })) << pseudo;
        EXPECT_EQ(tree->childCount(node), 0) << pseudo;
        EXPECT_EQ(tree->path(node), pseudo);
    }
    EXPECT_TRUE(tree->flags(nodeAt(*tree, "/usr")).contains(NodeFlags::excluded));
    EXPECT_EQ(tree->name(0), tree->volume() ? tree->volume()->name : "Disk");
}

TEST(ScanSession, UsrTotalsEqualAnLstatReference)
{
    // /usr is live: a package installed or removed meanwhile changes it under the scan. A scan is judged
    // only when the reference walked before it equals the one walked after it, so /usr held still.
    constexpr int attempts = 5;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const auto before = test::Reference::of("/usr");
        const auto tree = test::scanTree("/usr");
        ASSERT_TRUE(tree);
        const auto reference = test::Reference::of("/usr");
        // Only a changed reference leads to another attempt. Once /usr held still, the totals are
        // judged and the test ends, so a real mismatch is not retried away.
        if (reference != before)
            continue;
        EXPECT_EQ(tree->totalAllocated(), reference.allocated);
        EXPECT_EQ(tree->totalLogical(), reference.logical);
        EXPECT_EQ(tree->totalFiles(), reference.files);
        EXPECT_EQ(tree->totalDirectories(), reference.folders);
        return;
    }
    GTEST_SKIP() << "/usr changed during each of " << attempts << " scans";
}

// What `du -sxB1` (GNU coreutils) reports for a folder: its allocated bytes, every folder's own blocks
// included and each multiply linked file once.
std::uint64_t duBytes(const std::string& folder)
{
    // -s prints only the total, -x stays on one file system and -B1 counts single bytes. The path
    // stands in single quotes, so it must not contain one.
    const std::string command = "du -sxB1 -- '" + folder + "'";
    FILE* du = ::popen(command.c_str(), "r");
    EXPECT_NE(du, nullptr);
    unsigned long long bytes = 0;
    // du prints the number first and the path after it, so reading one number is enough. The
    // function returns a value, which rules out ASSERT macros; a failed popen is therefore handled
    // by the conditionals here and below.
    EXPECT_EQ(du ? std::fscanf(du, "%llu", &bytes) : 0, 1) << command;
    EXPECT_EQ(du ? ::pclose(du) : -1, 0) << command;
    return bytes;
}

// Folder sizes are what every Linux disk tool reports: each folder's own blocks count (a folder of
// thousands of entries takes many), a file with several names once, a sparse file its written blocks.
// The scan and the measure of a single item (leftovers, staged folders) agree with du.
TEST(ScanSession, FolderSizesEqualDu)
{
    test::TemporaryFolder folder;
    const std::string root = folder / "root";
    test::makeFolder(root + "/a/b/c/d");
    test::makeFolder(root + "/empty");
    test::makeFolder(root + "/crowded");
    for (int i = 0; i < 3000; ++i)
        test::writeFile(
            root + "/crowded/entry-with-a-longish-name-" + std::to_string(i), i % 7 == 0 ? "x" : "");
    test::writeFile(root + "/a/b/c/d/deep", std::string(10'000, 'd'));
    // One file gets three names in three folders, and its blocks must count once whichever name is
    // met first.
    test::writeFile(root + "/a/linked", std::string(20'000, 'l'));
    test::makeHardLink(root + "/a/linked", root + "/a/b/linked-again");
    test::makeHardLink(root + "/a/linked", root + "/empty-neighbour-link");
    test::makeSymlink("a/b", root + "/link-to-folder");
    const std::string sparse = root + "/a/b/sparse.img";
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // Extending the file allocates no data blocks, and the 7 bytes written in the middle need very
    // few. Counting logical size instead of blocks would be off by almost 50 MB.
    ASSERT_EQ(::ftruncate(fd, 50'000'000), 0);
    ASSERT_EQ(::pwrite(fd, "written", 7, 20'000'000), 7);
    ::close(fd);

    const std::uint64_t du = duBytes(root);
    const auto tree = test::scanTree(ScanOptions(root, {}, 4));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->totalAllocated(), du);
    EXPECT_EQ(ItemInspector::stats(root)->allocatedSize, du);
    // On disk file systems the crowded folder's own blocks are many file-system blocks.
    EXPECT_EQ(tree->allocatedSize(nodeAt(*tree, root + "/crowded")), duBytes(root + "/crowded"));
    // What an empty folder takes depends on the file system, so du supplies the expected value
    // here too.
    EXPECT_EQ(tree->allocatedSize(nodeAt(*tree, root + "/empty")), duBytes(root + "/empty"));
}

TEST(ScanSession, MountPointsInsideAFolderAreNotEntered)
{
    test::TemporaryFolder folder;
    test::ScratchMount mount(folder / "mounted");
    if (!mount.isMounted())
        GTEST_SKIP() << mount.reason();
    // Written after mounting, so the file lies on the mounted file system. Had the scan entered
    // the mount point, the folder would have a child.
    test::writeFile(folder / "mounted/inside", "x");
    const auto tree = test::scanTree(folder.path());
    ASSERT_TRUE(tree);
    const std::int32_t node = nodeAt(*tree, folder / "mounted");
    EXPECT_TRUE(tree->flags(node).contains(NodeFlags::otherVolume));
    EXPECT_EQ(tree->childCount(node), 0);
}

} // namespace
} // namespace spacehound
