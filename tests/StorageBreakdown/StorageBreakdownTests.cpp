/*
 * Checks how a storage report is put together and whether its sums balance against the space the
 * disk says is in use. The Report fixture builds a small folder tree and points the sources of
 * StorageBreakdown at fake disk tools, a fixed clock and canned volume figures; LinuxReport adds a
 * Linux layout with a swap table and a mount table. A test adjusts these shared sources first,
 * then usually hands a synthetic scan tree, or none, to run(), which records the step names and
 * returns the report. The synthetic trees let rows hold gigabytes that are not on the disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "DiskToolOutputs.hpp"
#include "Fixtures.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "support/ChildProcess.hpp"
#include "support/MacWords.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using test::ids;
using test::SyntheticTree;
using test::TemporaryFolder;

// Decimal gigabytes, as in the capacities of the disk-tool list. The 64-bit type carries into
// products such as 500 * GB. Fractions are whole-number divisions: GB / 3 is 333'333'333, so an
// expected sum must divide in the same way as the tree's sizes.
constexpr std::uint64_t GB = 1'000'000'000;

// The steps where the disk tools of APFS answer: the system is their volumes, not measured.
const std::vector<std::string> everyStep {
    "Reading how the disk is divided",
    "Listing simulator runtimes",
    "Measuring Applications",
    "Adding up your home folder",
    "Measuring shared app data",
    "Measuring system working files",
    "Measuring command-line tools",
};

// Keeps the report's order, so a comparison with a list checks the order of the groups as well as
// which ones are present.
std::vector<std::string> groupIDs(const StorageReport& report)
{
    std::vector<std::string> result;
    for (const StorageGroup& group : report.groups)
        result.push_back(group.id);
    return result;
}

// The disk-tool list of a container holding a system volume and a data volume with `dataInUse` bytes.
std::string containerList(std::uint64_t dataInUse)
{
    // The container's own figures do not depend on `dataInUse`: its used space is the ceiling less
    // the free bytes, 500 GB - 150 GB = 350 GB, while the volumes add up to 11 GB plus
    // `dataInUse`. A test can thus tell which of the two a figure came from.
    return test::propertyList(
        "<key>Containers</key><array><dict><key>ContainerReference</key><string>disk3</string>"
        "<key>CapacityCeiling</key><integer>500000000000</integer>"
        "<key>CapacityFree</key><integer>150000000000</integer><key>Volumes</key><array><dict>"
        "<key>DeviceIdentifier</key><string>disk3s1</string><key>Name</key><string>Macintosh HD</string>"
        "<key>Roles</key><array><string>System</string></array>"
        "<key>CapacityInUse</key><integer>11000000000</integer></dict><dict>"
        "<key>DeviceIdentifier</key><string>disk3s5</string><key>Name</key><string>Data</string>"
        "<key>Roles</key><array><string>Data</string></array><key>CapacityInUse</key><integer>"
        + std::to_string(dataInUse) + "</integer></dict></array></dict></array>");
}

// A stand-in for "/" with the user's home folder at Users/me, fake disk tools and a fixed clock.
class Report : public testing::Test {
protected:
    // The members have their values before this body runs, so `root` and `home` can be used at
    // once. Documents is made on disk because a home row can appear for a real folder that the
    // tree does not hold.
    Report()
    {
        test::makeFolder(home + "/Documents");
        test::makeFolder(root + "/Applications");
        sources.systemRoot = root;
        // The fake tools answer from files in `tools`, which installDiskTools places later. A test
        // that does not call it gets a report without APFS volumes.
        sources.diskutil = test::fakeTool(tools, "diskutil", test::diskutilAnswers);
        sources.tmutil = test::fakeTool(tools, "tmutil", test::tmutilAnswers);
        // No volume figures by default, so that the container's are used; useVolume replaces this.
        sources.volumeForPath = [](const std::string&) { return std::optional<VolumeInfo>(); };
        sources.clock = [] { return Date { 1'700'000'000 }; };
    }

    // The startup volume: `used` of `capacity` bytes in use, `reserved` of the free ones kept back.
    void useVolume(std::uint64_t capacity, std::uint64_t used, std::uint64_t reserved = 0)
    {
        VolumeInfo volume;
        volume.name = "Debian";
        volume.totalCapacity = capacity;
        // `used` must not exceed `capacity`, or this unsigned subtraction wraps round.
        volume.availableCapacity = capacity - used;
        // Equal to the available bytes, so nothing is purgeable: that figure is what important
        // usage could get beyond them.
        volume.availableForImportantUsage = volume.availableCapacity;
        // The functions are called after this method has returned, so they hold copies of the
        // volume and the reserve.
        sources.volumeForPath = [volume](const std::string&) { return std::optional(volume); };
        sources.reservedBytes = [reserved](const std::string&) { return std::optional(reserved); };
    }

    // Can be called again within a test: the list then gives the new `dataInUse`, as the loop over
    // three sizes needs.
    void installDiskTools(std::uint64_t dataInUse)
    {
        test::placeFile(tools / "data-info", test::dataVolumeInfo);
        test::placeFile(tools / "list", containerList(dataInUse));
        test::placeFile(tools / "snapshots", test::snapshotList);
    }

    // Applications 10 GB, Documents 60 GB and shared data 10 GB: 80 GB in the rows outside "macos".
    std::shared_ptr<const ScanTree> eightyGigabytes() const
    {
        // These sizes exist in the tree alone, while the folders on disk stay empty or absent. A
        // row that shows them must have been sized from the tree and not by a fresh scan.
        return SyntheticTree(root)
            .file("Applications/Xcode.app/x", 10 * GB)
            .file("Users/me/Documents/d", 60 * GB)
            .file("usr/share/l", 10 * GB)
            .build();
    }

    StorageReport run(const std::shared_ptr<const ScanTree>& tree)
    {
        // Each call makes a new StorageBreakdown from the present `home` and `sources`, so a test
        // may change either between runs. Step names are appended to `steps`, which must be
        // cleared before the steps of a second run are compared.
        return StorageBreakdown(home, true, sources).report(tree, [this](const std::string& step) {
            steps.push_back(step);
        });
    }

    // The order of declaration matters: `root` is built from `folder` and `home` from `root`, and
    // members are initialised from top to bottom.
    TemporaryFolder folder;
    TemporaryFolder tools;
    std::string root = folder / "root";
    std::string home = root + "/Users/me";
    StorageBreakdown::Sources sources;
    std::vector<std::string> steps;
};

// The rows outside "macos" hold 80 GB and are set against the data volume. With 100 GB in use
// there, 20 GB are unaccounted. With 60 GB the rows exceed it by 20 GB, which is reported as
// overlap and not as a negative rest. With 80 GB both are zero.
TEST_F(Report, AccountsForTheDataVolumeInUse)
{
    struct Case {
        std::uint64_t dataInUse;
        std::uint64_t unaccounted;
        std::uint64_t overlap;
    };
    for (const Case& each :
        { Case { 100 * GB, 20 * GB, 0 }, Case { 60 * GB, 0, 20 * GB }, Case { 80 * GB, 0, 0 } }) {
        SCOPED_TRACE(each.dataInUse);
        installDiskTools(each.dataInUse);
        steps.clear();
        const StorageReport report = run(eightyGigabytes());
        EXPECT_EQ(steps, everyStep);
        EXPECT_EQ(groupIDs(report),
            (std::vector<std::string> { "macos", "apps", "your-files", "library", "shared" }));
        EXPECT_EQ(report.accounted(), 80 * GB + 11 * GB); // "macos" counts here, not against the data volume
        EXPECT_EQ(report.unaccounted, each.unaccounted);
        EXPECT_EQ(report.overlap, each.overlap);
        EXPECT_TRUE(report.homeMeasured);
        EXPECT_TRUE(report.hasFullDiskAccess);
        EXPECT_EQ(report.snapshots.size(), 2u);
        EXPECT_EQ(report.date, Date { 1'700'000'000 });
        // Without the volume's own figures, the container's.
        EXPECT_EQ(report.volumeName, "Disk");
        EXPECT_EQ(report.capacity, 500 * GB);
        EXPECT_EQ(report.used, 350 * GB);
        EXPECT_EQ(report.purgeable, 0u);
    }
}

// A null tree leaves the home folder unmeasured, while the other places are scanned afresh. A rest
// worked out now would include the user's files, so `unaccounted` is absent, which is not the same
// as zero.
TEST_F(Report, WithoutATreeOrDiskToolsTheHomeGroupsAndTheAccountingAreLeftOut)
{
    useVolume(500 * GB, 100 * GB);
    const StorageReport report = run(nullptr);
    EXPECT_EQ(steps,
        (std::vector<std::string> { "Reading how the disk is divided", "Listing simulator runtimes",
            "Measuring the system", "Measuring Applications", "Measuring shared app data",
            "Measuring system working files", "Measuring command-line tools" }));
    // The Applications folder, scanned afresh, is empty: no apps group.
    EXPECT_EQ(groupIDs(report), (std::vector<std::string> { "shared" }));
    EXPECT_FALSE(report.homeMeasured);
    EXPECT_EQ(report.unaccounted, std::nullopt);
    EXPECT_EQ(report.inUse, std::nullopt);
    EXPECT_EQ(report.overlap, 0u);
    EXPECT_EQ(report.reserved, 0u);
    EXPECT_TRUE(report.snapshots.empty());
    EXPECT_EQ(report.volumeName, "Debian");
    EXPECT_EQ(report.capacity, 500 * GB);
    EXPECT_EQ(report.used, 100 * GB);
    EXPECT_EQ(report.purgeable, 0u);

    installDiskTools(100 * GB); // the data volume is known, but the home folder was not measured
    // This second run adds its own step names to `steps`, so it has to come after the comparison
    // above.
    EXPECT_EQ(run(nullptr).unaccounted, std::nullopt);
}

TEST_F(Report, ATreeWithoutTheHomeFolderStillSizesWhatItHolds)
{
    installDiskTools(100 * GB);
    // The tree starts at Applications, so the home folder lies outside it. The Applications folder
    // on disk is empty, so the 10 GB expected below can only have come from the tree.
    const auto applications = SyntheticTree(root + "/Applications").file("Xcode.app/x", 10 * GB).build();
    const StorageReport report = run(applications);
    EXPECT_EQ(groupIDs(report), (std::vector<std::string> { "macos", "apps", "shared" }));
    EXPECT_FALSE(report.homeMeasured);
    EXPECT_EQ(report.unaccounted, std::nullopt);
    EXPECT_EQ(report.groups[1].items[0].bytes, 10 * GB);
}

// The home folder has a node in the tree, and that makes it measured even though its contents
// could not be read. Documents exists on disk but has no node, so its size is unknown and not
// zero. Unknown sizes add nothing to the rows, which leaves 100 GB - 10 GB = 90 GB unaccounted.
TEST_F(Report, AnUnreadableHomeFolderStillCountsAsMeasured)
{
    installDiskTools(100 * GB);
    const auto tree = SyntheticTree(root)
                          .file("Applications/Xcode.app/x", 10 * GB)
                          .folder("Users/me", NodeFlags::unreadable)
                          .build();
    const StorageReport report = run(tree);
    EXPECT_TRUE(report.homeMeasured);
    EXPECT_EQ(
        groupIDs(report), (std::vector<std::string> { "macos", "apps", "your-files", "library", "shared" }));
    const std::vector<StorageItem>& files = report.groups[2].items;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].id, "home-Documents");
    EXPECT_EQ(files[0].bytes, std::nullopt);
    EXPECT_EQ(files[1].id, "home-other");
    EXPECT_EQ(files[1].bytes, 0u);
    EXPECT_EQ(report.unaccounted, 90 * GB);
}

TEST_F(Report, VolumeFiguresComeFromTheVolumeFirst)
{
    // The container offers a capacity of 500 GB as well, so the 1'000 expected below shows that
    // the volume's figures win.
    installDiskTools(100 * GB);
    struct Case {
        std::uint64_t available;
        std::uint64_t important;
        std::uint64_t used;
        std::uint64_t purgeable;
    };
    // Of 1'000 bytes, 300 available leave 700 used. An important usage of 400 makes 400 - 300 =
    // 100 purgeable, whereas 250 gives zero and not a negative number. An available figure of
    // 1'200, above the capacity, gives zero used where a plain unsigned subtraction would wrap.
    for (const Case& each :
        { Case { 300, 250, 700, 0 }, Case { 300, 400, 700, 100 }, Case { 1'200, 1'200, 0, 0 } }) {
        VolumeInfo volume;
        volume.name = "Debian";
        volume.totalCapacity = 1'000;
        volume.availableCapacity = each.available;
        volume.availableForImportantUsage = each.important;
        std::vector<std::string> asked;
        // Holds references to `volume` and `asked`, which end with this iteration, so the next one
        // must replace the function before it runs a report.
        sources.volumeForPath = [&](const std::string& path) {
            asked.push_back(path);
            return std::optional<VolumeInfo>(volume);
        };
        const StorageReport report = run(nullptr);
        // The volume is looked up once for the whole report, and under the real "/" rather than
        // `systemRoot`.
        EXPECT_EQ(asked, std::vector<std::string> { "/" });
        EXPECT_EQ(report.volumeName, "Debian");
        EXPECT_EQ(report.capacity, 1'000u);
        EXPECT_EQ(report.used, each.used);
        EXPECT_EQ(report.purgeable, each.purgeable);
    }
}

// Builds the StorageBreakdown directly because run() passes a progress function and claims full
// disk access. Here the report has to manage without the function, and the `false` must come back
// as hasFullDiskAccess.
TEST_F(Report, RunsTheSameStepsWithoutProgress)
{
    installDiskTools(100 * GB);
    const StorageReport report = StorageBreakdown(home, false, sources).report(eightyGigabytes());
    EXPECT_EQ(report.unaccounted, 20 * GB);
    EXPECT_FALSE(report.hasFullDiskAccess);
}

TEST_F(Report, AStopCancelsFreshScansButTheReportCompletes)
{
    // Gives shared data something to measure, so that its missing size comes from the stop and not
    // from an absent folder.
    test::placeFile(root + "/usr/share/file", "data");
    std::stop_source stop;
    // Requested before the report starts, so the fresh scans yield no sizes. An empty Applications
    // folder that was really scanned gives no apps group, but one of unknown size keeps its row.
    stop.request_stop();
    const StorageReport report = StorageBreakdown(home, true, sources).report(nullptr, {}, stop.get_token());
    ASSERT_EQ(groupIDs(report), (std::vector<std::string> { "macos", "apps", "shared" }));
    EXPECT_EQ(report.groups[0].items[0].bytes, std::nullopt);
    EXPECT_EQ(report.groups[1].items[0].bytes, std::nullopt);
    EXPECT_EQ(report.groups[1].items[0].notes,
        std::vector<StorageItem::Note> { StorageItem::Note::onlyMacOSCanRead });
    const StorageItem& library = report.groups[2].items.front();
    EXPECT_EQ(library.id, "shared-library");
    EXPECT_EQ(library.bytes, std::nullopt);
}

// A stand-in for a whole disk: every place the groups measure, with what lies outside them (settings, the
// package database, the administrator's home folder …), sized by a scan of the whole of it.
class LinuxReport : public Report {
protected:
    LinuxReport()
    {
        // The base constructor has already run with Users/me as the home. The change still takes
        // effect, since run() reads `home` when it is called.
        home = root + "/home/me";
        for (const char* place : { "/usr", "/boot", "/lib", "/var/lib/flatpak", "/var/lib/snapd/snaps",
                 "/var/cache/apt/archives", "/var/lib/systemd/coredump", "/home/me/Applications", "/home/bob",
                 "/home/me/Documents", "/home/me/.cache", "/home/me/.local/share/Trash", "/opt" })
            test::makeFolder(root + place);
        // Relative targets keep both links inside `root`: lib64 leads to usr/lib, and var/tmp to
        // tmp. If a link were followed like a folder, its target's bytes would be counted a second
        // time.
        test::makeSymlink("usr/lib", root + "/lib64");
        test::makeSymlink("../tmp", root + "/var/tmp");
        test::placeFile(root + "/swapfile", std::string(64 * 1024, 's'));
        // The file system decides how many blocks the file takes, so the size is read back and not
        // assumed to be 64 KiB. wholeDisk gives its swapfile the same number, so the swap row has
        // one expected size.
        swapBytes = ItemInspector::stats(root + "/swapfile").value().allocatedSize;
        test::writeFile(
            tools / "swaps", "Filename Type Size Used Priority\n" + root + "/swapfile file 64 0 -2\n");
        sources.swapTable = tools / "swaps";
        // A single device, 8:1, holds everything, so no row has bytes on another volume until a
        // test writes a different table.
        sources.mountTable = test::writeMountTable(tools / "mountinfo", { { "8:1", "/", "/" } });
    }

    // Every real folder of the fixture is in it, as in a scan of the whole disk: one left out would be
    // measured by a scan of its own, which counts the folder's own blocks.
    std::shared_ptr<const ScanTree> wholeDisk() const
    {
        // Links are entered with zero bytes, so var/tmp adds nothing beside tmp. The last four
        // entries belong to no row and make up `outsideTheRows`; a new entry that no row covers
        // must be added to that sum too.
        return SyntheticTree(root)
            .folder("Applications")
            .file("usr/bin/tool", 7 * GB)
            .file("usr/share/icons/i", 3 * GB)
            .file("usr/local/bin/mine", 1 * GB)
            .file("lib/firmware/f", 2 * GB)
            .file("lib64", 0, NodeFlags::symlink)
            .file("boot/vmlinuz", GB / 2)
            .file("swapfile", swapBytes)
            .file("var/lib/flatpak/repo/objects/o", 4 * GB)
            .file("var/lib/flatpak/app/org.example.App/files", 1 * GB)
            .file("var/lib/snapd/snaps/firefox_1.snap", GB / 4)
            .file("var/cache/apt/archives/big.deb", GB / 5)
            .file("var/cache/man/index", GB / 10)
            .file("var/log/syslog", 3 * GB)
            .file("var/tmp", 0, NodeFlags::symlink)
            .file("tmp/t", GB / 100)
            .file("var/lib/systemd/coredump/core", GB / 8)
            .file("opt/app/bin", 2 * GB)
            .file("home/bob/b", 5 * GB)
            .file("home/me/Applications/Tool.AppImage", GB / 3)
            .file("home/me/Documents/d", 20 * GB)
            .file("home/me/.cache/c", 6 * GB)
            .file("home/me/.local/share/Trash/files/t", 1 * GB)
            .file("home/me/.local/share/flatpak/app/org.example.Mine/files", GB / 2)
            .file("home/me/.npm/x", 2 * GB)
            .file("home/me/projects/p", 4 * GB)
            .file("etc/settings", GB / 1000)
            .file("var/lib/dpkg/status", GB / 50)
            .file("root/secret", 9 * GB)
            .file("srv/site", GB / 20)
            .build();
    }

    // Adds up the rows without the report's own methods, so that accountedOnVolume() can be
    // checked against it. A row without a size counts as zero, and its bytes on other volumes must
    // not exceed its size, as the subtraction is unsigned.
    static std::uint64_t onStartupVolume(const StorageReport& report)
    {
        std::uint64_t sum = 0;
        for (const StorageGroup& group : report.groups) {
            for (const StorageItem& item : group.items)
                sum += item.bytes.value_or(0) - item.bytesOnOtherVolumes;
        }
        return sum;
    }

    // What the rows of `wholeDisk` leave out: the settings, the package database, the administrator's home
    // and the site.
    static constexpr std::uint64_t outsideTheRows = GB / 1000 + GB / 50 + 9 * GB + GB / 20;

    std::uint64_t swapBytes = 0;
};

TEST_F(LinuxReport, EveryPlaceIsCountedOnceAndTheRestIsUnaccounted)
{
    const auto tree = wholeDisk();
    // The volume's used figure is exactly the tree's total, so what the rows miss must show up as
    // unaccounted. A place counted twice would lower that rest, and one left out would raise it.
    useVolume(500 * GB, tree->totalAllocated());
    const StorageReport report = run(tree);
    EXPECT_EQ(steps,
        (std::vector<std::string> { "Reading how the disk is divided", "Listing simulator runtimes",
            "Measuring the system", "Measuring Applications", "Adding up your home folder",
            "Measuring shared app data", "Measuring system working files", "Measuring command-line tools" }));
    ASSERT_EQ(
        groupIDs(report), (std::vector<std::string> { "macos", "apps", "your-files", "library", "shared" }));
    const auto bytesOf = [&](std::size_t group, std::string_view id) {
        return test::itemIn(report.groups[group], id).bytes;
    };
    EXPECT_EQ(bytesOf(0, "macos-system"), 7 * GB + 2 * GB); // /usr less shared data and local tools, and /lib
    EXPECT_EQ(bytesOf(0, "macos-startup"), GB / 2);
    EXPECT_EQ(bytesOf(0, "macos-swap"), swapBytes);
    // The system's Flatpak folder (4 GB + 1 GB), the snap, the user's Applications folder and the
    // user's own Flatpak apps.
    EXPECT_EQ(bytesOf(1, "applications"), 4 * GB + 1 * GB + GB / 4 + GB / 3 + GB / 2);
    EXPECT_EQ(bytesOf(2, "home-Documents"), 20 * GB);
    EXPECT_EQ(bytesOf(2, "home-.Trash"), 1 * GB);
    EXPECT_EQ(bytesOf(2, "home-other"), 4 * GB);
    EXPECT_EQ(bytesOf(3, "library-.cache"), 6 * GB);
    EXPECT_EQ(bytesOf(3, "library-.local/share"), 0u); // the Trash and Flatpak's apps counted elsewhere
    EXPECT_EQ(bytesOf(3, "library-other"), 2 * GB);
    EXPECT_EQ(bytesOf(4, "shared-library"), 3 * GB);
    // The package archives also lie under var/cache but have a row of their own, so they must be
    // left out here.
    EXPECT_EQ(bytesOf(4, "macos-working-files"), GB / 10 + 3 * GB + GB / 100); // the link adds nothing
    EXPECT_EQ(bytesOf(4, "software-updates"), GB / 5);
    // The opt folder and usr/local; the latter is taken out of the system row above.
    EXPECT_EQ(bytesOf(4, "command-line-tools"), 2 * GB + 1 * GB);
    EXPECT_EQ(bytesOf(4, "other-users"), 5 * GB);
    EXPECT_EQ(bytesOf(4, "core-dumps"), GB / 8);

    EXPECT_EQ(report.inUse, report.used);
    EXPECT_EQ(report.unaccounted, outsideTheRows);
    EXPECT_EQ(report.overlap, 0u);
    EXPECT_EQ(report.reserved, 0u);
    EXPECT_EQ(onStartupVolume(report) + *report.unaccounted, report.used);
    EXPECT_EQ(report.accounted(), onStartupVolume(report));
    EXPECT_EQ(report.accountedOnVolume(), onStartupVolume(report));
}

// The used figure the page's headline shows is what the rows and the rest add up to, whatever the volume
// keeps in reserve (free blocks only the administrator can use count as used); the reserve is the part of
// the rest that the page names, never more than the rest.
TEST_F(LinuxReport, TheRowsAndTheRestAddUpToTheUsedFigure)
{
    const auto tree = wholeDisk();
    // The tree, and so the rows, stay the same in all four cases; the used and reserved figures
    // vary.
    const std::uint64_t rows = tree->totalAllocated() - outsideTheRows;
    struct Case {
        std::string_view name;
        std::uint64_t used;
        std::uint64_t reserved;
        std::uint64_t unaccounted;
        std::uint64_t overlap;
        std::uint64_t reservedShown;
    };
    // A reserve of 13 GB raises the rest from 9.071 GB to 22.071 GB and is shown in full. With the
    // used figure 2 GB below the rows, the rest is zero, 2 GB are overlap and no reserve is shown.
    // With a rest of 1 GB, a reserve of 7 GB is cut to 1 GB.
    for (const Case& each : {
             Case { "in use, nothing reserved", rows + outsideTheRows, 0, outsideTheRows, 0, 0 },
             Case { "a reserve of 13 GB", rows + outsideTheRows + 13 * GB, 13 * GB, outsideTheRows + 13 * GB,
                 0, 13 * GB },
             Case { "the disk changed since the scan", rows - 2 * GB, 5 * GB, 0, 2 * GB, 0 },
             Case { "a reserve larger than the rest", rows + GB, 7 * GB, GB, 0, GB },
         }) {
        SCOPED_TRACE(each.name);
        useVolume(500 * GB, each.used, each.reserved);
        const StorageReport report = run(tree);
        EXPECT_EQ(report.used, each.used);
        EXPECT_EQ(report.capacity, 500 * GB);
        EXPECT_EQ(report.free(), 500 * GB - each.used);
        EXPECT_EQ(report.accountedOnVolume(), rows);
        EXPECT_EQ(report.unaccounted, each.unaccounted);
        EXPECT_EQ(report.overlap, each.overlap);
        EXPECT_EQ(report.reserved, each.reservedShown);
        // Holds whether the rows fall short of the used figure or go beyond it: in the third case
        // it reads rows + 0 - 2 GB.
        EXPECT_EQ(report.accountedOnVolume() + *report.unaccounted - report.overlap, report.used);
    }
}

TEST_F(LinuxReport, AHomeFolderOnItsOwnVolumeIsNotReckonedAgainstTheStartupVolume)
{
    // Puts the homes on a second device, 8:17, while the rest of the fixture stays under the "/"
    // entry on 8:1.
    sources.mountTable = test::writeMountTable(
        tools / "mountinfo", { { "8:1", "/", "/" }, { "8:17", "/", root + "/home" } });
    const auto tree = wholeDisk();
    const std::uint64_t homes = tree->allocatedSize(*tree->node(root + "/home"));
    // Leaves out both homes, 5 GB for bob and about 33.8 GB for the user. If their rows were still
    // set against the startup volume, the report would show about 29.8 GB of overlap instead of
    // the 9.071 GB rest.
    const std::uint64_t inUse = tree->totalAllocated() - homes;
    useVolume(500 * GB, inUse);
    const StorageReport report = run(tree);
    for (const char* group : { "your-files", "library" }) {
        const auto found = std::find_if(report.groups.begin(), report.groups.end(),
            [&](const StorageGroup& each) { return each.id == group; });
        ASSERT_NE(found, report.groups.end());
        for (const StorageItem& item : found->items)
            EXPECT_EQ(item.bytesOnOtherVolumes, item.bytes.value_or(0)) << item.id;
    }
    EXPECT_EQ(report.unaccounted, outsideTheRows);
    EXPECT_EQ(report.overlap, 0u);
    // The row for other users is in neither group checked above; this sum covers its bytes on the
    // second device.
    EXPECT_EQ(onStartupVolume(report) + *report.unaccounted, inUse);
}

// The volume cannot be examined (statvfs fails): the report has no volume figures and no unaccounted
// figure, and still measures every group.
TEST_F(LinuxReport, AVolumeThatCannotBeExaminedLeavesItsFiguresOut)
{
    const std::string missing = root + "/no-such-volume";
    // The real lookups run on a path that does not exist, so the failure comes from them and not
    // from a canned empty answer.
    sources.volumeForPath = [&](const std::string&) { return VolumeInfo::forPath(missing); };
    sources.reservedBytes
        = [&](const std::string&) { return StorageBreakdown::defaultReservedBytes(missing); };
    const StorageReport report = run(wholeDisk());
    EXPECT_EQ(report.volumeName, "Disk");
    EXPECT_EQ(report.capacity, 0u);
    EXPECT_EQ(report.used, 0u);
    EXPECT_EQ(report.unaccounted, std::nullopt);
    EXPECT_EQ(report.inUse, std::nullopt);
    EXPECT_EQ(report.overlap, 0u);
    EXPECT_EQ(
        groupIDs(report), (std::vector<std::string> { "macos", "apps", "your-files", "library", "shared" }));

    // This machine's own root volume can be examined, and keeps no more in reserve than it counts as used.
    const std::optional<std::uint64_t> reserved = StorageBreakdown::defaultReservedBytes("/");
    ASSERT_TRUE(reserved);
    EXPECT_LE(*reserved, VolumeInfo::forPath("/").value().usedCapacity());
}

// Every row that can show on Linux speaks of this computer and its system, never of a Mac's: neither
// the Mac's own names nor its apps and places (the Shared folder, Homebrew's home in /usr/local).
TEST_F(LinuxReport, RowsSpeakOfThisComputer)
{
    // These folders are on disk but not in the tree, which is enough for their rows to appear.
    for (const char* folder : { "Desktop", "Downloads", "Pictures", "Movies", "Music" })
        test::makeFolder(home + "/" + folder);
    const auto check = [](const std::string& text) {
        EXPECT_EQ(test::macWordsIn(text), std::vector<std::string> {}) << text;
    };
    const StorageReport report = run(wholeDisk());
    // Without these checks a missing row would let the word checks below pass unnoticed.
    for (const char* row : { "home-Pictures", "home-Movies", "home-Music" })
        EXPECT_TRUE(test::findItem(report.groups[2], row)) << row;
    for (const char* row : { "command-line-tools", "other-users" })
        EXPECT_TRUE(test::findItem(report.groups[4], row)) << row;
    for (const StorageGroup& group : report.groups) {
        check(group.title);
        check(group.explanation);
        for (const StorageItem& item : group.items) {
            check(item.title);
            check(item.explanation);
            for (const StorageItem& part : item.parts)
                check(part.explanation);
        }
    }
}

TEST_F(LinuxReport, WithoutASwapTableThereIsNoSwapRow)
{
    // No file has this name. The swapfile is still in the tree, but it takes the table to give it
    // a row.
    sources.swapTable = tools / "no-swaps";
    const StorageReport report = run(wholeDisk());
    ASSERT_EQ(report.groups[0].id, "macos");
    EXPECT_EQ(ids(report.groups[0].items), (std::vector<std::string> { "macos-system", "macos-startup" }));
}

// Places only the administrator can read, measured by a user who is not: the rows that hold them say so
// and count what could be read; the sums still add up.
TEST_F(LinuxReport, FoldersOnlyTheAdministratorCanReadAreNotedAndTheSumsAddUp)
{
    // Real files this time, since permissions matter only to a scan of the real disk.
    test::placeFile(root + "/var/log/syslog", std::string(100'000, 'l'));
    test::placeFile(root + "/var/log/private/secret.log", std::string(300'000, 'p'));
    test::placeFile(root + "/home/bob/notes", std::string(50'000, 'b'));
    test::placeFile(root + "/root/secret", std::string(70'000, 'r'));
    test::placeFile(home + "/Documents/letter", std::string(20'000, 'd'));
    ::chmod(folder.path().c_str(), 0755);
    // Closed to everyone but their owner, and only after their files are in place. The child scans
    // as a different user.
    for (const char* locked : { "/var/log/private", "/home/bob", "/root" })
        ::chmod((root + locked).c_str(), 0700);
    const std::string reportFile = folder / "report.json";
    test::writeFile(reportFile, "");
    // The child writes the report after giving up its privileges, so the file must already exist
    // and belong to that user. Giving a file to another user itself takes privileges, so the test
    // stops here without them.
    ASSERT_EQ(::chown(reportFile.c_str(), test::unprivilegedId, test::unprivilegedId), 0);
    ::chmod(tools.path().c_str(), 0755);
    useVolume(500 * GB, 100 * GB);

    // Nothing the child changes in memory reaches the parent, so the report comes back as JSON in
    // the file. The status tells which step failed: 2 for creating the session, 3 for the scan.
    const int status = test::runInChild(
        [&] {
            auto session = ScanSession::create(ScanOptions(home));
            if (!session)
                return 2;
            auto tree = (*session)->run();
            if (!tree)
                return 3;
            test::writeFile(reportFile, dumpJSON(StorageBreakdown(home, true, sources).report(*tree)));
            return 0;
        },
        test::canDropPrivileges());
    ASSERT_EQ(status, 0);
    const JSON report = parseJSON(test::readFile(reportFile)).value();
    std::map<std::string, JSON> rows;
    std::uint64_t sum = 0;
    for (const JSON& group : report["groups"]) {
        for (const JSON& item : group["items"]) {
            rows[item["id"]] = item;
            // A null size must be caught before the conversion to a number; it counts as zero, as
            // in the group totals.
            sum += item["bytes"].is_null() ? 0 : item["bytes"].get<std::uint64_t>();
        }
    }
    const JSON& working = rows.at("macos-working-files");
    EXPECT_EQ(working["notes"], (JSON { "freesOnItsOwn", "onlyMacOSCanRead" }));
    // The syslog alone has 100'000 bytes; with the private log the row would reach at least
    // 400'000.
    EXPECT_GE(working["bytes"], 100'000u);
    EXPECT_LT(working["bytes"], 300'000u); // the private logs could not be read
    EXPECT_EQ(rows.at("other-users")["bytes"], 0u);
    EXPECT_EQ(rows.at("other-users")["notes"], JSON { "onlyMacOSCanRead" });
    EXPECT_EQ(report["used"], 100 * GB);
    EXPECT_EQ(report["inUse"], 100 * GB);
    // What could not be read stays in the rest, so the rest and the rows still make up the 100 GB
    // in use.
    EXPECT_EQ(report["unaccounted"].get<std::uint64_t>() + sum, 100 * GB);
}
} // namespace
} // namespace spacehound
