#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "SyntheticTree.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using test::findItem;
using test::ids;
using test::itemIn;
using Note = StorageItem::Note;
using test::SyntheticTree;
using test::TemporaryFolder;

constexpr std::uint64_t GB = 1'000'000'000;

// A stand-in for "/" in a temporary folder, with the user's home folder at Users/me.
class SharedGroup : public testing::Test {
protected:
    StorageGroup build(const std::shared_ptr<const ScanTree>& tree,
        const std::vector<SimulatorRuntime>& runtimes = {},
        Measurer::PrivateSize privateSize = Measurer::defaultPrivateSize())
    {
        StorageBreakdown::Sources sources;
        sources.systemRoot = root;
        const StorageBreakdown breakdown(home, true, sources);
        return breakdown.sharedGroup(
            Measurer(tree, std::move(privateSize)), runtimes,
            [this](const std::string& step) { steps.push_back(step); }, home);
    }

    TemporaryFolder folder;
    std::string root = folder / "root";
    std::string home = root + "/Users/me";
    std::vector<std::string> steps;
};

TEST_F(SharedGroup, WithoutATreeEveryPlaceThatExistsIsScanned)
{
    test::placeFile(root + "/Library/Audio/loops", std::string(200'000, 'a'));
    test::placeFile(root + "/Library/Fonts/font", std::string(30'000, 'f'));
    test::placeFile(root + "/private/var/log/system.log", std::string(100'000, 'l'));
    test::placeFile(root + "/usr/local/bin/tool", std::string(50'000, 't'));
    test::placeFile(home + "/mine", std::string(900'000, 'm'));
    test::placeFile(root + "/Users/Shared/shared", std::string(20'000, 's'));
    test::placeFile(root + "/Users/.localized", "");
    test::makeFolder(root + "/Users/.hidden-home");

    const StorageGroup group = build(nullptr);
    EXPECT_EQ(steps,
        (std::vector<std::string> { "Measuring shared app data", "Measuring downloaded system assets",
            "Measuring system working files", "Measuring command-line tools" }));
    EXPECT_EQ(group.id, "shared");
    EXPECT_EQ(group.title, "Shared and system data");
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> {
            "shared-library", "macos-working-files", "command-line-tools", "other-users", "macos-assets" }));

    const StorageItem& library = group.items[0];
    EXPECT_EQ(library.path, root + "/Library");
    EXPECT_EQ(ids(library.parts), (std::vector<std::string> { "shared-Audio", "shared-Fonts" }));
    EXPECT_EQ(library.parts[0].title, "Audio");
    EXPECT_GE(library.parts[0].bytes.value_or(0), 200'000u);
    EXPECT_EQ(
        library.bytes.value_or(0), library.parts[0].bytes.value_or(0) + library.parts[1].bytes.value_or(0));

    const StorageItem& working = group.items[1];
    EXPECT_EQ(working.path, root + "/private/var");
    EXPECT_EQ(working.notes, std::vector<Note> { Note::freesOnItsOwn });
    EXPECT_EQ(group.items[2].path, root + "/usr/local"); // no /opt/homebrew

    const StorageItem& others = group.items[3];
    EXPECT_EQ(others.path, root + "/Users");
    EXPECT_GE(others.bytes.value_or(0), 20'000u);
    EXPECT_LT(others.bytes.value_or(0), 900'000u); // the user's own home folder is not counted
    EXPECT_TRUE(others.notes.empty());

    const StorageItem& assets = group.items[4];
    EXPECT_EQ(assets.bytes, 0u);
    EXPECT_EQ(assets.path, root + "/System/Library/AssetsV2");
    EXPECT_EQ(assets.notes, std::vector<Note> { Note::managedElsewhere }); // missing folders give no note
}

TEST_F(SharedGroup, ReadsTheTreeAndTakesCloneSharingAndRuntimesIntoAccount)
{
    for (const char* place : { "/Users/me", "/Users/bob", "/Users/Shared", "/opt/homebrew" })
        test::makeFolder(root + place);
    const std::string runtimePath = root + "/Library/Developer/CoreSimulator/Volumes/iOS_21C62";
    const auto tree = SyntheticTree(folder.path())
                          .file("root/Library/Developer/CoreSimulator/Volumes/iOS_21C62/image", 5 * GB)
                          .file("root/Library/Audio/loops", 3 * GB, NodeFlags::clone)
                          .file("root/Library/Fonts/f", 2 * GB)
                          .file("root/Library/Printers/p", 1 * GB)
                          .file("root/Library/Extensions/e", GB / 2)
                          .file("root/System/Library/AssetsV2/a", 4 * GB)
                          .folder("root/System/Library/Speech", NodeFlags::unreadable)
                          .file("root/private/var/v", 6 * GB)
                          .file("root/private/etc/e", 1)
                          .file("root/opt/homebrew/bin/x", 2 * GB)
                          .folder("root/Users/bob", NodeFlags::unreadable)
                          .file("root/Users/Shared/s", 7)
                          .file("root/Users/me/mine", 9 * GB)
                          .file("root/System/Volumes/Data/MobileSoftwareUpdate/u", 100'000'000)
                          .file("root/cores/core.1", 99'999'999)
                          .build();
    const std::vector<SimulatorRuntime> runtimes {
        { "com.apple.iOS-17-2", "iOS 17.2", 5 * GB, runtimePath, std::nullopt },
        { "com.apple.tvOS-17", "tvOS 17", 1, root + "/System/Library/AssetsV2/tvOS", std::nullopt },
        { "com.apple.other", "Other", 1, root + "/LibraryX/other", std::nullopt },
    };
    const Measurer::PrivateSize nothingPrivate
        = [](const std::string&) { return std::optional<std::uint64_t>(0); };
    const StorageGroup group = build(tree, runtimes, nothingPrivate);
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> { "shared-library", "macos-working-files", "macos-assets",
            "command-line-tools", "software-updates", "other-users" }));

    const StorageItem& library = group.items[0];
    EXPECT_EQ(library.bytes, 5 * GB + 2 * GB + GB + GB / 2); // the clone's 3 GB are shared
    EXPECT_EQ(library.sharedWithClones, 3 * GB);
    EXPECT_TRUE(library.notes.empty());
    // Developer holds the runtime, so it is not listed again; the parts keep their order, unsorted.
    EXPECT_EQ(ids(library.parts),
        (std::vector<std::string> {
            "runtime-com.apple.iOS-17-2", "shared-Audio", "shared-Fonts", "shared-Printers" }));
    EXPECT_EQ(library.parts[1].bytes, 3 * GB);

    const StorageItem& assets = itemIn(group, "macos-assets");
    EXPECT_EQ(assets.bytes, 4 * GB);
    EXPECT_EQ(assets.notes, (std::vector<Note> { Note::managedElsewhere, Note::onlyMacOSCanRead }));
    EXPECT_EQ(ids(assets.parts), std::vector<std::string> { "runtime-com.apple.tvOS-17" });

    const StorageItem& working = itemIn(group, "macos-working-files");
    EXPECT_EQ(working.bytes, 6 * GB + 1);
    EXPECT_EQ(working.path, root + "/private/var");

    const StorageItem& tools = itemIn(group, "command-line-tools");
    EXPECT_EQ(tools.bytes, 2 * GB);
    EXPECT_EQ(tools.path, root + "/opt/homebrew");

    const StorageItem& others = itemIn(group, "other-users");
    EXPECT_EQ(others.bytes, 7u); // bob's unreadable home adds nothing
    EXPECT_EQ(others.notes, std::vector<Note> { Note::onlyMacOSCanRead });

    const StorageItem& updates = itemIn(group, "software-updates");
    EXPECT_EQ(updates.bytes, 100'000'000u);
    EXPECT_EQ(updates.title, "Software update files");
    EXPECT_EQ(findItem(group, "core-dumps"), nullptr); // one byte short
}

TEST_F(SharedGroup, LargePlacesAppearFromOneHundredMillionReadableBytes)
{
    struct Case {
        const char* name;
        SyntheticTree tree;
        std::optional<std::uint64_t> bytes;
    };
    Case cases[] = {
        { "below", SyntheticTree(folder.path()).file("root/cores/c", 99'999'999), std::nullopt },
        { "at", SyntheticTree(folder.path()).file("root/cores/c", 100'000'000), 100'000'000u },
        { "unreadable", SyntheticTree(folder.path()).folder("root/cores", NodeFlags::unreadable),
            std::nullopt },
    };
    for (Case& each : cases) {
        SCOPED_TRACE(each.name);
        const StorageGroup group = build(each.tree.build());
        const StorageItem* cores = findItem(group, "core-dumps");
        if (!each.bytes) {
            EXPECT_EQ(cores, nullptr);
            continue;
        }
        ASSERT_NE(cores, nullptr);
        EXPECT_EQ(cores->bytes, each.bytes);
        EXPECT_EQ(cores->path, root + "/cores");
        EXPECT_TRUE(cores->notes.empty());
    }
}

TEST_F(SharedGroup, NoToolsAndNoOtherUsersMakeNoItems)
{
    test::makeFolder(home);
    test::makeFolder(root + "/Users/.hidden");
    test::makeFolder(root + "/opt");
    test::makeSymlink(root + "/elsewhere", root + "/Users/link-to-folder");
    test::makeFolder(root + "/elsewhere");
    const StorageGroup group = build(nullptr);
    EXPECT_EQ(findItem(group, "command-line-tools"), nullptr); // an empty /opt and no /usr/local
    EXPECT_EQ(findItem(group, "other-users"), nullptr);
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> { "shared-library", "macos-assets", "macos-working-files" }));
}

} // namespace
} // namespace spacehound
