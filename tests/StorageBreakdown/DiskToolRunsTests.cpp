/*
 * Runs APFSUsage::read and LocalSnapshots::list against shell scripts placed in a temporary
 * folder, to check which commands they issue and how they treat failures. The files a test writes
 * into the folder decide what the script prints: a missing file makes that command fail, and an
 * empty one makes it succeed with no output. The script appends its arguments to "calls", so
 * comparing that file checks both the commands and their order.
 */
#include <gtest/gtest.h>

#include "DiskToolOutputs.hpp"
#include "Fixtures.hpp"
#include "StorageBreakdown/APFSUsage.hpp"
#include "StorageBreakdown/LocalSnapshots.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using test::diskutilAnswers;
using test::TemporaryFolder;

// Names the same container as the data volume's info but the system volume's device, which is what
// separates the fallback from the first query.
std::string rootVolumeInfo()
{
    return test::propertyList("<key>APFSContainerReference</key><string>disk3</string>"
                              "<key>DeviceIdentifier</key><string>disk3s1</string>");
}

TEST(APFSUsageRead, AsksForTheDataVolumeThenTheList)
{
    TemporaryFolder folder;
    test::writeFile(folder / "data-info", test::dataVolumeInfo);
    // Present so that asking about the root would succeed; the log below then proves that the
    // question was not asked.
    test::writeFile(folder / "root-info", "not used");
    test::writeFile(folder / "list", test::apfsList);
    const auto usage = APFSUsage::read(test::fakeTool(folder, "diskutil", diskutilAnswers));
    ASSERT_TRUE(usage);
    // Reading must add nothing to parsing: the same two outputs give an equal result.
    EXPECT_EQ(usage, APFSUsage::parse(test::dataVolumeInfo, test::apfsList));
    EXPECT_EQ(test::readFile(folder / "calls"), "info -plist /System/Volumes/Data\napfs list -plist\n");
}

TEST(APFSUsageRead, FallsBackToTheInfoOfTheRoot)
{
    TemporaryFolder folder;
    // No "data-info" is written, so the first query exits with 1 and the reader moves on to the
    // root.
    test::writeFile(folder / "root-info", rootVolumeInfo());
    test::writeFile(folder / "list", test::apfsList);
    const auto usage = APFSUsage::read(test::fakeTool(folder, "diskutil", diskutilAnswers));
    ASSERT_TRUE(usage);
    EXPECT_EQ(usage->dataDevice, "disk3s5"); // the root's info names the system volume
    EXPECT_EQ(test::readFile(folder / "calls"),
        "info -plist /System/Volumes/Data\ninfo -plist /\napfs list -plist\n");
}

TEST(APFSUsageRead, AFailedRunOrUnexpectedOutputGivesNoUsage)
{
    struct Case {
        const char* name;
        // File names and contents to put in the folder; whatever is left out makes its command
        // fail.
        std::vector<std::pair<std::string, std::string>> files;
        const char* calls;
    };
    // The logs show where reading stops. When both info queries fail, the list is not requested.
    // An empty but successful info does not trigger the fallback to the root: that depends on the
    // command failing, not on what it printed.
    const Case cases[] = {
        { "no info", { { "list", std::string(test::apfsList) } },
            "info -plist /System/Volumes/Data\ninfo -plist /\n" },
        { "no list", { { "data-info", std::string(test::dataVolumeInfo) } },
            "info -plist /System/Volumes/Data\napfs list -plist\n" },
        { "empty outputs", { { "data-info", "" }, { "list", "" } },
            "info -plist /System/Volumes/Data\napfs list -plist\n" },
        { "list cut short",
            { { "data-info", std::string(test::dataVolumeInfo) },
                { "list", std::string(test::apfsList.substr(0, 900)) } },
            "info -plist /System/Volumes/Data\napfs list -plist\n" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A new folder for each case, because the script appends to "calls" and would otherwise
        // mix in the commands of earlier cases.
        TemporaryFolder folder;
        for (const auto& [file, contents] : each.files)
            test::writeFile(folder / file, contents);
        EXPECT_EQ(APFSUsage::read(test::fakeTool(folder, "diskutil", diskutilAnswers)), std::nullopt);
        EXPECT_EQ(test::readFile(folder / "calls"), each.calls);
    }
    TemporaryFolder folder;
    // A tool that cannot be started gives the same answer as one that fails.
    EXPECT_EQ(APFSUsage::read(folder / "missing-diskutil"), std::nullopt);
    EXPECT_EQ(APFSUsage::read("diskutil"), std::nullopt); // never looked up on the search path
}

TEST(LocalSnapshotsList, ListsWhatTheToolPrintsOrNothing)
{
    TemporaryFolder folder;
    const std::string tmutil = test::fakeTool(folder, "tmutil", test::tmutilAnswers);
    EXPECT_TRUE(LocalSnapshots::list(tmutil).empty()); // the tool fails

    // The script looks for this file on each run, so the tool that failed above now succeeds
    // without being rebuilt.
    test::writeFile(folder / "snapshots", test::snapshotList);
    const auto snapshots = LocalSnapshots::list(tmutil);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].name, "com.apple.TimeMachine.2024-03-06-090000.local");

    // Callers cannot tell a missing or failing tool from a disk without snapshots: each gives an
    // empty list.
    EXPECT_TRUE(LocalSnapshots::list(folder / "missing-tmutil").empty());
}

} // namespace
} // namespace spacehound
