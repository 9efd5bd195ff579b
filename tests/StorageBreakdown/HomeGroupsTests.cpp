#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "SyntheticTree.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using test::ids;
using test::itemIn;
using Note = StorageItem::Note;
using test::SyntheticTree;
using test::TemporaryFolder;

// The home folder's measurement as the pipeline takes it: read from the tree.
Measurer::Result measureHome(const std::shared_ptr<const ScanTree>& tree, const std::string& home)
{
    return Measurer(tree).measure(home, Measurer::Clones::ignored);
}

// A home folder on disk, with the sizes of its places given by a synthetic tree.
class HomeGroups : public testing::Test {
protected:
    void makeFolders(const std::vector<std::string>& relatives)
    {
        for (const std::string& relative : relatives)
            test::makeFolder(home + "/" + relative);
    }

    TemporaryFolder folder;
    std::string home = folder / "me";
};

TEST_F(HomeGroups, YourFilesHasTheRowsThatExistAndTheLargestOtherChildren)
{
    makeFolders({ "Desktop", "Documents", "Downloads", "Pictures", "Movies", ".Trash", "Library/Caches",
        ".npm", ".cargo", "p1", "p2", "p3", "p4", "p5", "seventh" });
    SyntheticTree synthetic(home);
    synthetic.file("Desktop/a", 1'000)
        .file("Documents/a", 500'000'000)
        .folder("Downloads", NodeFlags::unreadable);
    synthetic.file("Pictures/a", 2'000).file("Movies/a", 900'000'000).file(".Trash/a", 3'000);
    synthetic.file("Library/Caches/a", 10'000);
    for (const char* name : { "p1", "p2", "p3", "p4", "p5" })
        synthetic.file(std::string(name) + "/a", 200'000'000);
    synthetic.file(".npm/a", 100'000'000).file(".cargo/a", 99'999'999).file("seventh/a", 100'000'000);
    const auto tree = synthetic.build();

    // The breakdown of this machine: its parts are explained by the shipped field guide.
    const StorageGroup group
        = StorageBreakdown(home, false).yourFilesGroup(measureHome(tree, home), home, false);
    EXPECT_EQ(group.id, "your-files");
    EXPECT_EQ(group.title, "Your files");
    EXPECT_EQ(group.explanation, "What you keep in your home folder, outside Library.");
    // No Music folder, so no row for it; the unreadable Downloads ranks as 0.
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> { "home-other", "home-Movies", "home-Documents", "home-.Trash",
            "home-Pictures", "home-Desktop", "home-Downloads" }));

    const StorageItem& downloads = itemIn(group, "home-Downloads");
    EXPECT_EQ(downloads.bytes, std::nullopt);
    EXPECT_EQ(downloads.path, home + "/Downloads");
    EXPECT_EQ(downloads.notes, (std::vector<Note> { Note::hasSuggestions, Note::needsFullDiskAccess }));
    const StorageItem& trash = itemIn(group, "home-.Trash");
    EXPECT_EQ(trash.title, "Trash");
    EXPECT_EQ(trash.bytes, 3'000u);
    EXPECT_TRUE(trash.notes.empty());

    const StorageItem& other = itemIn(group, "home-other");
    EXPECT_EQ(other.title, "Other files in your home folder");
    EXPECT_EQ(other.path, home);
    EXPECT_EQ(other.bytes, 5 * 200'000'000u + 100'000'000u + 99'999'999u + 100'000'000u);
    // Movies and Documents are rows, never parts; .cargo is one byte short; "seventh" would be a seventh.
    EXPECT_EQ(ids(other.parts),
        (std::vector<std::string> { "home-other-p1", "home-other-p2", "home-other-p3", "home-other-p4",
            "home-other-p5", "home-other-.npm" }));
    const StorageItem& npm = other.parts.back();
    EXPECT_EQ(npm,
        (StorageItem { .id = "home-other-.npm",
            .title = ".npm",
            .explanation = "npm folder",
            .bytes = 100'000'000u,
            .path = home + "/.npm" }));
    EXPECT_EQ(other.parts.front().explanation, "");
}

TEST_F(HomeGroups, AnUnreadablePlaceIsNotedByWhetherAccessWouldHelp)
{
    makeFolders({ "Downloads", "Library/Caches" });
    const auto tree = SyntheticTree(home)
                          .folder("Downloads", NodeFlags::unreadable)
                          .folder("Library/Caches", NodeFlags::unreadable)
                          .build();
    const StorageBreakdown breakdown(home, false);
    for (const bool access : { false, true }) {
        SCOPED_TRACE(access);
        const Measurer::Result measured = measureHome(tree, home);
        const Note accessNote = access ? Note::onlyMacOSCanRead : Note::needsFullDiskAccess;
        EXPECT_EQ(itemIn(breakdown.yourFilesGroup(measured, home, access), "home-Downloads").notes,
            (std::vector<Note> { Note::hasSuggestions, accessNote }));
        EXPECT_EQ(itemIn(StorageBreakdown::libraryGroup(measured, home, access), "library-Caches").notes,
            (std::vector<Note> { Note::hasSuggestions, accessNote }));
    }
}

TEST_F(HomeGroups, AnUnreadableHomeFolderLeavesRowsWithoutSizesAndEmptyRemainders)
{
    makeFolders({ "Documents", "Pictures", "Library/Logs", "big" });
    const auto tree = SyntheticTree(folder.path()).folder("me", NodeFlags::unreadable).build();
    const Measurer::Result measured = measureHome(tree, home);
    ASSERT_EQ(measured.bytes, std::nullopt);

    const StorageGroup files = StorageBreakdown(home, false).yourFilesGroup(measured, home, false);
    EXPECT_EQ(
        ids(files.items), (std::vector<std::string> { "home-Documents", "home-Pictures", "home-other" }));
    EXPECT_EQ(files.items[0].bytes, std::nullopt);
    EXPECT_EQ(files.items[0].notes, std::vector<Note> { Note::needsFullDiskAccess });
    EXPECT_EQ(files.items[2].bytes, 0u);
    EXPECT_TRUE(files.items[2].parts.empty());

    const StorageGroup library = StorageBreakdown::libraryGroup(measured, home, false);
    EXPECT_EQ(ids(library.items), (std::vector<std::string> { "library-Logs", "library-other" }));
    EXPECT_EQ(library.items[0].bytes, std::nullopt);
    EXPECT_EQ(library.items[1].bytes, 0u);
}

TEST_F(HomeGroups, RowsLargerThanTheHomeFolderLeaveNoRemainder)
{
    makeFolders({ "Documents", "Library" });
    const auto tree
        = SyntheticTree(home).file("Documents/a", 800).file("Library/a", 300).file("b", 50).build();
    Measurer::Result measured = measureHome(tree, home);
    EXPECT_EQ(
        itemIn(StorageBreakdown(home, false).yourFilesGroup(measured, home, false), "home-other").bytes, 50u);
    measured.bytes = 1'000; // smaller than the rows and Library together
    EXPECT_EQ(
        itemIn(StorageBreakdown(home, false).yourFilesGroup(measured, home, false), "home-other").bytes, 0u);
}

TEST_F(HomeGroups, LibraryRowsCarryTheirPartsFromTheirSizeFloor)
{
    makeFolders({ "Library/Caches", "Library/Containers/com.docker.docker",
        "Library/Containers/com.apple.mail/Data/Library/Mail Downloads",
        "Library/Application Support/MobileSync/Backup", "Library/Developer/Xcode/DerivedData",
        "Library/Developer/CoreSimulator/Devices", "Library/Developer/Xcode/iOS DeviceSupport",
        "Library/Developer/Xcode/Archives", "Library/Logs", "Library/Preferences" });
    const auto tree
        = SyntheticTree(home)
              .file("Library/Caches/a", 5'000)
              .file("Library/Containers/com.docker.docker/disk.raw", 49'999'999)
              .file("Library/Containers/com.apple.mail/Data/Library/Mail Downloads/a.pdf", 50'000'000)
              .folder("Library/Application Support/MobileSync/Backup", NodeFlags::unreadable)
              .file("Library/Application Support/x", 40)
              .file("Library/Developer/Xcode/DerivedData/a", 60'000'000)
              .file("Library/Developer/CoreSimulator/Devices/a", 300'000'000)
              .file("Library/Developer/Xcode/iOS DeviceSupport/a", 70'000'000)
              .file("Library/Developer/Xcode/Archives/a", 10)
              .file("Library/Preferences/a.plist", 7'000)
              .build();
    const StorageGroup group = StorageBreakdown::libraryGroup(measureHome(tree, home), home, false);
    EXPECT_EQ(group.title, "App data in your Library");
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> { "library-Developer", "library-Containers", "library-other",
            "library-Caches", "library-Application Support", "library-Logs" }));

    const StorageItem& developer = itemIn(group, "library-Developer");
    EXPECT_EQ(developer.notes, std::vector<Note> { Note::hasSuggestions });
    EXPECT_EQ(ids(developer.parts),
        (std::vector<std::string> { "simulator-devices", "device-support", "derived-data" }));
    EXPECT_EQ(developer.parts[0].path, home + "/Library/Developer/CoreSimulator/Devices");

    const StorageItem& containers = itemIn(group, "library-Containers");
    EXPECT_EQ(containers.title, "App containers");
    ASSERT_EQ(ids(containers.parts), std::vector<std::string> { "mail-downloads" });
    EXPECT_EQ(containers.parts[0].notes, std::vector<Note> { Note::hasSuggestions });

    const StorageItem& support = itemIn(group, "library-Application Support");
    EXPECT_EQ(support.bytes, 40u);
    ASSERT_EQ(ids(support.parts), std::vector<std::string> { "ios-backups" });
    EXPECT_EQ(support.parts[0].bytes, std::nullopt);
    EXPECT_EQ(support.parts[0].notes, std::vector<Note> { Note::needsFullDiskAccess });

    EXPECT_EQ(itemIn(group, "library-other").bytes, 7'000u);
    EXPECT_EQ(itemIn(group, "library-other").path, home + "/Library");
}

TEST_F(HomeGroups, DockerPartStartsAtFiftyMillionBytes)
{
    makeFolders({ "Library/Containers/com.docker.docker" });
    struct Case {
        const char* name;
        SyntheticTree tree;
        std::optional<std::optional<std::uint64_t>> part; // no part, or a part with these bytes
        std::vector<Note> notes;
    };
    const std::string docker = "Library/Containers/com.docker.docker";
    Case cases[] = {
        { "just below", SyntheticTree(home).file(docker + "/disk", 49'999'999), std::nullopt, {} },
        { "at the floor", SyntheticTree(home).file(docker + "/disk", 50'000'000),
            std::optional<std::uint64_t>(50'000'000), { Note::managedElsewhere } },
        { "unreadable", SyntheticTree(home).folder(docker, NodeFlags::unreadable),
            std::optional<std::uint64_t>(), { Note::managedElsewhere, Note::needsFullDiskAccess } },
        { "not in the tree", SyntheticTree(home).file("Library/Containers/other", 5),
            std::optional<std::uint64_t>(), { Note::managedElsewhere, Note::needsFullDiskAccess } },
    };
    for (Case& each : cases) {
        SCOPED_TRACE(each.name);
        const StorageGroup group
            = StorageBreakdown::libraryGroup(measureHome(each.tree.build(), home), home, false);
        const std::vector<StorageItem>& parts = itemIn(group, "library-Containers").parts;
        if (!each.part) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].id, "docker");
        EXPECT_EQ(parts[0].title, "Docker Desktop");
        EXPECT_EQ(parts[0].bytes, *each.part);
        EXPECT_EQ(parts[0].notes, each.notes);
    }
}

