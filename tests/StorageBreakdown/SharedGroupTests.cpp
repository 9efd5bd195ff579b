/*
 * Checks which rows the group of shared and system data has, in what order, and which bytes,
 * paths, parts and notes they carry. The fixture puts the system root in a temporary folder and
 * builds the group from a breakdown, a measurer and place claims. Tests either pass no tree, so
 * that real files are scanned, or a synthetic one with sizes close to the limits that decide
 * whether a row appears. The progress steps reported during a build are collected in the fixture.
 */
#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using test::findItem;
using test::ids;
using test::itemIn;
using Note = StorageItem::Note;
using test::SyntheticTree;
using test::TemporaryFolder;

// Decimal, 10^9 bytes, like the round limits in these tests.
constexpr std::uint64_t GB = 1'000'000'000;

// A stand-in for "/" in a temporary folder, with the user's home folder at home/me.
class SharedGroup : public testing::Test {
protected:
    // Each call makes its own measurer and claims, so one build cannot reuse scans or claims of
    // another within a test. The steps, however, are appended to the same list.
    StorageGroup build(const std::shared_ptr<const ScanTree>& tree,
        const std::vector<SimulatorRuntime>& runtimes = {},
        Measurer::PrivateSize privateSize = Measurer::defaultPrivateSize())
    {
        StorageBreakdown::Sources sources;
        sources.systemRoot = root;
        const StorageBreakdown breakdown(home, true, sources);
        Measurer measurer(tree, std::move(privateSize));
        PlaceClaims claims = breakdown.claimsFor({}, nullptr);
        return breakdown.sharedGroup(
            measurer, claims, runtimes, [this](const std::string& step) { steps.push_back(step); }, home);
    }

    // The size allocated on disk for a path relative to the root, for comparing with a real scan.
    // It throws, and so fails the test, if the path has no stats.
    std::uint64_t allocated(const std::string& relative) const
    {
        return ItemInspector::stats(root + "/" + relative).value().allocatedSize;
    }

    // Members are initialised in this order, and root needs folder as home needs root, so they
    // must not be rearranged.
    TemporaryFolder folder;
    std::string root = folder / "root";
    std::string home = root + "/home/me";
    std::vector<std::string> steps;
};

