/*
 * Checks the totals measured for files and whole folder trees against a second, simple walk built
 * on readdir and lstat, and against hand-counted figures. The rules under test are that links are
 * not followed, other mounts are counted but not entered, and a multiply linked file adds its size
 * once but counts under every name. Further cases stress the walk itself with cancelling, very
 * long paths, a rename in mid-walk and a low limit of open files.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <set>
#include <utility>
#include <vector>

#include "SpacehoundCore/Fixture.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

// The folder count leaves out the root, whose blocks are nevertheless part of the allocated bytes.
// Files means everything that is not a folder, links included.
struct Reference {
    std::uint64_t allocated = 0;
    std::int64_t files = 0;
    std::int64_t folders = 0;
};

// What `find ROOT -xdev` counts, and du's allocated bytes with each multiply linked file once (every folder
// entered counting its own blocks too), computed with readdir and lstat alone.
Reference referenceMeasure(const std::string& root)
{
    struct stat rootStatus { };
    EXPECT_EQ(::lstat(root.c_str(), &rootStatus), 0);
    Reference reference;
    reference.allocated = static_cast<std::uint64_t>(rootStatus.st_blocks) * 512;
    // An inode number is unique only within one device, so the pair identifies a file.
    std::set<std::pair<dev_t, ino_t>> seen;
    // A list of waiting paths replaces recursion. Folders are visited in no particular order,
    // which does not affect the sums.
    std::vector<std::string> stack { root };
    while (!stack.empty()) {
        const std::string folder = stack.back();
        stack.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            // Copied, because the next readdir may overwrite the entry.
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "/" + name;
            struct stat status { };
            if (::lstat(path.c_str(), &status) != 0)
                continue;
            if (S_ISDIR(status.st_mode)) {
                // Counted before the device check, so a mount point adds one folder but neither
                // its blocks nor its content.
                ++reference.folders;
                if (status.st_dev == rootStatus.st_dev) {
                    reference.allocated += static_cast<std::uint64_t>(status.st_blocks) * 512;
                    stack.push_back(path);
                }
                continue;
            }
            ++reference.files;
            // The name has been counted already; only the size is skipped from the second name on.
            // Two names for one 4096-byte file give 2 files and 4096 bytes.
            if (S_ISREG(status.st_mode) && status.st_nlink > 1
                && !seen.insert({ status.st_dev, status.st_ino }).second)
                continue;
            reference.allocated += static_cast<std::uint64_t>(status.st_blocks) * 512;
        }
        ::closedir(dir);
    }
    return reference;
}

std::int64_t modifiedNS(const std::string& path)
{
    struct stat status { };
    ::lstat(path.c_str(), &status);
    return nanoseconds(status.st_mtim);
}

void setModified(const std::string& path, std::int64_t seconds)
{
    // Sets both access and modification time; the flag makes it act on a link rather than its
    // target.
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(ItemInspector, RegularFileAndLinkToFolder)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "file", std::string(5000, 'x'));
    test::makeFolder(folder / "big");
    test::writeFile(folder / "big/data", std::string(100'000, 'x'));
    test::makeSymlink("big", folder / "link");

    const auto file = ItemInspector::stats(folder / "file");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->isDirectory);
    EXPECT_EQ(file->logicalSize, 5000u);
    EXPECT_EQ(file->fileCount, 1);
    EXPECT_EQ(file->directoryCount, 0);
    EXPECT_EQ(file->modifiedNS, file->newestModifiedNS);
    EXPECT_EQ(file->addedNS, std::nullopt);

    const auto link = ItemInspector::stats(folder / "link");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->isDirectory);
    EXPECT_EQ(link->logicalSize, 3u); // the link's own target text, "big"

    EXPECT_EQ(ItemInspector::stats(folder / "missing"), std::nullopt);
    EXPECT_TRUE(ItemInspector::exists(folder / "link"));
    EXPECT_FALSE(ItemInspector::isDirectory(folder / "link"));
    EXPECT_TRUE(ItemInspector::isDirectory(folder / "big"));
    EXPECT_FALSE(ItemInspector::exists(folder / "missing"));
    EXPECT_EQ(ItemInspector::bsdFlags(folder / "missing"), std::nullopt);
    EXPECT_EQ(ItemInspector::bsdFlags(folder / "file"), 0u);

    // Only a file with several names tells which file it is and how many names it has.
    EXPECT_EQ(file->links, std::nullopt);
    EXPECT_EQ(link->links, std::nullopt);
    EXPECT_EQ(ItemInspector::stats(folder / "big")->links, std::nullopt);
    // Made only now, because the checks above need the file to have a single name. The folder
    // above had no links value either, although lstat usually reports several links for a folder.
    test::makeHardLink(folder / "file", folder / "big/file-too");
    struct stat status { };
    ASSERT_EQ(::lstat((folder / "file").c_str(), &status), 0);
    const ItemStats::Links twoNames { .device = static_cast<std::uint64_t>(status.st_dev),
        .inode = static_cast<std::uint64_t>(status.st_ino),
        .count = 2 };
    EXPECT_EQ(ItemInspector::stats(folder / "file")->links, twoNames);
    EXPECT_EQ(ItemInspector::stats(folder / "big/file-too")->links, twoNames);
}

TEST(ItemInspector, FolderTotals)
{
    test::TemporaryFolder folder;
    const std::string root = folder / "root";
    test::makeFolder(root + "/empty");
    test::makeFolder(root + "/a/b/c");
    test::writeFile(root + "/one", std::string(4096, 'x'));
    test::makeHardLink(root + "/one", root + "/a/two");
    test::writeFile(root + "/a/b/c/deep", "deep");
    test::makeSymlink("/usr", root + "/link");
    // The order matters: creating entries updates a folder's modification time, so the root's time
    // is set last. Setting the time of the deep file leaves its parents' times alone.
    setModified(root + "/a/b/c/deep", 2'000'000'000);
    setModified(root, 1'000'000'000);

    const auto stats = ItemInspector::stats(root);
    ASSERT_TRUE(stats);
    const Reference reference = referenceMeasure(root);
    EXPECT_TRUE(stats->isDirectory);
    EXPECT_EQ(stats->fileCount, 4); // one, two, deep, link
    // These are empty, a, b and c; the root is not counted.
    EXPECT_EQ(stats->directoryCount, 4);
    EXPECT_EQ(stats->allocatedSize, reference.allocated);
    EXPECT_EQ(stats->logicalSize, 4096u + 4u + 4u); // the hard-linked file once, "deep", the link's "/usr"
    // The root's own time and the newest time in the tree are separate figures: the first stays at
    // 10^9 seconds while the file four levels down supplies 2 * 10^9.
    EXPECT_EQ(stats->modifiedNS, 1'000'000'000'000'000'000);
    EXPECT_EQ(stats->newestModifiedNS, 2'000'000'000'000'000'000);

    // Untouched, the fingerprints agree; touching a file deep inside changes them.
    EXPECT_EQ(ItemInspector::stats(root), stats);
    // One second more changes no count or size, so only the newest time can reveal the difference.
    setModified(root + "/a/b/c/deep", 2'000'000'001);
    EXPECT_FALSE(ItemInspector::stats(root)->isUnchanged(*stats));

    // An empty folder takes its own blocks, as du counts them.
    const auto empty = ItemInspector::stats(root + "/empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->fileCount + empty->directoryCount, 0);
    EXPECT_EQ(empty->allocatedSize, referenceMeasure(root + "/empty").allocated);
    EXPECT_GT(empty->allocatedSize, 0u);
    EXPECT_EQ(empty->newestModifiedNS, modifiedNS(root + "/empty"));
}

TEST(ItemInspector, CancelledAtOnceGivesEmptyTotals)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "file", "data");
    // A cancelled walk still returns a value, with the totals gathered so far. Stopped before the
    // first folder, it lacks even the root's own blocks, which an empty folder would otherwise
    // show.
    const auto stats = ItemInspector::stats(folder.path(), [] { return true; });
    ASSERT_TRUE(stats);
    EXPECT_TRUE(stats->isDirectory);
    EXPECT_EQ(stats->fileCount, 0);
    EXPECT_EQ(stats->allocatedSize, 0u);
}

TEST(ItemInspector, MountPointCountedNotEntered)
{
    test::TemporaryFolder folder;
    test::ScratchMount mount(folder / "mounted");
    if (!mount.isMounted())
        GTEST_SKIP() << mount.reason();
    test::writeFile(folder / "mounted/inside", std::string(50'000, 'x'));
    const auto stats = ItemInspector::stats(folder.path());
    ASSERT_TRUE(stats);
    // The mounted folder itself is the one directory; the 50'000-byte file inside must not appear.
    EXPECT_EQ(stats->directoryCount, 1);
    EXPECT_EQ(stats->fileCount, 0);
}

TEST(ItemInspector, LongPathsAndOddNamesAreMeasured)
{
    test::TemporaryFolder folder;
    test::makeFolder(folder / "long");
    test::makeLongPath(folder / "long", 4500, "leaf", std::string(3000, 'x'));
    test::makeFolder(folder / "odd-\xff");
    test::writeFile(folder / "odd-\xff/inside-\xfe", std::string(2000, 'x'));
    const auto stats = ItemInspector::stats(folder.path());
    ASSERT_TRUE(stats);
    // Two files of 3000 and 2000 bytes. Losing the long branch or the odd name would show in both
    // figures.
    EXPECT_EQ(stats->fileCount, 2);
    EXPECT_EQ(stats->logicalSize, 5000u);
}

// Each folder is opened from its opened parent, never by its path again: a folder renamed while the walk
// is under way is still measured whole (a walk by path lost everything below it, and paid for the depth
// at every folder).
TEST(ItemInspector, AFolderRenamedDuringTheWalkIsMeasuredWhole)
{
    test::TemporaryFolder folder;
    std::string path = folder / "root";
    for (int level = 0; level < 50; ++level) {
        path += "/d";
        test::makeFolder(path);
        test::writeFile(path + "/file", "xyz");
    }
    const auto before = ItemInspector::stats(folder / "root");
    ASSERT_TRUE(before);
    ASSERT_EQ(before->fileCount, 50);

    int folders = 0;
    // The callback doubles as a hook into the walk: it is asked once per folder, and false means
    // carry on. At the third call the top folder is renamed, so every path built from the old name
    // is dead from then on.
    const auto during = ItemInspector::stats(folder / "root", [&] {
        if (++folders == 3) {
            EXPECT_EQ(::rename((folder / "root").c_str(), (folder / "moved").c_str()), 0);
        }
        return false;
    });
    ASSERT_TRUE(during);
    // The root and its 50 nested folders. This also proves that the rename at call 3 really
    // happened during the walk.
    EXPECT_EQ(folders, 51);
    EXPECT_EQ(during->fileCount, before->fileCount);
    EXPECT_EQ(during->directoryCount, before->directoryCount);
    EXPECT_EQ(during->allocatedSize, before->allocatedSize);
}

// Folders that wait for their turn do not each hold a descriptor open: a deep tree with several subfolders
// at every level is measured whole under a low limit of open files.
TEST(ItemInspector, ADeepBranchingTreeIsMeasuredWithFewOpenFiles)
{
    test::TemporaryFolder folder;
    constexpr int depth = 100;
    std::string path = folder / "root";
    // Each level gets x and y, with one file apiece, and d, which holds the next level. That makes
    // 2 files and 3 folders per level, so 200 and 300 in all.
    for (int level = 0; level < depth; ++level) {
        for (const char* leaf : { "/x", "/y" }) {
            test::makeFolder(path + leaf);
            test::writeFile(path + leaf + "/file", "data");
        }
        path += "/d";
        test::makeFolder(path);
    }
    const int status = test::runInChild(
        [&] {
            // 48 is well below the 100 levels, so keeping even one descriptor open per level would
            // run out. The limit is lowered in a child because it also caps the hard limit, which
            // an unprivileged process cannot raise again.
            const rlimit limit { 48, 48 };
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                return 2;
            const auto stats = ItemInspector::stats(folder / "root");
            return stats && stats->fileCount == 2 * depth && stats->directoryCount == 3 * depth ? 0 : 1;
        },
        false);
    EXPECT_EQ(status, 0);
}

TEST(ItemInspector, PrivateSizeOfAnUnsharedFile)
{
    test::TemporaryFolder folder;
    // 64 KiB is a whole number of 4096-byte blocks, so the space used can equal the length
    // exactly. The sync pushes the data out first, since a file system may delay choosing its
    // blocks until then.
    test::writeFile(folder / "file", std::string(64 * 1024, 'x'));
    ::sync();
    const auto size = ItemInspector::privateSize(folder / "file");
    if (!size)
        GTEST_SKIP() << "this file system has no extent map";
    EXPECT_EQ(*size, 64u * 1024);
    EXPECT_EQ(ItemInspector::privateSize(folder.path()), std::nullopt);
}

TEST(ItemInspector, MatchesFindAndDuOnUsr)
{
    // A real tree with whatever links and mounts the host has. The two walks run one after the
    // other, so a package update in between would make the figures differ.
    const auto stats = ItemInspector::stats("/usr");
    ASSERT_TRUE(stats);
    const Reference reference = referenceMeasure("/usr");
    EXPECT_EQ(stats->allocatedSize, reference.allocated);
    EXPECT_EQ(stats->fileCount, reference.files);
    EXPECT_EQ(stats->directoryCount, reference.folders);
}

} // namespace
} // namespace spacehound