TEST_F(HomeGroups, WithoutALibraryFolderOnlyTheEmptyRemainderIsLeft)
{
    makeFolders({ "Documents" });
    const auto tree = SyntheticTree(home).file("Documents/a", 10).build();
    const StorageGroup group = StorageBreakdown::libraryGroup(measureHome(tree, home), home, true);
    ASSERT_EQ(ids(group.items), std::vector<std::string> { "library-other" });
    EXPECT_EQ(group.items[0].bytes, 0u);
    EXPECT_TRUE(group.items[0].parts.empty());
}

// The groups of a real home folder, scanned as a user who cannot open its Downloads folder.
TEST_F(HomeGroups, AScannedFixtureHomeSizesItsRowsAndNotesTheFolderItCannotRead)
{
    const std::string kibibytes(1024, 'k');
    const auto fill = [&](const std::string& relative, int count) {
        std::string contents;
        for (int index = 0; index < count; ++index)
            contents += kibibytes;
        test::placeFile(home + "/" + relative, contents);
    };
    fill("Documents/report.txt", 1024);
    fill("projects/app/main.c", 512);
    fill(".Trash/old.txt", 64);
    fill("Downloads/installer.dmg", 16);
    fill("Library/Caches/web/cache.db", 256);
    fill("Library/Logs/app.log", 16);
    fill("Library/Preferences/app.plist", 128);
    ::chmod(folder.path().c_str(), 0755);
    ::chmod((home + "/Downloads").c_str(), 0);
    // The unprivileged child cannot write into the folder; it writes the report into a file made for it.
    const std::string reportFile = folder / "report.json";
    test::writeFile(reportFile, "");
    ASSERT_EQ(::chown(reportFile.c_str(), test::unprivilegedId, test::unprivilegedId), 0);

    const int status = test::runInChild(
        [&] {
            auto session = ScanSession::create(ScanOptions(home));
            if (!session)
                return 2;
            auto tree = (*session)->run();
            if (!tree)
                return 3;
            StorageBreakdown::Sources sources;
            sources.systemRoot = folder / "no-system";
            sources.diskutil = folder / "no-diskutil";
            sources.tmutil = folder / "no-tmutil";
            const StorageReport report = StorageBreakdown(home, false, sources).report(*tree);
            test::writeFile(reportFile, dumpJSON(report));
            return 0;
        },
        test::canDropPrivileges());
    ASSERT_EQ(status, 0);
    const JSON report = parseJSON(test::readFile(reportFile)).value();

    EXPECT_EQ(report["homeMeasured"], true);
    ASSERT_EQ(report["groups"].size(), 4u); // apps, your-files, library, shared
    const JSON& files = report["groups"][1];
    const JSON& library = report["groups"][2];
    std::vector<std::string> fileIDs, libraryIDs;
    for (const JSON& item : files["items"])
        fileIDs.push_back(item["id"]);
    for (const JSON& item : library["items"])
        libraryIDs.push_back(item["id"]);
    EXPECT_EQ(fileIDs,
        (std::vector<std::string> { "home-Documents", "home-other", "home-.Trash", "home-Downloads" }));
    EXPECT_EQ(libraryIDs, (std::vector<std::string> { "library-Caches", "library-other", "library-Logs" }));

    const JSON& downloads = files["items"][3];
    EXPECT_TRUE(downloads["bytes"].is_null());
    EXPECT_EQ(downloads["notes"], (JSON { "hasSuggestions", "needsFullDiskAccess" }));
    EXPECT_GE(files["items"][0]["bytes"], 1024u * 1024u);
    EXPECT_EQ(files["items"][0]["notes"], JSON::array());
    // The rest of the home folder: the project's half mebibyte and the folders' own blocks, not Library.
    EXPECT_GE(files["items"][1]["bytes"], 512u * 1024u);
    EXPECT_LT(files["items"][1]["bytes"], 600u * 1024u);
    EXPECT_GE(library["items"][1]["bytes"], 128u * 1024u);
    EXPECT_LT(library["items"][1]["bytes"], 200u * 1024u);
}

TEST(HomeGroupsOfTheRoot, PlacesOfTheHomeFolderSlashAreJoinedWithoutADoubleSlash)
{
    const Measurer::Result nothing;
    const StorageGroup files = StorageBreakdown("/", true).yourFilesGroup(nothing, "/", true);
    EXPECT_EQ(itemIn(files, "home-other").path, "/");
    const StorageGroup library = StorageBreakdown::libraryGroup(nothing, "/", true);
    EXPECT_EQ(itemIn(library, "library-other").path, "/Library");
}

} // namespace
} // namespace spacehound
