#include <gtest/gtest.h>

#include "DiskToolOutputs.hpp"
#include "Fixtures.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "SyntheticTree.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using test::SyntheticTree;
using test::TemporaryFolder;

constexpr std::uint64_t GB = 1'000'000'000;

const std::vector<std::string> everyStep {
    "Reading how the disk is divided",
    "Listing simulator runtimes",
    "Measuring Applications",
    "Adding up your home folder",
    "Measuring shared app data",
    "Measuring downloaded system assets",
    "Measuring system working files",
    "Measuring command-line tools",
};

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
    Report()
    {
        test::makeFolder(home + "/Documents");
        test::makeFolder(root + "/Applications");
        sources.systemRoot = root;
        sources.diskutil = test::fakeTool(tools, "diskutil", test::diskutilAnswers);
        sources.tmutil = test::fakeTool(tools, "tmutil", test::tmutilAnswers);
        sources.volumeForPath = [](const std::string&) { return std::optional<VolumeInfo>(); };
        sources.clock = [] { return Date { 1'700'000'000 }; };
    }

    void installDiskTools(std::uint64_t dataInUse)
    {
        test::placeFile(tools / "data-info", test::dataVolumeInfo);
        test::placeFile(tools / "list", containerList(dataInUse));
        test::placeFile(tools / "snapshots", test::snapshotList);
    }

    // Applications 10 GB, Documents 60 GB and the shared Library 10 GB: 80 GB in the rows outside "macos".
    std::shared_ptr<const ScanTree> eightyGigabytes() const
    {
        return SyntheticTree(root)
            .file("Applications/Xcode.app/x", 10 * GB)
            .file("Users/me/Documents/d", 60 * GB)
            .file("Library/l", 10 * GB)
            .build();
    }

    StorageReport run(const std::shared_ptr<const ScanTree>& tree)
    {
        return StorageBreakdown(home, true, sources).report(tree, [this](const std::string& step) {
            steps.push_back(step);
        });
    }

    TemporaryFolder folder;
    TemporaryFolder tools;
    std::string root = folder / "root";
    std::string home = root + "/Users/me";
    StorageBreakdown::Sources sources;
    std::vector<std::string> steps;
};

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

TEST_F(Report, WithoutATreeOrDiskToolsTheHomeGroupsAndTheAccountingAreLeftOut)
{
    const StorageReport report = run(nullptr);
    std::vector<std::string> withoutHome = everyStep;
    withoutHome.erase(withoutHome.begin() + 3);
    EXPECT_EQ(steps, withoutHome);
    EXPECT_EQ(groupIDs(report), (std::vector<std::string> { "apps", "shared" }));
    EXPECT_FALSE(report.homeMeasured);
    EXPECT_EQ(report.unaccounted, std::nullopt);
    EXPECT_EQ(report.overlap, 0u);
    EXPECT_TRUE(report.snapshots.empty());
    EXPECT_EQ(report.volumeName, "Disk");
    EXPECT_EQ(report.capacity, 0u);
    EXPECT_EQ(report.used, 0u);
    EXPECT_EQ(report.purgeable, 0u);
    EXPECT_EQ(report.groups[0].items[0].path, root + "/Applications"); // scanned afresh: an empty folder
    EXPECT_EQ(report.groups[0].items[0].bytes, 0u);

    installDiskTools(100 * GB); // the data volume is known, but the home folder was not measured
    EXPECT_EQ(run(nullptr).unaccounted, std::nullopt);
}

TEST_F(Report, ATreeWithoutTheHomeFolderStillSizesWhatItHolds)
{
    installDiskTools(100 * GB);
    const auto applications = SyntheticTree(root + "/Applications").file("Xcode.app/x", 10 * GB).build();
    const StorageReport report = run(applications);
    EXPECT_EQ(groupIDs(report), (std::vector<std::string> { "macos", "apps", "shared" }));
    EXPECT_FALSE(report.homeMeasured);
    EXPECT_EQ(report.unaccounted, std::nullopt);
    EXPECT_EQ(report.groups[1].items[0].bytes, 10 * GB);
}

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
    installDiskTools(100 * GB);
    struct Case {
        std::uint64_t available;
        std::uint64_t important;
        std::uint64_t used;
        std::uint64_t purgeable;
    };
    for (const Case& each :
        { Case { 300, 250, 700, 0 }, Case { 300, 400, 700, 100 }, Case { 1'200, 1'200, 0, 0 } }) {
        VolumeInfo volume;
        volume.name = "Debian";
        volume.totalCapacity = 1'000;
        volume.availableCapacity = each.available;
        volume.availableForImportantUsage = each.important;
        std::vector<std::string> asked;
        sources.volumeForPath = [&](const std::string& path) {
            asked.push_back(path);
            return std::optional<VolumeInfo>(volume);
        };
        const StorageReport report = run(nullptr);
        EXPECT_EQ(asked, std::vector<std::string> { "/" });
        EXPECT_EQ(report.volumeName, "Debian");
        EXPECT_EQ(report.capacity, 1'000u);
        EXPECT_EQ(report.used, each.used);
        EXPECT_EQ(report.purgeable, each.purgeable);
    }
}

TEST_F(Report, RunsTheSameStepsWithoutProgress)
{
    installDiskTools(100 * GB);
    const StorageReport report = StorageBreakdown(home, false, sources).report(eightyGigabytes());
    EXPECT_EQ(report.unaccounted, 20 * GB);
    EXPECT_FALSE(report.hasFullDiskAccess);
}

TEST_F(Report, AStopCancelsFreshScansButTheReportCompletes)
{
    test::placeFile(root + "/Library/file", "data");
    std::stop_source stop;
    stop.request_stop();
    const StorageReport report = StorageBreakdown(home, true, sources).report(nullptr, {}, stop.get_token());
    ASSERT_EQ(groupIDs(report), (std::vector<std::string> { "apps", "shared" }));
    EXPECT_EQ(report.groups[0].items[0].bytes, std::nullopt);
    EXPECT_EQ(report.groups[0].items[0].notes,
        std::vector<StorageItem::Note> { StorageItem::Note::onlyMacOSCanRead });
    const StorageItem& library = report.groups[1].items.front();
    EXPECT_EQ(library.id, "shared-library");
    EXPECT_EQ(library.bytes, std::nullopt);
}

} // namespace
} // namespace spacehound
