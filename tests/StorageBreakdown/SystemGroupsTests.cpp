#include <unicode/locid.h>

#include <gtest/gtest.h>

#include "DiskToolOutputs.hpp"
#include "Fixtures.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "SyntheticTree.hpp"
#include "support/TemporaryFolder.hpp"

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
    for (const StorageItem& item : group->items) {
        EXPECT_EQ(item.path, std::nullopt);
        EXPECT_TRUE(item.parts.empty());
    }
}

TEST(MacOSGroup, VolumesOfNoKnownRoleAreListedOneByOne)
{
    const std::vector<Volume> volumes {
        { "Macintosh HD - Data", { "Data" }, "disk3s5", 500 },
        { "Scratch", {}, "disk3s7", 40 },
        { "Both", { "System", "VM" }, "disk3s8", 7 },
        { "Old macOS - Data", { "Data", "User" }, "disk3s9", 60 },
    };
    const auto group = StorageBreakdown::macosGroup(volumes, std::string("disk3s5"));
    ASSERT_TRUE(group);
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

    EXPECT_EQ(StorageBreakdown::macosGroup({ volumes[0] }, std::string("disk3s5")), std::nullopt);
    EXPECT_EQ(StorageBreakdown::macosGroup({}, std::nullopt), std::nullopt);
}

class AppsGroup : public testing::Test {
protected:
    StorageGroup groupFor(const std::shared_ptr<const ScanTree>& tree) const
    {
        StorageBreakdown::Sources sources;
        sources.systemRoot = folder.path();
        return StorageBreakdown("/home/nobody", true, sources).appsGroup(Measurer(tree));
    }

    TemporaryFolder folder;
};

TEST_F(AppsGroup, ShowsTheFiveLargestEntries)
{
    test::makeFolder(folder / "Applications");
    const auto tree = SyntheticTree(folder.path())
                          .file("Applications/Xcode.app/x", 900)
                          .file("Applications/Utilities/x", 800)
                          .file("Applications/Notes.APP/x", 700)
                          .file("Applications/readme.txt", 600)
                          .file("Applications/.app/x", 500)
                          .file("Applications/Small.app/x", 1)
                          .build();
    const StorageGroup group = groupFor(tree);
    EXPECT_EQ(group.id, "apps");
    EXPECT_EQ(group.title, "Apps");
    ASSERT_EQ(group.items.size(), 1u);
    const StorageItem& item = group.items[0];
    EXPECT_EQ(item.id, "applications");
    EXPECT_EQ(item.title, "Applications folder");
    EXPECT_EQ(item.bytes, 3'501u);
    EXPECT_EQ(item.path, folder / "Applications");
    EXPECT_TRUE(item.notes.empty());
    EXPECT_EQ(ids(item.parts),
        (std::vector<std::string> {
            "app-Xcode.app", "app-Utilities", "app-Notes.APP", "app-readme.txt", "app-.app" }));
    std::vector<std::string> titles;
    for (const StorageItem& part : item.parts)
        titles.push_back(part.title);
    EXPECT_EQ(titles, (std::vector<std::string> { "Xcode", "Utilities", "Notes.APP", "readme.txt", "" }));
    EXPECT_EQ(item.parts[0],
        (StorageItem { .id = "app-Xcode.app",
            .title = "Xcode",
            .bytes = 900u,
            .path = folder / "Applications/Xcode.app" }));
}

TEST_F(AppsGroup, MissingEmptyAndUnreadableFolders)
{
    const StorageItem missing = groupFor(nullptr).items[0];
    EXPECT_EQ(missing.bytes, 0u);
    EXPECT_TRUE(missing.notes.empty());
    EXPECT_TRUE(missing.parts.empty());

    test::makeFolder(folder / "Applications");
    const StorageItem empty = groupFor(nullptr).items[0]; // scanned afresh
    EXPECT_EQ(empty.bytes, 0u);
    EXPECT_TRUE(empty.notes.empty());
    EXPECT_TRUE(empty.parts.empty());

    const auto locked = SyntheticTree(folder.path()).folder("Applications", NodeFlags::unreadable).build();
    const StorageItem unreadable = groupFor(locked).items[0];
    EXPECT_EQ(unreadable.bytes, std::nullopt);
    EXPECT_EQ(unreadable.notes, std::vector<Note> { Note::onlyMacOSCanRead });
    EXPECT_TRUE(unreadable.parts.empty());

    const auto partly = SyntheticTree(folder.path())
                            .file("Applications/A.app/x", 10)
                            .folder("Applications/Locked.app", NodeFlags::unreadable)
                            .build();
    const StorageItem partlyReadable = groupFor(partly).items[0];
    EXPECT_EQ(partlyReadable.bytes, 10u);
    EXPECT_EQ(partlyReadable.notes, std::vector<Note> { Note::onlyMacOSCanRead });
}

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
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale previous = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    SimulatorRuntime runtime { "id", "iOS 17.2", 1, "/Library/r",
        Date { 1709647200 } }; // 5 March 2024, 14:00 UTC
    const std::string explanation = StorageBreakdown::runtimeItem(runtime).explanation;
    icu::Locale::setDefault(previous, status);
    EXPECT_EQ(explanation,
        "A simulator runtime Xcode downloaded. Last used Mar 5, 2024. Manage runtimes in Xcode → Settings → "
        "Components.");
}

} // namespace
} // namespace spacehound
