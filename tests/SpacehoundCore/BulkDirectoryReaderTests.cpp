/*
 * Compares what the directory reader reports for each entry with an independent lstat of the same
 * path, then covers its edge cases: small buffers, paths beyond PATH_MAX, links, refused access,
 * mount points and extreme times. Most cases build a temporary folder, collect one listing into a
 * map keyed by name, and check entries by name. Cases that need root or a mount skip themselves
 * where the process lacks the rights.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <map>
#include <string>

#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Fixture.hpp"
#include "SpacehoundCore/Time.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using Listing = std::map<std::string, EntryInfo>;

// Reads one folder into a map. A name delivered twice or a failed read is recorded as a test
// failure, but the entries gathered so far are still returned, so callers check the size or use
// at(), which throws for a missing name.
Listing list(BulkDirectoryReader& reader, const std::string& path)
{
    Listing entries;
    const auto result = reader.forEachEntry(path, [&](std::string_view name, const EntryInfo& info) {
        EXPECT_TRUE(entries.emplace(std::string(name), info).second) << "listed twice: " << name;
    });
    EXPECT_TRUE(result) << path << ": " << (result ? "" : result.error().message());
    return entries;
}

// What lstat says of a path, in the reader's terms, computed independently of the reader.
EntryInfo expectedFor(const std::string& path)
{
    // lstat describes a link itself rather than its target, so dangling links work and a link to a
    // folder stays a symlink.
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    EntryInfo info;
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        info.kind = EntryKind::file;
        break;
    case S_IFDIR:
        info.kind = EntryKind::directory;
        break;
    case S_IFLNK:
        info.kind = EntryKind::symlink;
        break;
    default:
        info.kind = EntryKind::other;
        break;
    }
    info.device = status.st_dev;
    info.inode = status.st_ino;
    info.owner = status.st_uid;
    // st_blocks counts 512-byte units whatever the file system's own block size, so 8 blocks are
    // 4096 bytes.
    info.allocatedSize = static_cast<std::uint64_t>(status.st_blocks) * 512;
    // Folders keep the defaults, link count 1 and logical size 0, although lstat gives other
    // figures for them.
    if (info.kind != EntryKind::directory) {
        info.linkCount = static_cast<std::uint32_t>(status.st_nlink);
        info.logicalSize = static_cast<std::uint64_t>(status.st_size);
    }
    info.modifiedNS = nanoseconds(status.st_mtim);
    info.accessedNS = nanoseconds(status.st_atim);
    return info;
}

void expectMatchesLstat(const EntryInfo& actual, const std::string& path)
{
    EntryInfo expected = expectedFor(path);
    // Birth time is not in lstat; the reader reports it when the file system does.
    expected.createdNS = actual.createdNS;
    // Copied so that the comparison of whole structs cannot fail on it; the last check then
    // demands that it is false.
    expected.isMountPoint = actual.isMountPoint;
    EXPECT_EQ(actual, expected) << path;
    EXPECT_FALSE(actual.isMountPoint) << path;
}

TEST(BulkDirectoryReader, ReportsEachKindAsLstatDoes)
{
    test::TemporaryFolder folder;
    const std::string root = folder / "root";
    test::makeFolder(root + "/folder");
    test::writeFile(root + "/file", std::string(10'000, 'x'));
    test::makeSymlink("does-not-exist", root + "/dangling");
    test::makeSymlink("folder", root + "/folder-link");
    test::writeFile(root + "/first", "linked");
    test::makeHardLink(root + "/first", root + "/second");
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0644), 0);
    // These two bytes can never occur in UTF-8. Linux names are plain bytes, so the reader must
    // hand them back unchanged.
    const std::string oddName = "not-utf8-\xff\xfe";
    test::writeFile(root + "/" + oddName, "odd");

    BulkDirectoryReader reader;
    const Listing entries = list(reader, root);
    // Five plain entries, the two hard-linked names and the odd one. The "." and ".." entries must
    // not be delivered.
    ASSERT_EQ(entries.size(), 8u);
    // This runs before root/folder is itself listed, since reading a folder may move its access
    // time away from the one reported.
    for (const auto& [name, info] : entries)
        expectMatchesLstat(info, root + "/" + name);

    EXPECT_EQ(entries.at("folder").kind, EntryKind::directory);
    EXPECT_EQ(entries.at("folder").linkCount, 1u);
    // A folder takes its own blocks, as du counts them; it has no logical size.
    EXPECT_EQ(entries.at("folder").allocatedSize, expectedFor(root + "/folder").allocatedSize);
    EXPECT_EQ(entries.at("folder").logicalSize, 0u);
    EXPECT_EQ(entries.at("dangling").kind, EntryKind::symlink);
    EXPECT_EQ(entries.at("folder-link").kind, EntryKind::symlink);
    EXPECT_EQ(entries.at("fifo").kind, EntryKind::other);
    EXPECT_EQ(entries.at("first").linkCount, 2u);
    EXPECT_EQ(entries.at("first").inode, entries.at("second").inode);
    EXPECT_EQ(entries.at("file").logicalSize, 10'000u);
    EXPECT_TRUE(entries.contains(oddName));

    // The same reader serves the next folder.
    EXPECT_TRUE(list(reader, root + "/folder").empty());
}

TEST(BulkDirectoryReader, BatchesLargeFoldersThroughASmallBuffer)
{
    test::TemporaryFolder folder;
    for (int i = 0; i < 500; ++i)
        test::writeFile(folder / ("file-" + std::to_string(i)), "");
    // Stopping after the first fill of the buffer would lower the count, and repeating an entry at
    // a batch border would trip the duplicate check in list().
    BulkDirectoryReader reader(4096);
    EXPECT_EQ(list(reader, folder.path()).size(), 500u);
}

TEST(BulkDirectoryReader, OpensLongPathsComponentByComponent)
{
    test::TemporaryFolder folder;
    // Each level adds 101 bytes, a slash and a 100-letter name, until the path has at least 5000.
    // The kernel refuses such a path in a single call.
    const std::string deep = test::makeLongPath(folder.path(), 5000); // beyond PATH_MAX
    BulkDirectoryReader reader;
    const Listing entries = list(reader, deep);
    ASSERT_TRUE(entries.contains("leaf"));

    // A link anywhere in a long path makes the open fail; in a short path only a final link does.
    test::makeSymlink(folder.path(), folder / "via");
    // Here the link is in the middle and the final part is a real folder, so the open succeeds.
    const std::string shortViaLink = folder / "via";
    EXPECT_TRUE(BulkDirectoryReader::openDirectory(shortViaLink + "/" + std::string(100, 'd')));
    // Swaps the temporary folder's prefix for the link, which names the very same deep folder.
    // Only the route through the link can make this open fail.
    const std::string longViaLink = shortViaLink + deep.substr(folder.path().size());
    ASSERT_GE(longViaLink.size(), 1023u);
    const auto opened = BulkDirectoryReader::openDirectory(longViaLink);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, ENOTDIR);
}

TEST(BulkDirectoryReader, RefusesLinksAndMissingFolders)
{
    test::TemporaryFolder folder;
    test::makeFolder(folder / "real");
    test::makeSymlink("real", folder / "link");
    BulkDirectoryReader reader;
    const auto viaLink = reader.forEachEntry(folder / "link", [](std::string_view, const EntryInfo&) {});
    ASSERT_FALSE(viaLink);
    EXPECT_EQ(viaLink.error().code, ENOTDIR); // O_NOFOLLOW | O_DIRECTORY on a link
    const auto missing = reader.forEachEntry(folder / "missing", [](std::string_view, const EntryInfo&) {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    // A regular file gives the same ENOTDIR as a link, so that code alone does not tell the two
    // apart.
    test::writeFile(folder / "file", "");
    EXPECT_EQ(BulkDirectoryReader::openDirectory(folder / "file").error().code, ENOTDIR);
}

TEST(BulkDirectoryReader, PermissionDeniedForAnUnprivilegedReader)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    // The modes are set after the files are written. The temporary folder itself becomes 0755 so
    // that the unprivileged child can pass through it; otherwise both cases would fail at the
    // parent.
    test::TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    test::makeFolder(folder / "closed");
    test::writeFile(folder / "closed/inside", "");
    ::chmod((folder / "closed").c_str(), 0700);
    // A folder that can be listed but not searched: names come back, each with the statx error.
    test::makeFolder(folder / "listable");
    // With 0744 other users may read the folder but not search it, so listing names works while
    // asking about an entry fails with EACCES.
    test::writeFile(folder / "listable/inside", "");
    ::chmod((folder / "listable").c_str(), 0744);

    // A failed gtest check in a forked child would not reach the parent, so the child reports by
    // number: 1 for the closed folder, 2 for the listable one.
    const int status = test::runInChild(
        [&] {
            BulkDirectoryReader reader;
            const auto closed
                = reader.forEachEntry(folder / "closed", [](std::string_view, const EntryInfo&) {});
            if (closed || !closed.error().isPermissionDenied())
                return 1;
            int seen = 0;
            const auto listable
                = reader.forEachEntry(folder / "listable", [&](std::string_view name, const EntryInfo& info) {
                      // The kind is still known although the entry's details could not be read,
                      // and the read as a whole counts as a success.
                      if (name == "inside" && info.errorCode == EACCES && info.kind == EntryKind::file)
                          ++seen;
                  });
            return listable && seen == 1 ? 0 : 2;
        },
        true);
    EXPECT_EQ(status, 0);
}

TEST(BulkDirectoryReader, MarksMountPoints)
{
    test::TemporaryFolder folder;
    // Declared after the folder, so it is destroyed first and unmounts before the folder goes
    // away.
    test::ScratchMount mount(folder / "mounted");
    if (!mount.isMounted())
        GTEST_SKIP() << mount.reason();
    test::makeFolder(folder / "plain");
    BulkDirectoryReader reader;
    const Listing entries = list(reader, folder.path());
    EXPECT_TRUE(entries.at("mounted").isMountPoint);
    EXPECT_FALSE(entries.at("plain").isMountPoint);
    EXPECT_NE(entries.at("mounted").device, entries.at("plain").device);
}

TEST(BulkDirectoryReader, ClampsTimesAndKeepsThoseBefore1970)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "future", "");
    test::writeFile(folder / "past", "");
    // The pair is access time, then modification time, in seconds and nanoseconds.
    const timespec future[2] = { { 10'000'000'000, 0 }, { 10'000'000'000, 0 } };
    const timespec past[2] = { { -1'000'000'000, 0 }, { -1'000'000'000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "future").c_str(), future, AT_SYMLINK_NOFOLLOW), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "past").c_str(), past, AT_SYMLINK_NOFOLLOW), 0);
    BulkDirectoryReader reader;
    const Listing entries = list(reader, folder.path());
    // Some file systems quietly store a smaller time, so the stored value is read back before the
    // expectations are judged.
    struct stat status { };
    ::lstat((folder / "future").c_str(), &status);
    if (status.st_mtim.tv_sec != 10'000'000'000)
        GTEST_SKIP() << "this file system cannot store a time in 2286";
    // 10'000'000'000 seconds are 10^19 ns, more than a signed 64-bit number holds (about 9.22 *
    // 10^18), so the result stops at 9 * 10^18. The past time fits and stays negative.
    EXPECT_EQ(entries.at("future").modifiedNS, 9'000'000'000'000'000'000);
    EXPECT_EQ(entries.at("past").modifiedNS, -1'000'000'000'000'000'000);
}

TEST(EntryKind, FromRawValue)
{
    EXPECT_EQ(entryKindFromRaw(0), EntryKind::file);
    EXPECT_EQ(entryKindFromRaw(3), EntryKind::other);
    EXPECT_EQ(entryKindFromRaw(4), std::nullopt);
    // The folder comparisons above rely on this default of 1.
    EXPECT_EQ(EntryInfo {}.linkCount, 1u);
    EXPECT_TRUE(DirectoryReadError { EPERM }.isPermissionDenied());
    EXPECT_FALSE(DirectoryReadError { ENOENT }.isPermissionDenied());
}

} // namespace
} // namespace spacehound