// Sizes are compared with what the disk reports and not with the lengths written, since allocation
// depends on the file system.
TEST_F(SharedGroup, WithoutATreeEveryPlaceThatExistsIsScanned)
{
    test::placeFile(root + "/usr/share/sounds/loops", std::string(200'000, 'a'));
    test::placeFile(root + "/usr/share/fonts/font", std::string(30'000, 'f'));
    test::placeFile(root + "/var/log/syslog", std::string(100'000, 'l'));
    test::placeFile(root + "/var/cache/fontconfig/cache", std::string(10'000, 'c'));
    test::placeFile(root + "/var/cache/apt/archives/small.deb", std::string(30'000, 'd'));
    test::placeFile(root + "/var/tmp/work", std::string(5'000, 'w'));
    test::placeFile(root + "/tmp/socket-ish", std::string(4'000, 's'));
    test::placeFile(root + "/usr/local/bin/tool", std::string(50'000, 't'));
    // The user's own file is far larger than bob's, so it would stand out if it slipped into the
    // row for other users.
    test::placeFile(home + "/mine", std::string(900'000, 'm'));
    test::placeFile(root + "/home/bob/notes", std::string(20'000, 'b'));
    test::makeFolder(root + "/home/.hidden-home");
    test::makeFolder(root + "/home/lost+found");

    const StorageGroup group = build(nullptr);
    EXPECT_EQ(steps,
        (std::vector<std::string> {
            "Measuring shared app data", "Measuring system working files", "Measuring command-line tools" }));
    EXPECT_EQ(group.id, "shared");
    EXPECT_EQ(group.title, "Shared and system data");
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> {
            "shared-library", "macos-working-files", "command-line-tools", "other-users" }));

    const StorageItem& library = group.items[0];
    EXPECT_EQ(library.path, root + "/usr/share");
    EXPECT_EQ(library.bytes, allocated("usr/share"));
    EXPECT_EQ(ids(library.parts), (std::vector<std::string> { "shared-sounds", "shared-fonts" }));
    EXPECT_EQ(library.parts[0].title, "sounds");

    // The package cache is too small for a row of its own, so it stays with the working files.
    const StorageItem& working = group.items[1];
    EXPECT_EQ(working.title, "System working files");
    EXPECT_EQ(working.path, root + "/var");
    // One row adds up several places, /tmp among them, although its path names only /var. The
    // small package file is part of var/cache here.
    EXPECT_EQ(working.bytes,
        allocated("var/cache") + allocated("var/log") + allocated("var/tmp") + allocated("tmp"));
    EXPECT_EQ(working.notes, std::vector<Note> { Note::freesOnItsOwn });

    EXPECT_EQ(group.items[2].path, root + "/usr/local"); // no /opt
    EXPECT_EQ(group.items[2].bytes, allocated("usr/local"));

    const StorageItem& others = group.items[3];
    EXPECT_EQ(others.path, root + "/home");
    EXPECT_EQ(others.bytes, allocated("home/bob")); // not the user's own, hidden ones or lost+found
    EXPECT_TRUE(others.notes.empty());
    EXPECT_EQ(findItem(group, "macos-assets"), nullptr); // the system downloads no assets here
}

// The sizes come from the tree; the folders made on disk are empty.
TEST_F(SharedGroup, ReadsTheTreeAndTakesCloneSharingRuntimesAndPackageCachesIntoAccount)
{
    for (const char* place : { "/home/me", "/home/bob", "/home/Shared", "/opt", "/var/cache/apt/archives",
             "/var/lib/systemd/coredump" })
        test::makeFolder(root + place);
    // The runtime lies inside usr/share, so it becomes a part of that row and its 5 GB are not
    // added a second time.
    const std::string runtimePath = root + "/usr/share/simulators/iOS_21C62";
    const auto tree = SyntheticTree(root)
                          .file("usr/share/simulators/iOS_21C62/image", 5 * GB)
                          .file("usr/share/sounds/loops", 3 * GB, NodeFlags::clone)
                          .file("usr/share/fonts/f", 2 * GB)
                          .file("usr/share/doc/d", 1 * GB)
                          .file("usr/share/icons/i", GB / 2)
                          .file("var/cache/apt/archives/big.deb", 200'000'000)
                          .file("var/cache/man/index", 1 * GB)
                          .folder("var/log/private", NodeFlags::unreadable)
                          .file("var/log/syslog", 6 * GB)
                          .file("tmp/t", 1)
                          .file("opt/google/chrome/chrome", 2 * GB)
                          .file("usr/local/bin/x", 1)
                          .folder("home/bob", NodeFlags::unreadable)
                          .file("home/Shared/s", 7)
                          .file("home/me/mine", 9 * GB)
                          .file("var/lib/systemd/coredump/core.1", 100'000'000)
                          .file("var/crash/report.crash", 99'999'999)
                          .build();
    // The path of the second runtime begins with the same characters as usr/share but lies in
    // usr/shareX. Comparing plain text without the separator would list it as a part by mistake.
    const std::vector<SimulatorRuntime> runtimes {
        { "com.apple.iOS-17-2", "iOS 17.2", 5 * GB, runtimePath, std::nullopt },
        { "com.apple.other", "Other", 1, root + "/usr/shareX/other", std::nullopt },
    };
    const Measurer::PrivateSize nothingPrivate
        = [](const std::string&) { return std::optional<std::uint64_t>(0); };
    const StorageGroup group = build(tree, runtimes, nothingPrivate);
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> { "shared-library", "macos-working-files", "command-line-tools",
            "software-updates", "core-dumps", "other-users" }));

    const StorageItem& library = group.items[0];
    // The tree holds 5 + 3 + 2 + 1 + 0.5 = 11.5 GB here. The provider reports no private bytes for
    // the 3 GB clone, which leaves 8.5 GB.
    EXPECT_EQ(library.bytes, 5 * GB + 2 * GB + GB + GB / 2); // the clone's 3 GB are shared
    EXPECT_EQ(library.sharedWithClones, 3 * GB);
    EXPECT_TRUE(library.notes.empty());
    // "simulators" holds the runtime, so it is not listed again; the parts keep their order, unsorted.
    EXPECT_EQ(ids(library.parts),
        (std::vector<std::string> {
            "runtime-com.apple.iOS-17-2", "shared-sounds", "shared-fonts", "shared-doc" }));

    // The package cache is a row of its own, so the working files leave it out.
    const StorageItem& working = itemIn(group, "macos-working-files");
    // This is var/cache/man, the system log and the one byte in /tmp; the 200,000,000 bytes of
    // packages are gone. The unreadable var/log/private adds no bytes, only the second note.
    EXPECT_EQ(working.bytes, 1 * GB + 6 * GB + 1);
    EXPECT_EQ(working.notes, (std::vector<Note> { Note::freesOnItsOwn, Note::onlyMacOSCanRead }));
    const StorageItem& packages = itemIn(group, "software-updates");
    EXPECT_EQ(packages.title, "Downloaded packages");
    EXPECT_EQ(packages.bytes, 200'000'000u);
    EXPECT_EQ(packages.path, root + "/var/cache/apt/archives");

    const StorageItem& tools = itemIn(group, "command-line-tools");
    // Both places of tools share a row: 2 GB in /opt and 1 byte in /usr/local.
    EXPECT_EQ(tools.bytes, 2 * GB + 1);
    EXPECT_EQ(tools.path, root + "/opt"); // the one that holds more

    const StorageItem& others = itemIn(group, "other-users");
    // The 7 bytes are those of home/Shared. The 9 GB in the user's own home stay out, and bob's
    // home leaves a note without making the size unknown.
    EXPECT_EQ(others.bytes, 7u); // bob's unreadable home adds nothing
    EXPECT_EQ(others.notes, std::vector<Note> { Note::onlyMacOSCanRead });

    const StorageItem& dumps = itemIn(group, "core-dumps");
    // The crash reports are one byte short of 100,000,000, but they join the core dumps in one
    // row, which comes to 199,999,999. The path is that of the larger place.
    EXPECT_EQ(dumps.bytes, 100'000'000u + 99'999'999u); // both places of crash dumps
    EXPECT_EQ(dumps.path, root + "/var/lib/systemd/coredump");
    EXPECT_TRUE(dumps.notes.empty());
}

// The limit is inclusive: 99,999,999 bytes make no row and 100,000,000 do. An unreadable place has
// no readable bytes to reach it with, so it makes no row of unknown size either.
TEST_F(SharedGroup, LargePlacesAppearFromOneHundredMillionReadableBytes)
{
    test::makeFolder(root + "/var/crash");
    struct Case {
        const char* name;
        SyntheticTree tree;
        // Empty where no row is expected.
        std::optional<std::uint64_t> bytes;
    };
    Case cases[] = {
        { "below", SyntheticTree(root).file("var/crash/c", 99'999'999), std::nullopt },
        { "at", SyntheticTree(root).file("var/crash/c", 100'000'000), 100'000'000u },
        { "unreadable", SyntheticTree(root).folder("var/crash", NodeFlags::unreadable), std::nullopt },
    };
    for (Case& each : cases) {
        SCOPED_TRACE(each.name);
        const StorageGroup group = build(each.tree.build());
        const StorageItem* dumps = findItem(group, "core-dumps");
        if (!each.bytes) {
            EXPECT_EQ(dumps, nullptr);
            continue;
        }
        ASSERT_NE(dumps, nullptr);
        EXPECT_EQ(dumps->bytes, each.bytes);
        EXPECT_EQ(dumps->path, root + "/var/crash");
        EXPECT_TRUE(dumps->notes.empty());
    }
}

// Each folder in /home is passed over for a different reason: the user's own, a hidden one,
// lost+found, and a link to a folder.
TEST_F(SharedGroup, NoToolsAndNoOtherUsersMakeNoItems)
{
    test::makeFolder(home);
    test::makeFolder(root + "/home/.hidden");
    test::makeFolder(root + "/home/lost+found");
    test::makeFolder(root + "/opt");
    // A link can be made before its target. The target exists by the time the group is built, so
    // this is a link to a real folder and not a dangling one.
    test::makeSymlink(root + "/elsewhere", root + "/home/link-to-folder");
    test::makeFolder(root + "/elsewhere");
    const StorageGroup group = build(nullptr);
    EXPECT_EQ(findItem(group, "command-line-tools"), nullptr); // an empty /opt and no /usr/local
    EXPECT_EQ(findItem(group, "other-users"), nullptr);
    // These two rows stay even though neither /usr/share nor /var was made here, unlike the rows
    // that need something to show.
    EXPECT_EQ(ids(group.items), (std::vector<std::string> { "shared-library", "macos-working-files" }));
}

} // namespace
} // namespace spacehound
