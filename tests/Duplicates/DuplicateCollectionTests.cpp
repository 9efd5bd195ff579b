/*
 * Builds real folders in a temporary home and checks which files the collecting step hands to the
 * duplicate search. A test writes and links its files first, scans them into a tree, and then
 * gives that tree to a finder, so anything made after the scan would go unseen. Later tests go on
 * to findDuplicates and check how several hard links to one file are folded into one copy and
 * counted. The last test holds the groups against those of jdupes, matching files by device and
 * inode because either side may name a different link.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "DuplicatesFixture.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/ProcessRunner.hpp"

namespace spacehound {
namespace {

using test::contentOf;

// Cuts the root and the slash after it from each path: with root /tmp/h, /tmp/h/projects/note
// becomes projects/note. The root must have no trailing slash, and a path equal to the root would
// make substr throw. The set drops the order, and a path collected twice would show just once.
std::set<std::string> relativePaths(const std::vector<DuplicateFile>& files, const std::string& root)
{
    std::set<std::string> paths;
    for (const DuplicateFile& file : files)
        paths.insert(file.path.substr(root.size() + 1));
    return paths;
}

DuplicateFinder finderWith(const std::string& home, DuplicateOptions options)
{
    return DuplicateFinder(SafetyGuard(home, "/opt/Spacehound.app"), options);
}

TEST(DuplicateCollection, theWalkSkipsWhatThePartsOfTheSearchLeaveOut)
{
    test::TemporaryHome home;
    const std::string root = home.home();
    // The first two sizes sit on either side of the default minimum: 524288 bytes is exactly 512
    // KiB, 524287 is one short. The Library inside projects shows that the Library rule is about
    // the one directly in the home, not about the name.
    const std::vector<std::pair<std::string, std::size_t>> files {
        { "big", 524288 },
        { "short", 524287 },
        { "one", 1 },
        { "zero", 0 },
        { ".dotfile", 1000 },
        { ".hidden/file", 1000 },
        { "Thing.app/Contents/file", 1000 },
        { "Library/Caches/cached", 1000 },
        { "projects/Library/kept", 1000 },
        { "projects/note", 1000 },
    };
    // The size is also the seed. Equal contents do not matter here, since the cases below compare
    // paths.
    for (const auto& [name, size] : files) {
        test::makeFolder(Paths::parent(root + "/" + name));
        test::writeFile(root + "/" + name, contentOf(size, size));
    }
    // The symbolic link appears in none of the expected sets, so collecting must pass over it,
    // while both hard-linked names must be collected. Both links have to exist before the scan.
    test::makeSymlink(root + "/one", root + "/link");
    test::makeHardLink(root + "/projects/note", root + "/projects/note-link");
    const auto tree = test::scanned(root);
    ASSERT_TRUE(tree);

    struct Case {
        const char* name;
        DuplicateOptions options;
        std::set<std::string> expected;
    };
    // The scan counts one path of the linked pair, whichever it meets first, and gives the other no size:
    // that one is collected whatever its size, for the search to join to the first.
    const bool linkCounted
        = tree->flags(tree->node(root + "/projects/note").value_or(0)).contains(NodeFlags::hardlinkDuplicate);
    // The flag marks the path that was not counted. If it is on projects/note, then
    // projects/note-link carries the 1000 bytes and projects/note arrives with size 0; otherwise
    // it is the other way round.
    const std::string counted = linkCounted ? "projects/note-link" : "projects/note";
    const std::string further = linkCounted ? "projects/note" : "projects/note-link";
    // The empty file is missing here although the minimum is 0, while the further link, which also
    // arrives with size 0, is present. The two must not be confused.
    const std::set<std::string> walked { "big", "short", "one", "projects/Library/kept", counted, further };
    // Takes the first set by value, so walked stays the same from one case to the next.
    auto plus = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // With the default options the counted link is gone, as its 1000 bytes are below the minimum,
    // but the further link stays. The file inside Thing.app is expected in no case, not even with
    // hidden items or the Library switched on.
    const std::vector<Case> cases {
        { "every size", { .minimumSize = 0, .includeHidden = false, .includeLibrary = false }, walked },
        { "at least 512 KiB", {}, { "big", further } },
        { "hidden too", { .minimumSize = 0, .includeHidden = true, .includeLibrary = false },
            plus(walked, { ".dotfile", ".hidden/file" }) },
        { "Library too", { .minimumSize = 0, .includeHidden = false, .includeLibrary = true },
            plus(walked, { "Library/Caches/cached" }) },
    };
    for (const Case& c : cases) {
        const auto collected = finderWith(root, c.options).collectFiles(*tree);
        EXPECT_EQ(relativePaths(collected, root), c.expected) << c.name;
    }

    auto collected = finderWith(root, {}).collectFiles(*tree);
    // This loop checks nothing if the further link was not collected; the case with default
    // options above has already required it.
    for (const DuplicateFile& file : collected) {
        if (file.path == root + "/" + further) {
            EXPECT_EQ(file.size, 0u);
        }
    }
    std::erase_if(collected, [&](const DuplicateFile& file) { return file.path != root + "/big"; });
    ASSERT_EQ(collected.size(), 1u);
    const std::int32_t node = tree->node(root + "/big").value_or(-1);
    // Compares the record as a whole. Members not named here keep their defaults, and created must
    // still be unset after collecting.
    EXPECT_EQ(collected.front(),
        (DuplicateFile { .path = root + "/big",
            .size = 524288,
            .allocatedSize = tree->allocatedSize(node),
            .modified = tree->modifiedDate(node),
            .created = std::nullopt }));
}

// The hidden rule applies below the scanned root, not to the root itself: scanning .stash yields
// .stash/y but not .stash/.inner/x. The home's Library is treated differently, since even scanning
// it directly yields nothing until includeLibrary is set.
TEST(DuplicateCollection, aHiddenRootIsWalkedAndTheUserLibraryOnlyWhenAsked)
{
    test::TemporaryHome home;
    test::makeFolder(home.home() + "/.stash/.inner");
    test::writeFile(home.home() + "/.stash/.inner/x", "x");
    test::writeFile(home.home() + "/.stash/y", "y");
    test::makeFolder(home.home() + "/Library/Caches");
    test::writeFile(home.home() + "/Library/Caches/z", "z");
    const DuplicateOptions everySize { .minimumSize = 0, .includeHidden = false, .includeLibrary = false };

    const auto stash = test::scanned(home.home() + "/.stash");
    ASSERT_TRUE(stash);
    EXPECT_EQ(test::pathsOf(finderWith(home.home(), everySize).collectFiles(*stash)),
        std::vector<std::string> { home.home() + "/.stash/y" });

    const auto library = test::scanned(home.home() + "/Library");
    ASSERT_TRUE(library);
    // The minimum is 0, so it is the Library rule and not the size of one byte that holds this
    // file back.
    EXPECT_TRUE(finderWith(home.home(), everySize).collectFiles(*library).empty());
    DuplicateOptions withLibrary = everySize;
    withLibrary.includeLibrary = true;
    EXPECT_EQ(finderWith(home.home(), withLibrary).collectFiles(*library).size(), 1u);
}

// The names of one file are one copy, which carries every name the search found: staged, they all go,
// and a copy with a name the search did not see (here in a hidden folder) frees nothing when moved. The
// figures count only what moving frees.
TEST(DuplicateCollection, theNamesOfOneFileAreOneCopy)
{
    test::TemporaryHome home;
    const std::string root = home.home();
    // Different lengths keep the two sets apart, so each must come out as a group of its own.
    const std::string linked = contentOf(300000, 1);
    const std::string halfSeen = contentOf(200000, 2);
    test::writeFile(root + "/hl.bin", linked);
    test::makeHardLink(root + "/hl.bin", root + "/hl-link.bin");
    test::writeFile(root + "/hl-copy.bin", linked);
    test::makeFolder(root + "/sub");
    test::writeFile(root + "/sub/out.bin", halfSeen);
    test::writeFile(root + "/sub/out-copy.bin", halfSeen);
    test::makeFolder(root + "/.stash");
    // This raises the link count of out.bin to 2, while the walk, which skips the hidden folder,
    // collects one of the two names.
    test::makeHardLink(root + "/sub/out.bin", root + "/.stash/out-link.bin");
    const auto tree = test::scanned(root);
    ASSERT_TRUE(tree);

    // These files are 200000 and 300000 bytes long, below the default minimum of 512 KiB, so a
    // finder with default options would not do here.
    const DuplicateFinder finder = test::finderFor(root);
    const auto groups = finder.findDuplicates(finder.collectFiles(*tree));
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 2u);
    // The last components differ across all folders, so they can serve as keys.
    std::map<std::string, DuplicateFile> copies;
    for (const DuplicateGroup& group : *groups) {
        EXPECT_EQ(group.files.size(), 2u);
        for (const DuplicateFile& file : group.files)
            copies.emplace(Paths::lastComponent(file.path), file);
    }
    // Either linked name may stand for the file, depending on which the scan met first, so the
    // test looks up which one came out and expects the other in otherNames.
    const std::string standing = copies.contains("hl.bin") ? "hl.bin" : "hl-link.bin";
    const DuplicateFile& twoNames = copies.at(standing);
    EXPECT_EQ(twoNames.otherNames,
        std::vector<std::string> { root + (standing == "hl.bin" ? "/hl-link.bin" : "/hl.bin") });
    // The link count of 2 is met by the standing name plus one other name, so moving both really
    // gives the blocks back.
    EXPECT_TRUE(twoNames.hasEveryName());
    EXPECT_EQ(twoNames.onDisk.linkCount, 2u);
    EXPECT_EQ(twoNames.freedBytes(), twoNames.allocatedSize);
    EXPECT_EQ(copies.at("hl-copy.bin").onDisk.linkCount, 1u);

    // One known name against two links on disk: the hidden link keeps the data alive, so moving
    // this copy frees 0 bytes.
    const DuplicateFile& seenOnce = copies.at("out.bin");
    EXPECT_TRUE(seenOnce.otherNames.empty());
    EXPECT_FALSE(seenOnce.hasEveryName());
    EXPECT_EQ(seenOnce.freedBytes(), 0u);

    // Keeping one copy of each: the two-name file or its copy; the copy beside the half-seen file, which
    // stays whole whatever moves.
    const DuplicateGroup& ofLinked = (*groups)[(*groups)[0].size == linked.size() ? 0 : 1];
    // The group is picked by size, so the test does not depend on the order in which the groups
    // come.
    const DuplicateGroup& ofHalfSeen = (*groups)[(*groups)[0].size == linked.size() ? 1 : 0];
    EXPECT_EQ(ofLinked.reclaimableBytes(), copies.at("hl-copy.bin").allocatedSize);
    EXPECT_EQ(ofLinked.reclaimableLogicalBytes(), linked.size());
    // out.bin adds nothing, so the whole figure comes from out-copy.bin. The logical figure is one
    // content length, 200000 bytes, as one of the two copies is kept.
    EXPECT_EQ(ofHalfSeen.reclaimableBytes(), copies.at("out-copy.bin").allocatedSize);
    EXPECT_EQ(ofHalfSeen.reclaimableLogicalBytes(), halfSeen.size());
}

// A file's identity, so that groups compare whichever path of a multiply linked file stands for it.
using Identity = std::pair<std::uint64_t, std::uint64_t>;
using IdentityGroups = std::set<std::set<Identity>>;

// Uses lstat, so a symbolic link would be identified as itself and not as its target. If the call
// fails, the test is marked as failed and the zeroed status gives the pair 0, 0 instead of
// leftover memory.
Identity identityOf(const std::string& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return { status.st_dev, status.st_ino };
}

// Folds links of one file together and drops what is then no longer a set of copies: a group of a
// file and its own hard link has one identity and disappears. Empty groups disappear the same way.
// Being sets, the results compare without regard to order.
IdentityGroups identityGroups(const std::vector<std::vector<std::string>>& groups)
{
    IdentityGroups result;
    for (const auto& group : groups) {
        std::set<Identity> identities;
        for (const std::string& path : group)
            identities.insert(identityOf(path));
        if (identities.size() >= 2)
            result.insert(identities);
    }
    return result;
}

// jdupes prints each set of identical files as lines of paths, sets separated by a blank line. The
// search leaves hidden items and everything in packages out, so those paths are dropped here.
std::vector<std::vector<std::string>> jdupesGroups(const std::string& output, const std::string& root)
{
    // Starts with one open group so that the first path has somewhere to go; a blank line opens
    // the next. Groups that stay empty are dropped later by identityGroups.
    std::vector<std::vector<std::string>> groups(1);
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // A last line without a newline is still read: end becomes the length of the output, and
        // start then moves past it and ends the loop.
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            groups.emplace_back();
            continue;
        }
        // The root is cut off first, because a dot or an .app ending in a folder above it would
        // otherwise rule out all paths.
        const auto parts = Paths::components(line.substr(root.size()));
        const bool leftOut = std::ranges::any_of(
            parts, [](const std::string& part) { return part.starts_with('.') || part.ends_with(".app"); });
        if (!leftOut)
            groups.back().push_back(line);
    }
    return groups;
}

// Writes a folder of unique files of many sizes, sets of copies, pairs equal but for one byte in the
// middle or at the end, hard links, empty files, and copies in hidden places and in a package.
void writeMixedFolder(const std::string& root)
{
    // The fixed seed and the plain remainder below give the same sizes in every run, so a failure
    // can be repeated.
    std::mt19937_64 random(2024);
    // Gives 1 to largest and never 0, so no set of copies turns out to be a set of empty files.
    auto sizeUpTo = [&](std::size_t largest) { return 1 + static_cast<std::size_t>(random() % largest); };
    auto write = [&](const std::string& name, const std::string& content) {
        test::makeFolder(Paths::parent(root + "/" + name));
        test::writeFile(root + "/" + name, content);
    };
    std::uint64_t seed = 100;
    for (int index = 0; index < 60; ++index)
        write("unique/" + std::to_string(index), contentOf(sizeUpTo(400000), ++seed));
    for (int set = 0; set < 16; ++set) {
        // Sets 0 and 1 sit on the edge between files sampled whole and files sampled by their
        // ends, 131072 and 131073 bytes. After them, odd sets have up to 5000 bytes and even sets
        // up to 600000.
        const std::size_t size = set == 0 ? 131072 : set == 1 ? 131073 : sizeUpTo(set % 2 ? 5000 : 600000);
        const std::string content = contentOf(size, ++seed);
        // Gives 2, 3 or 4 copies: set 5 has 2 + 5 % 3 = 4, one in each of d0 to d3.
        const int copies = 2 + set % 3;
        for (int copy = 0; copy < copies; ++copy)
            write("sets/d" + std::to_string(copy) + "/s" + std::to_string(set), content);
    }
    // Three files of equal size that must not be grouped. At 131073 bytes the changed middle byte
    // is at offset 65536, the single byte that neither 65536-byte end covers, so the samples agree
    // and it takes the whole digest to tell the files apart.
    for (const std::size_t size :
        { std::size_t { 131073 }, std::size_t { 131072 }, std::size_t { 400001 } }) {
        const std::string content = contentOf(size, ++seed);
        std::string middle = content;
        middle[size / 2] = static_cast<char>(middle[size / 2] ^ 1);
        std::string last = content;
        last.back() = static_cast<char>(last.back() ^ 1);
        const std::string name = std::to_string(size);
        write("near/" + name + "-a", content);
        write("near/" + name + "-middle", middle);
        write("near/" + name + "-last", last);
    }
    // The link to s3 must not count as one more copy, and the link to unique/7 makes two names of
    // one file, which is no group at all. Both targets have to be written before they are linked.
    test::makeFolder(root + "/links");
    test::makeHardLink(root + "/sets/d0/s3", root + "/links/s3-link");
    test::makeHardLink(root + "/unique/7", root + "/links/unique-7-link");
    for (const char* name : { "empty/a", "empty/b", "sets/d0/empty" })
        write(name, "");
    // These copies lie in hidden places or in the package, so they must change no group; unique/8
    // stays without a partner. The last copy below is in plain view and makes a new pair with
    // unique/9.
    write(".hidden/s4", test::readFile(root + "/sets/d0/s4"));
    write("sets/.s5", test::readFile(root + "/sets/d0/s5"));
    write("Thing.app/Contents/s6", test::readFile(root + "/sets/d0/s6"));
    write("Thing.app/Contents/Resources/u8", test::readFile(root + "/unique/8"));
    write("sets/d1/u9", test::readFile(root + "/unique/9"));
}

TEST(DuplicateCollection, findsTheSetsThatJdupesFindsUnderTheSameRules)
{
    const std::string jdupes = "/usr/bin/jdupes";
    if (::access(jdupes.c_str(), X_OK) != 0)
        GTEST_SKIP() << "jdupes is not installed";
    test::TemporaryHome home;
    const std::string root = home.home() + "/mixed";
    writeMixedFolder(root);

    // The option -r goes down into the folders and -q drops the progress display, so that the
    // output holds path lines.
    const auto output = ProcessRunner::run(jdupes, { "-r", "-q", root }, { .timeout = 120 });
    ASSERT_TRUE(output && output->succeeded());
    const IdentityGroups expected = identityGroups(jdupesGroups(output->stdout, root));
    // Sixteen sets are written, plus the pair made from unique/9. Without this floor, two empty
    // results would count as agreement.
    ASSERT_GE(expected.size(), 16u);

    const auto tree = test::scanned(root);
    ASSERT_TRUE(tree);
    const DuplicateFinder finder = test::finderFor(home.home());
    const auto groups = finder.findDuplicates(finder.collectFiles(*tree));
    ASSERT_TRUE(groups);
    std::vector<std::vector<std::string>> found;
    for (const DuplicateGroup& group : *groups)
        found.push_back(test::pathsOf(group.files));
    // The comparison is by inode, because the two tools may name different links of s3.
    EXPECT_EQ(identityGroups(found), expected);
    EXPECT_EQ(found.size(), expected.size()); // no group held two links to one file
}

} // namespace
} // namespace spacehound
