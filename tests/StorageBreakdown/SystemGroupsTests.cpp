/*
 * Checks the rows that StorageBreakdown makes for the system, the apps and simulator runtimes. The
 * macOS tests hand lists of volumes straight to macosGroup. The tests of places share a fixture
 * whose temporary root plays the part of "/". There the sizes come from a SyntheticTree where
 * exact or unreadable entries are needed, or from real files when the tree is null and the places
 * are scanned afresh. The fixture's table paths are read at each call, so a test has to set up its
 * tables before it asks for a group.
 */
#include <unicode/locid.h>

#include <gtest/gtest.h>

#include "DiskToolOutputs.hpp"
#include "Fixtures.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using test::findItem;
using test::ids;
using Note = StorageItem::Note;
using test::SyntheticTree;
using test::TemporaryFolder;
using Volume = APFSUsage::Volume;

TEST(MacOSGroup, TheStartupContainerGivesSystemStartupAndSwap)
{
    const auto usage = APFSUsage::parse(test::dataVolumeInfo, test::apfsList);
    ASSERT_TRUE(usage);
    // The data device is passed along so that the user's own data volume makes no row among the
    // system's.
    const auto group = StorageBreakdown::macosGroup(usage->volumes, usage->dataDevice);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->id, "macos");
    EXPECT_EQ(group->title, "The system");
    ASSERT_EQ(
        ids(group->items), (std::vector<std::string> { "macos-system", "macos-startup", "macos-swap" }));
    EXPECT_EQ(group->items[0].bytes, 11'200'000'000u);
    EXPECT_EQ(
        group->items[1].bytes, 7'000'000'000u + 1'000'000'000u + 3'000'000u); // Preboot, Recovery, Update
    EXPECT_EQ(group->items[1].title, "Startup and recovery");
    EXPECT_EQ(group->items[2].bytes, 4'295'000'000u);
    EXPECT_EQ(group->items[2].notes, std::vector<Note> { Note::freesOnItsOwn });
    // These rows stand for volumes and not for folders, so there is no path to show and nothing to
    // list inside.
    for (const StorageItem& item : group->items) {
        EXPECT_EQ(item.path, std::nullopt);
        EXPECT_TRUE(item.parts.empty());
    }
}

TEST(MacOSGroup, VolumesOfNoKnownRoleAreListedOneByOne)
{
    // One volume for each case: the data volume itself, which is left out by its device; one
    // without a role; one with two roles; and one with the Data role on another device, which is
    // listed because only the device decides which data volume is the user's.
    const std::vector<Volume> volumes {
        { "Macintosh HD - Data", { "Data" }, "disk3s5", 500 },
        { "Scratch", {}, "disk3s7", 40 },
        { "Both", { "System", "VM" }, "disk3s8", 7 },
        { "Old macOS - Data", { "Data", "User" }, "disk3s9", 60 },
    };
    const auto group = StorageBreakdown::macosGroup(volumes, std::string("disk3s5"));
    ASSERT_TRUE(group);
    // The rows with a role come first, then the other volumes under their device names. No volume
    // here has a startup role, so that row is missing instead of showing zero.
    EXPECT_EQ(ids(group->items),
        (std::vector<std::string> { "macos-system", "macos-swap", "volume-disk3s7", "volume-disk3s9" }));
    EXPECT_EQ(group->items[0].bytes, 7u); // a system and swap volume counts in both
    EXPECT_EQ(group->items[1].bytes, 7u);
    EXPECT_EQ(group->items[2].title, "Scratch");
    EXPECT_EQ(group->items[2].bytes, 40u);
    EXPECT_EQ(group->items[2].explanation,
        "Another volume sharing this disk's space, like a second copy of the system.");

    // Without a data device the data volume itself is another volume.
    const auto unknownData = StorageBreakdown::macosGroup({ volumes[0] }, std::nullopt);
    ASSERT_TRUE(unknownData);
    EXPECT_EQ(ids(unknownData->items), std::vector<std::string> { "volume-disk3s5" });

    // With the data volume left out no row remains, and a group without rows is no group at all.
    EXPECT_EQ(StorageBreakdown::macosGroup({ volumes[0] }, std::string("disk3s5")), std::nullopt);
    EXPECT_EQ(StorageBreakdown::macosGroup({}, std::nullopt), std::nullopt);
}

// A stand-in for "/" in a temporary folder, with the user's home folder at home/me.
class PlaceGroups : public testing::Test {
protected:
    // Made anew at each call from the current members, so a test can point swapTable or mountTable
    // elsewhere between two calls.
    StorageBreakdown breakdown() const
    {
        StorageBreakdown::Sources sources;
        sources.systemRoot = root;
        sources.swapTable = swapTable;
        sources.mountTable = mountTable;
        return StorageBreakdown(home, true, sources);
    }

    // A null tree makes the measurer scan the folders under root; otherwise the sizes are those of
    // the tree. The empty claims mean that no place is held back for another row.
    std::optional<StorageGroup> appsFor(const std::shared_ptr<const ScanTree>& tree) const
    {
        Measurer measurer(tree, Measurer::defaultPrivateSize(), {}, mountTable);
        return breakdown().appsGroup(measurer, PlaceClaims {});
    }

    std::optional<StorageGroup> systemFor(const std::shared_ptr<const ScanTree>& tree) const
    {
        const StorageBreakdown made = breakdown();
        // Read once and used twice: the claims and the group have to work from the same list of
        // swap files.
        const std::vector<std::string> swap = made.swapFiles();
        Measurer measurer(tree, Measurer::defaultPrivateSize(), {}, mountTable);
        return made.systemGroup(measurer, made.claimsFor(swap, nullptr), swap);
    }

    // The allocated bytes of a place, counted by the file system walk of the item inspector.
    std::uint64_t allocated(const std::string& relative) const
    {
        // Gives the expected size for real files, since the blocks a file takes up depend on the
        // file system and cannot be written down as a number. A place that cannot be read makes
        // value() throw, which fails the test.
        return ItemInspector::stats(root + "/" + relative).value().allocatedSize;
    }

    // Has to stay the first member: the paths below are built from it in order of declaration.
    TemporaryFolder folder;
    std::string root = folder / "root";
    std::string home = root + "/home/me";
    // This and the mount table are only paths; there is no file at either until a test writes one.
    std::string swapTable = folder / "swaps";
    std::string mountTable = folder / "no-mountinfo";
};

using AppsGroup = PlaceGroups;

// Six entries, of which the smallest counts in the sum but gets no part: 900 + 800 + 700 + 600 +
// 500 + 1 = 3,501.
TEST_F(AppsGroup, ShowsTheFiveLargestEntries)
{
    // On disk the folder is empty, so the sizes below can only have come from the tree.
    test::makeFolder(root + "/Applications");
    const auto tree = SyntheticTree(root)
                          .file("Applications/Xcode.app/x", 900)
                          .file("Applications/Utilities/x", 800)
                          .file("Applications/Notes.APP/x", 700)
                          .file("Applications/readme.txt", 600)
                          .file("Applications/.app/x", 500)
                          .file("Applications/Small.app/x", 1)
                          .build();
    const StorageGroup group = appsFor(tree).value();
    EXPECT_EQ(group.id, "apps");
    EXPECT_EQ(group.title, "Apps");
    ASSERT_EQ(group.items.size(), 1u);
    const StorageItem& item = group.items[0];
    EXPECT_EQ(item.id, "applications");
    EXPECT_EQ(item.title, "Applications folder");
    EXPECT_EQ(item.bytes, 3'501u);
    EXPECT_EQ(item.path, root + "/Applications");
    EXPECT_TRUE(item.notes.empty());
    // Largest first, and the id keeps the whole file name, whatever the title drops.
    EXPECT_EQ(ids(item.parts),
        (std::vector<std::string> {
            "app-Xcode.app", "app-Utilities", "app-Notes.APP", "app-readme.txt", "app-.app" }));
    std::vector<std::string> titles;
    for (const StorageItem& part : item.parts)
        titles.push_back(part.title);
    // Only the exact ending ".app" is cut: "Notes.APP" keeps its capitals and its ending, a plain
    // file or folder keeps its name, and an entry called just ".app" is left with an empty title.
    EXPECT_EQ(titles, (std::vector<std::string> { "Xcode", "Utilities", "Notes.APP", "readme.txt", "" }));
    EXPECT_EQ(item.parts[0],
        (StorageItem { .id = "app-Xcode.app",
            .title = "Xcode",
            .bytes = 900u,
            .path = root + "/Applications/Xcode.app" }));
}

// Flatpak's and Snap's apps, and the user's own Applications folder, count with the Applications folder;
// the parts are apps and runtimes, never Flatpak's shared object store.
TEST_F(AppsGroup, MeasuresTheFlatpakAndSnapInstallationsAndTheUsersOwnApps)
{
    // The user's own Flatpak folder below .local/share is not made here; it is in the tree alone,
    // and its 500 bytes count all the same.
    for (const char* place : { "/var/lib/flatpak", "/var/lib/snapd/snaps", "/home/me/Applications" })
        test::makeFolder(root + place);
    // The letter in Documents lies outside the places measured, and its 9,999 bytes would stand
    // out in the sum if it were counted.
    const auto tree = SyntheticTree(root)
                          .file("home/me/Applications/Tool.AppImage", 800)
                          .file("var/lib/flatpak/app/org.example.App/current/files", 700)
                          .file("var/lib/flatpak/runtime/org.example.Platform/x86_64/files", 600)
                          .file("var/lib/flatpak/repo/objects/ab/cdef.file", 5'000)
                          .file("home/me/.local/share/flatpak/app/org.example.Mine/files", 500)
                          .file("var/lib/snapd/snaps/firefox_4173.snap", 400)
                          .file("var/lib/snapd/snaps/core22_1122.snap", 300)
                          .file("home/me/Documents/letter", 9'999)
                          .build();
    const StorageItem item = appsFor(tree).value().items.at(0);
    // 8,300 in all. The 5,000 of the object store belong to the total although they make no part.
    EXPECT_EQ(item.bytes, 800u + 700u + 600u + 5'000u + 500u + 400u + 300u);
    EXPECT_EQ(item.path, root + "/home/me/Applications"); // the first of its places that exists
    // Five parts from four places, ordered by size across them. The core22 snap, with 300, would
    // be the sixth. A Flatpak part is the folder directly below app or runtime, however deep its
    // files lie.
    EXPECT_EQ(ids(item.parts),
        (std::vector<std::string> { "app-Tool.AppImage", "app-org.example.App", "app-org.example.Platform",
            "app-org.example.Mine", "app-firefox_4173.snap" }));
    EXPECT_EQ(item.parts[1].path, root + "/var/lib/flatpak/app/org.example.App");
    EXPECT_EQ(item.parts[1].bytes, 700u);
}

// Places that are missing or empty make no row, so no group; one that cannot be read keeps its row, without
// a size and with the note.
TEST_F(AppsGroup, MissingEmptyAndUnreadableFolders)
{
    // First nothing on disk at all, then an empty Applications folder, then empty folders in a
    // scanned tree: each ends without a group.
    EXPECT_EQ(appsFor(nullptr), std::nullopt);
    test::makeFolder(root + "/Applications");
    EXPECT_EQ(appsFor(nullptr), std::nullopt); // scanned afresh
    const auto empty = SyntheticTree(root).folder("Applications").folder("var/lib/flatpak/app").build();
    EXPECT_EQ(appsFor(empty), std::nullopt);

    const auto locked = SyntheticTree(root).folder("Applications", NodeFlags::unreadable).build();
    // Copied and not bound by reference, as the group is a temporary that is gone at the end of
    // the statement.
    const StorageItem unreadable = appsFor(locked).value().items[0];
    // No value means that the size is unknown, which is not the same as zero: nothing in the only
    // place found could be read.
    EXPECT_EQ(unreadable.bytes, std::nullopt);
    EXPECT_EQ(unreadable.notes, std::vector<Note> { Note::onlyMacOSCanRead });
    EXPECT_TRUE(unreadable.parts.empty());

    const auto partly = SyntheticTree(root)
                            .file("Applications/A.app/x", 10)
                            .folder("Applications/Locked.app", NodeFlags::unreadable)
                            .build();
    const StorageItem partlyReadable = appsFor(partly).value().items[0];
    // One locked entry does not hide the rest: the 10 readable bytes are shown, and the note says
    // that the figure may be too low.
    EXPECT_EQ(partlyReadable.bytes, 10u);
    EXPECT_EQ(partlyReadable.notes, std::vector<Note> { Note::onlyMacOSCanRead });

    // Flatpak's folder is readable while the Applications folder is not: what could be read, with the note.
    test::makeFolder(root + "/var/lib/flatpak");
    const auto mixed = SyntheticTree(root)
                           .folder("Applications", NodeFlags::unreadable)
                           .file("var/lib/flatpak/app/org.example.App/files", 70)
                           .build();
    const StorageItem partlyHidden = appsFor(mixed).value().items[0];
    EXPECT_EQ(partlyHidden.bytes, 70u);
    EXPECT_EQ(partlyHidden.notes, std::vector<Note> { Note::onlyMacOSCanRead });
    // Nothing readable in them, but not all could be read: the row stays, with the note.
    const auto hiddenOnly = SyntheticTree(root)
                                .folder("Applications", NodeFlags::unreadable)
                                .folder("var/lib/flatpak/app")
                                .build();
    const std::optional<StorageGroup> hidden = appsFor(hiddenOnly);
    ASSERT_TRUE(hidden);
    // Zero and not an unknown size, because Flatpak's folder was read and holds nothing. Without
    // the locked folder beside it the same emptiness would have made no row, as above.
    EXPECT_EQ(hidden->items[0].bytes, 0u);
    EXPECT_EQ(hidden->items[0].notes, std::vector<Note> { Note::onlyMacOSCanRead });
}

using SystemGroup = PlaceGroups;

// The system's programs and libraries (less /usr/share and /usr/local, which are rows of their own), /boot
// and the swap files, each scanned afresh; links into /usr are not counted again.
TEST_F(SystemGroup, MeasuresTheSystemsOwnFoldersAndSwapFiles)
{
    // Each place gets a file of a different size, so that a folder counted twice or left out
    // changes the sum.
    test::placeFile(root + "/usr/bin/tool", std::string(50'000, 'b'));
    test::placeFile(root + "/usr/lib/libtool.so", std::string(30'000, 'l'));
    test::placeFile(root + "/usr/share/doc/tool/README", std::string(20'000, 'd'));
    test::placeFile(root + "/usr/local/bin/mine", std::string(10'000, 'm'));
    test::placeFile(root + "/boot/vmlinuz", std::string(40'000, 'k'));
    test::placeFile(root + "/lib/firmware/blob", std::string(5'000, 'f'));
    // lib64 and bin point into /usr, as on systems with a merged /usr, while lib is a real folder
    // here and has to be counted in its own right.
    test::makeSymlink("usr/lib", root + "/lib64");
    test::makeSymlink("usr/bin", root + "/bin");
    test::placeFile(root + "/swapfile", std::string(64 * 1024, 's'));
    // Of the lines in the table only the first swap file may count. The heading is no entry, the
    // partition is no file in a folder, and the file called gone is listed but does not exist.
    test::writeFile(swapTable,
        "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n" + root
            + "/swapfile file 64 0 -2\n/dev/sda2 partition 8388604 0 -3\n" + root + "/gone file 64 0 -4\n");

    const std::optional<StorageGroup> group = systemFor(nullptr);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->id, "macos");
    EXPECT_EQ(group->title, "The system");
    EXPECT_EQ(group->explanation,
        "The system lives in its own folders, apart from your files. Spacehound can't change them, and "
        "doesn't need to.");
    ASSERT_EQ(
        ids(group->items), (std::vector<std::string> { "macos-system", "macos-startup", "macos-swap" }));

    const StorageItem& system = group->items[0];
    EXPECT_EQ(system.title, "Operating system");
    EXPECT_EQ(system.path, root + "/usr");
    // The walk over usr takes in share and local, so both are taken off again; lib is added
    // because it is a real folder. That leaves the tool, the library and the firmware.
    EXPECT_EQ(
        system.bytes, allocated("usr") - allocated("usr/share") - allocated("usr/local") + allocated("lib"));
    EXPECT_TRUE(system.notes.empty());

    const StorageItem& startup = group->items[1];
    EXPECT_EQ(startup.title, "Startup files");
    EXPECT_EQ(startup.path, root + "/boot");
    EXPECT_EQ(startup.bytes, allocated("boot"));

    // The size is what the file takes up on disk, and the path leads to the one swap file that was
    // found.
    EXPECT_EQ(group->items[2],
        (StorageItem { .id = "macos-swap",
            .title = "Swap",
            .explanation = "Space the system uses as extra memory while swap is on.",
            .bytes = allocated("swapfile"),
            .path = root + "/swapfile" }));
}

// No /usr, /boot or swap table; then an empty /boot (the startup files on a partition not mounted, or a
// container's): no row for what holds nothing.
TEST_F(SystemGroup, WithoutASwapTableOrSystemFoldersTheirRowsAreLeftOut)
{
    EXPECT_EQ(systemFor(nullptr), std::nullopt);
    // Folders without any file in them, first scanned afresh and then from a tree: both ways have
    // to agree that there is nothing to show.
    test::makeFolder(root + "/usr/bin");
    test::makeFolder(root + "/boot");
    EXPECT_EQ(systemFor(nullptr), std::nullopt);
    EXPECT_EQ(systemFor(SyntheticTree(root).folder("usr/bin").folder("boot").build()), std::nullopt);

    test::placeFile(root + "/usr/bin/tool", std::string(50'000, 'b'));
    // A table that names only a partition gives no swap file, so the swap row stays away even
    // though swap is on.
    test::writeFile(swapTable, "Filename Type Size Used Priority\n/dev/sda2 partition 8388604 0 -3\n");
    const std::optional<StorageGroup> group = systemFor(nullptr);
    ASSERT_TRUE(group);
    // The tool has brought back the system row; /boot is still empty and stays out.
    EXPECT_EQ(ids(group->items), std::vector<std::string> { "macos-system" });
}

// Two cases for /boot: one that cannot be read keeps its row without a size, and one on another
// volume has its bytes counted apart.
TEST_F(SystemGroup, AnUnreadableStartupFolderAndOneOnItsOwnVolume)
{
    test::makeFolder(root + "/usr/bin");
    test::makeFolder(root + "/boot");
    // Only the tree marks the folder as unreadable; the one on disk can be read, so the answer has
    // to come from the tree.
    const auto locked
        = SyntheticTree(root).file("usr/bin/tool", 70).folder("boot", NodeFlags::unreadable).build();
    const std::optional<StorageGroup> unreadable = systemFor(locked);
    ASSERT_TRUE(unreadable);
    const StorageItem& startup = test::itemIn(*unreadable, "macos-startup");
    EXPECT_EQ(startup.bytes, std::nullopt);
    EXPECT_EQ(startup.notes, std::vector<Note> { Note::onlyMacOSCanRead });
    // The locked /boot takes nothing away from the system row beside it.
    EXPECT_EQ(test::itemIn(*unreadable, "macos-system").bytes, 70u);

    // Two devices: 8:1 holds "/" and with it the rest of the temporary root, and 8:2 is mounted at
    // its boot folder. Set before systemFor, which hands this path to both the breakdown and the
    // measurer.
    mountTable = test::writeMountTable(
        folder / "mountinfo", { { "8:1", "/", "/" }, { "8:2", "/", root + "/boot" } });
    const auto tree = SyntheticTree(root).file("usr/bin/tool", 70).file("boot/vmlinuz", 30).build();
    const std::optional<StorageGroup> separate = systemFor(tree);
    ASSERT_TRUE(separate);
    // The 30 bytes of /boot lie on 8:2, whereas the 70 of /usr share the device of "/", so none of
    // them are on another volume.
    EXPECT_EQ(test::itemIn(*separate, "macos-startup").bytesOnOtherVolumes, 30u);
    EXPECT_EQ(test::itemIn(*separate, "macos-system").bytesOnOtherVolumes, 0u);
}

// A runtime belongs to a folder only when its path continues with whole components.
// "/LibraryX/watchOS" begins with the text "/Library" but is not inside it, and "/System/Library"
// is a different folder from "/Library", so each call finds exactly one runtime.
TEST(RuntimeItems, BelongToTheFolderThatHoldsThem)
{
    const std::vector<SimulatorRuntime> runtimes {
        { "com.apple.iOS-17-2", "iOS 17.2", 7'000, "/Library/Developer/CoreSimulator/Volumes/iOS_21C62",
            std::nullopt },
        { "com.apple.watchOS-10", "watchOS 10", 5'000, "/LibraryX/watchOS", std::nullopt },
        { "com.apple.tvOS-17", "tvOS 17", 3'000, "/System/Library/AssetsV2/tvOS", std::nullopt },
    };
    EXPECT_EQ(ids(StorageBreakdown::runtimeItems(runtimes, "/Library")),
        std::vector<std::string> { "runtime-com.apple.iOS-17-2" });
    EXPECT_EQ(ids(StorageBreakdown::runtimeItems(runtimes, "/System/Library")),
        std::vector<std::string> { "runtime-com.apple.tvOS-17" });
    EXPECT_TRUE(StorageBreakdown::runtimeItems({}, "/Library").empty());

    // This runtime has no date of last use, so the explanation goes without that sentence.
    const StorageItem item = StorageBreakdown::runtimeItem(runtimes[0]);
    EXPECT_EQ(item,
        (StorageItem { .id = "runtime-com.apple.iOS-17-2",
            .title = "iOS 17.2 simulator",
            .explanation = "A simulator runtime Xcode downloaded. Manage runtimes in Xcode → Settings → "
                           "Components.",
            .bytes = 7'000u,
            .path = "/Library/Developer/CoreSimulator/Volumes/iOS_21C62",
            .notes = { Note::managedElsewhere } }));
}

TEST(RuntimeItems, TellWhenTheRuntimeWasLastUsed)
{
    // ICU calls do nothing when the status passed in already holds an error, so it has to start
    // out as success.
    UErrorCode status = U_ZERO_ERROR;
    // The default locale belongs to the whole process. It is kept here and put back as soon as the
    // text is made, or later tests would run in American English.
    const icu::Locale previous = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    SimulatorRuntime runtime { "id", "iOS 17.2", 1, "/Library/r",
        Date { 1709647200 } }; // 5 March 2024, 14:00 UTC
    const std::string explanation = StorageBreakdown::runtimeItem(runtime).explanation;
    icu::Locale::setDefault(previous, status);
    // The sentence with the date sits between the two others, written the way en_US shortens a
    // date.
    EXPECT_EQ(explanation,
        "A simulator runtime Xcode downloaded. Last used Mar 5, 2024. Manage runtimes in Xcode → Settings → "
        "Components.");
}

} // namespace
} // namespace spacehound
