/*
 * Checks how StorageBreakdown divides a home folder between the "your files" and "app data"
 * groups. In most tests real folders on disk decide which places exist, while a synthetic tree
 * supplies their sizes; the tree is measured, claims are computed from that measurement, and both
 * go into the group. The claims keep bytes that belong to another row from being counted twice,
 * and each group ends its sums with a remainder row for what no other row took. One test scans
 * real files in a child process instead, and the last uses "/" as the home folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FieldGuide/FieldGuide.hpp"
#include "Fixtures.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {
namespace {

using test::ids;
using test::itemIn;
using Note = StorageItem::Note;
using test::SyntheticTree;
using test::TemporaryFolder;

// A home folder on disk, with the sizes of its places given by a synthetic tree, measured as the report
// measures it: read from the tree, with the claims of every group.
class HomeGroups : public testing::Test {
protected:
    // Creates places on disk only. A folder made here but absent from the tree still counts as
    // existing, and its size is then unknown.
    void makeFolders(const std::vector<std::string>& relatives)
    {
        for (const std::string& relative : relatives)
            test::makeFolder(home + "/" + relative);
    }

    // The breakdown of this machine: its parts are explained by the shipped field guide.
    StorageBreakdown breakdown() const
    {
        StorageBreakdown::Sources sources;
        // A path that is not created, so the results do not depend on what is installed on the
        // machine running the tests.
        sources.systemRoot = folder / "no-system";
        return StorageBreakdown(home, false, sources);
    }

    Measurer::Result measure(const std::shared_ptr<const ScanTree>& tree) const
    {
        return Measurer(tree).measure(home, Measurer::Clones::ignored);
    }

    // The same breakdown object computes the claims and the group, and both use the one
    // measurement; claims from another tree would subtract the wrong bytes.
    StorageGroup files(const Measurer::Result& measured, bool access = false) const
    {
        const StorageBreakdown made = breakdown();
        return made.yourFilesGroup(measured, home, access, made.claimsFor({}, &measured));
    }

    // Takes the same steps as files(), so the results of the two can be added up for one
    // measurement.
    StorageGroup appData(const Measurer::Result& measured, bool access = false) const
    {
        const StorageBreakdown made = breakdown();
        return made.libraryGroup(measured, home, access, made.claimsFor({}, &measured));
    }

    // Must stay declared before home, whose initializer uses it; members are initialized in
    // declaration order.
    TemporaryFolder folder;
    // Only a path at first: the folder appears once a test creates something below it.
    std::string home = folder / "me";
};

TEST_F(HomeGroups, YourFilesHasTheRowsThatExistAndTheLargestOtherChildren)
{
    makeFolders({ "Desktop", "Documents", "Downloads", "Pictures", "Movies", ".local/share/Trash",
        "Applications", ".npm", "p1", "p2", "p3", "p4", "p5", "sixth", "seventh", "small" });
    // Sizes are chosen so that each row has its own rank: 900,000,000 for Movies, 500,000,000 for
    // Documents, then 3,000, 2,000 and 1,000 bytes for the Trash, Pictures and Desktop.
    SyntheticTree synthetic(home);
    synthetic.file("Desktop/a", 1'000)
        .file("Documents/a", 500'000'000)
        .folder("Downloads", NodeFlags::unreadable);
    synthetic.file("Pictures/a", 2'000)
        .file("Movies/a", 900'000'000)
        .file(".local/share/Trash/files/a", 3'000);
    synthetic.file("Applications/Tool.AppImage", 300'000'000).file(".npm/a", 400'000'000);
    for (const char* name : { "p1", "p2", "p3", "p4", "p5" })
        synthetic.file(std::string(name) + "/a", 200'000'000);
    // sixth and seventh both sit exactly on the 100,000,000 floor for a part, and only one place
    // is left after p1 to p5. The expected winner is sixth, added to the tree first, although
    // seventh comes earlier by name.
    synthetic.file("sixth/a", 100'000'000).file("seventh/a", 100'000'000).file("small/a", 99'999'999);
    const Measurer::Result measured = measure(synthetic.build());

    const StorageGroup group = files(measured);
    EXPECT_EQ(group.id, "your-files");
    EXPECT_EQ(group.title, "Your files");
    EXPECT_EQ(group.explanation, "What you keep in your home folder, outside app data and caches.");
    // No Music folder, so no row for it; the unreadable Downloads ranks as 0.
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> { "home-other", "home-Movies", "home-Documents", "home-.Trash",
            "home-Pictures", "home-Desktop", "home-Downloads" }));

    const StorageItem& downloads = itemIn(group, "home-Downloads");
    // No value means unknown, which is different from a measured 0, even though the two rank
    // alike.
    EXPECT_EQ(downloads.bytes, std::nullopt);
    EXPECT_EQ(downloads.path, home + "/Downloads");
    EXPECT_EQ(downloads.notes, (std::vector<Note> { Note::hasSuggestions, Note::needsFullDiskAccess }));
    // The Trash is the user's Trash in the data folder.
    const StorageItem& trash = itemIn(group, "home-.Trash");
    EXPECT_EQ(trash.title, "Trash");
    EXPECT_EQ(trash.path, home + "/.local/share/Trash");
    EXPECT_EQ(trash.bytes, 3'000u);
    EXPECT_TRUE(trash.notes.empty());

    // The rest: neither the rows, nor the hidden folders (app data), nor the user's apps.
    const StorageItem& other = itemIn(group, "home-other");
    EXPECT_EQ(other.title, "Other files in your home folder");
    EXPECT_EQ(other.path, home);
    // The sum is 1,299,999,999. seventh and small are counted although they are not listed as
    // parts: the limits on parts shorten the list, not the total.
    EXPECT_EQ(other.bytes, 5 * 200'000'000u + 2 * 100'000'000u + 99'999'999u);
    // Movies and Documents are rows, .npm is app data and Applications holds apps, so none is a part;
    // "small" is one byte short and "seventh" would be a seventh.
    EXPECT_EQ(ids(other.parts),
        (std::vector<std::string> { "home-other-p1", "home-other-p2", "home-other-p3", "home-other-p4",
            "home-other-p5", "home-other-sixth" }));
    // Compares the whole item, so it also checks that a folder the field guide does not know gets
    // no explanation and no notes.
    EXPECT_EQ(other.parts.back(),
        (StorageItem {
            .id = "home-other-sixth", .title = "sixth", .bytes = 100'000'000u, .path = home + "/sixth" }));
}

TEST_F(HomeGroups, AppDataRowsLeaveOutWhatOtherRowsCountAndTheRestIsTheOtherHiddenFolders)
{
    // .local and .var hold both places with rows of their own and leftovers such as .local/bin, so
    // the remainder has to be worked out inside a hidden folder and not just per top-level name.
    // snap is not hidden but still belongs to this group.
    makeFolders({ ".cache", ".config", ".local/share/Trash", ".local/share/flatpak", ".local/state",
        ".local/bin", ".var/app", "snap", ".npm", ".cargo", ".docker/desktop", "Documents" });
    const auto tree = SyntheticTree(home)
                          .file(".cache/a", 5'000)
                          .file(".config/a", 3'000)
                          .file(".local/share/app/db", 1'000)
                          .file(".local/share/Trash/files/old", 700)
                          .file(".local/share/flatpak/app/org.example.App/files", 600)
                          .file(".local/state/app.log", 50)
                          .file(".local/bin/tool", 40)
                          .file(".var/app/org.example.App/data", 400)
                          .file(".var/other", 30)
                          .file("snap/firefox/common/profile", 200)
                          .file(".npm/_cacache/x", 150'000'000)
                          .file(".cargo/registry/x", 99'999'999)
                          .file(".docker/desktop/vms/0/data/Docker.raw", 60'000'000)
                          .file("Documents/a", 10)
                          .build();
    // The home folder adds up to 310,011,029 bytes. App data takes 310,009,719 of them, your files
    // take 710 (700 in the Trash and 10 in Documents), and the remaining 600 are the Flatpak
    // app's. The check at the end of the test relies on total() adding rows without adding their
    // parts again.
    const Measurer::Result measured = measure(tree);
    const StorageGroup group = appData(measured);
    EXPECT_EQ(group.id, "library");
    EXPECT_EQ(group.title, "App data and caches");
    EXPECT_EQ(ids(group.items),
        (std::vector<std::string> { "library-other", "library-.cache", "library-.config",
            "library-.local/share", "library-.var/app", "library-snap", "library-.local/state" }));
    const StorageItem& shared = itemIn(group, "library-.local/share");
    EXPECT_EQ(shared.title, "App data");
    // .local/share holds 2,300 bytes in the tree; taking away 700 for the Trash and 600 for
    // Flatpak leaves 1,000.
    EXPECT_EQ(shared.bytes, 1'000u); // the Trash is a row of your files, Flatpak's apps are apps
    EXPECT_EQ(itemIn(group, "library-.cache").notes, std::vector<Note> { Note::hasSuggestions });
    EXPECT_EQ(itemIn(group, "library-.var/app").title, "App containers");
    EXPECT_EQ(itemIn(group, "library-snap").bytes, 200u);

    const StorageItem& other = itemIn(group, "library-other");
    EXPECT_EQ(other.title, "Other hidden folders");
    // Comes to 310,000,069. The 40 and 30 are .local/bin and .var/other, left over in folders
    // whose other contents are counted elsewhere.
    EXPECT_EQ(other.bytes, 40u + 30u + 150'000'000u + 99'999'999u + 60'000'000u);
    // Docker's disk image is a part of its own, so .docker is not listed again; .cargo is a byte short.
    EXPECT_EQ(ids(other.parts), (std::vector<std::string> { "library-other-.npm", "docker" }));
    // Shows that the shipped field guide is used when the sources name none.
    EXPECT_EQ(other.parts[0].explanation, "npm folder");
    EXPECT_EQ(other.parts[1].notes, std::vector<Note> { Note::managedElsewhere });
    // The path is the Docker Desktop folder, not the disk image inside it that takes up the space.
    EXPECT_EQ(other.parts[1].path, home + "/.docker/desktop");

    // Every byte of the home folder is in one row of the two groups, or with the apps.
    EXPECT_EQ(files(measured).total() + group.total() + 600u, *measured.bytes);
}

TEST_F(HomeGroups, AnUnreadablePlaceIsNotedByWhetherAccessWouldHelp)
{
    makeFolders({ "Downloads", ".cache" });
    const auto tree = SyntheticTree(home)
                          .folder("Downloads", NodeFlags::unreadable)
                          .folder(".cache", NodeFlags::unreadable)
                          .build();
    const Measurer::Result measured = measure(tree);
    // The same measurement is used twice, so only the access flag can change the note: without
    // access the user is told to grant it, and with access that advice would be pointless.
    for (const bool access : { false, true }) {
        SCOPED_TRACE(access);
        const Note accessNote = access ? Note::onlyMacOSCanRead : Note::needsFullDiskAccess;
        EXPECT_EQ(itemIn(files(measured, access), "home-Downloads").notes,
            (std::vector<Note> { Note::hasSuggestions, accessNote }));
        EXPECT_EQ(itemIn(appData(measured, access), "library-.cache").notes,
            (std::vector<Note> { Note::hasSuggestions, accessNote }));
    }
}

TEST_F(HomeGroups, AnUnreadableHomeFolderLeavesRowsWithoutSizesAndEmptyRemainders)
{
    makeFolders({ "Documents", "Pictures", ".local/state", "big" });
    // The tree starts one level above the home folder, so that the home folder itself can be the
    // unreadable node. Nothing below it is known, which leaves the measurement without a total.
    const auto tree = SyntheticTree(folder.path()).folder("me", NodeFlags::unreadable).build();
    const Measurer::Result measured = measure(tree);
    ASSERT_EQ(measured.bytes, std::nullopt);

    const StorageGroup yours = files(measured);
    // All three rows rank as 0, and the remainder comes last. big exists on disk, but the tree has
    // no size for it, so it adds neither a row nor a part.
    EXPECT_EQ(
        ids(yours.items), (std::vector<std::string> { "home-Documents", "home-Pictures", "home-other" }));
    EXPECT_EQ(yours.items[0].bytes, std::nullopt);
    EXPECT_EQ(yours.items[0].notes, std::vector<Note> { Note::needsFullDiskAccess });
    // The remainder is a plain 0 where the rows above have no value: nothing is known to be left
    // over.
    EXPECT_EQ(yours.items[2].bytes, 0u);
    EXPECT_TRUE(yours.items[2].parts.empty());

    const StorageGroup apps = appData(measured);
    // The same rule holds in the other group: the known place stays without a size, and the
    // remainder is 0.
    EXPECT_EQ(ids(apps.items), (std::vector<std::string> { "library-.local/state", "library-other" }));
    EXPECT_EQ(apps.items[0].bytes, std::nullopt);
    EXPECT_EQ(apps.items[1].bytes, 0u);
}

TEST_F(HomeGroups, RowsLargerThanTheHomeFolderLeaveNoRemainder)
{
    makeFolders({ "Documents", ".config" });
    // The total is 1,150: 800 in Documents, 300 in a hidden folder and 50 in a loose file, so the
    // remainder is 50.
    const auto tree
        = SyntheticTree(home).file("Documents/a", 800).file(".config/a", 300).file("b", 50).build();
    Measurer::Result measured = measure(tree);
    EXPECT_EQ(itemIn(files(measured), "home-other").bytes, 50u);
    // Now 1,000 − 800 − 300 would be −100, which in unsigned arithmetic wraps round to a huge
    // size. The subtraction has to stop at 0.
    measured.bytes = 1'000; // smaller than the rows and the hidden folders together
    EXPECT_EQ(itemIn(files(measured), "home-other").bytes, 0u);
}

TEST_F(HomeGroups, DockerPartStartsAtFiftyMillionBytes)
{
    makeFolders({ ".docker/desktop" });
    struct Case {
        const char* name;
        SyntheticTree tree;
        // The outer optional says whether there is a part, and the inner one whether its size is
        // known. std::nullopt empties the outer one, while std::optional<std::uint64_t>() gives a
        // part of unknown size.
        std::optional<std::optional<std::uint64_t>> part; // no part, or a part with these bytes
        std::vector<Note> notes;
    };
    const std::string docker = ".docker/desktop";
    // The floor of 50,000,000 is inclusive and lower than the one for ordinary folders. It can
    // only rule out a size that is known: when the folder is unreadable or missing from the tree,
    // the part is kept and carries the access note after managedElsewhere.
    Case cases[] = {
        { "just below", SyntheticTree(home).file(docker + "/disk", 49'999'999), std::nullopt, {} },
        { "at the floor", SyntheticTree(home).file(docker + "/disk", 50'000'000),
            std::optional<std::uint64_t>(50'000'000), { Note::managedElsewhere } },
        { "unreadable", SyntheticTree(home).folder(docker, NodeFlags::unreadable),
            std::optional<std::uint64_t>(), { Note::managedElsewhere, Note::needsFullDiskAccess } },
        { "not in the tree", SyntheticTree(home).file(".docker/other", 5), std::optional<std::uint64_t>(),
            { Note::managedElsewhere, Note::needsFullDiskAccess } },
    };
    for (Case& each : cases) {
        SCOPED_TRACE(each.name);
        const StorageGroup group = appData(measure(each.tree.build()));
        const std::vector<StorageItem>& parts = itemIn(group, "library-other").parts;
        // No part expected: the checks below would index an empty list, so the case ends here.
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

// The largest folders are explained by the guide the breakdown is given (the program's), in both groups;
// a folder that guide does not know has no explanation, though the shipped guide knows it.
TEST_F(HomeGroups, TheGivenFieldGuideExplainsTheLargestFolders)
{
    // One hidden and one visible folder appear in the guide below, while .npm is left out of it on
    // purpose.
    makeFolders({ ".tool", ".npm", "Projects" });
    const auto tree = SyntheticTree(home)
                          .file(".tool/data", 150'000'000)
                          .file(".npm/_cacache/x", 160'000'000)
                          .file("Projects/a", 150'000'000)
                          .build();
    StorageBreakdown::Sources sources;
    sources.systemRoot = folder / "no-system";
    // The guide gets the same home folder as the breakdown, since its paths are written relative
    // to "~".
    sources.fieldGuide = std::make_shared<const FieldGuide>(
        std::vector<FieldGuideEntry> { { .id = "tool", .paths = { "~/.tool" }, .title = "Tool data" },
            { .id = "projects", .paths = { "~/Projects" }, .title = "Your projects" } },
        home);
    const StorageBreakdown made(home, true, sources);
    const Measurer::Result measured = measure(tree);
    // One set of claims serves both groups, as both describe the same measurement.
    const PlaceClaims claims = made.claimsFor({}, &measured);

    // Copied rather than bound to a reference: itemIn returns a reference into the group, and this
    // group is a temporary that is gone at the end of the statement.
    const StorageItem other = itemIn(made.libraryGroup(measured, home, true, claims), "library-other");
    // Parts are ordered by size, so .npm with 160,000,000 bytes comes before .tool with
    // 150,000,000.
    ASSERT_EQ(ids(other.parts), (std::vector<std::string> { "library-other-.npm", "library-other-.tool" }));
    EXPECT_EQ(other.parts[0].explanation, "");
    EXPECT_EQ(other.parts[1].explanation, "Tool data");
    // Copied for the same reason as above.
    const StorageItem rest = itemIn(made.yourFilesGroup(measured, home, true, claims), "home-other");
    ASSERT_EQ(ids(rest.parts), std::vector<std::string> { "home-other-Projects" });
    EXPECT_EQ(rest.parts[0].explanation, "Your projects");
}

TEST_F(HomeGroups, WithoutHiddenFoldersOnlyTheEmptyRemainderIsLeft)
{
    makeFolders({ "Documents" });
    // .profile is a hidden file and not a folder, so its 5 bytes must not show up among the hidden
    // folders.
    const auto tree = SyntheticTree(home).file("Documents/a", 10).file(".profile", 5).build();
    const StorageGroup group = appData(measure(tree), true);
    ASSERT_EQ(ids(group.items), std::vector<std::string> { "library-other" });
    EXPECT_EQ(group.items[0].bytes, 0u);
    EXPECT_TRUE(group.items[0].parts.empty());
}

// The groups of a real home folder, scanned as a user who cannot open its Downloads folder.
TEST_F(HomeGroups, AScannedFixtureHomeSizesItsRowsAndNotesTheFolderItCannotRead)
{
    // Real contents of known size are written, because this test measures what the file system
    // reports and not numbers put into a tree.
    const std::string kibibytes(1024, 'k');
    // Writes count KiB into a file below the home folder, creating the folders on the way; 1024
    // therefore makes a file of 1 MiB.
    const auto fill = [&](const std::string& relative, int count) {
        std::string contents;
        for (int index = 0; index < count; ++index)
            contents += kibibytes;
        test::placeFile(home + "/" + relative, contents);
    };
    fill("Documents/report.txt", 1024);
    fill("projects/app/main.c", 512);
    fill(".local/share/Trash/files/old.txt", 64);
    fill("Downloads/installer.deb", 16);
    fill(".cache/web/cache.db", 256);
    fill(".local/state/app.log", 16);
    fill(".config/app/settings.conf", 128);
    ::chmod(folder.path().c_str(), 0755);
    ::chmod((home + "/Downloads").c_str(), 0);
    // The unprivileged child cannot write into the folder; it writes the report into a file made for it.
    const std::string reportFile = folder / "report.json";
    // Created by the parent first, because the file has to exist before its owner can be changed.
    test::writeFile(reportFile, "");
    ASSERT_EQ(::chown(reportFile.c_str(), test::unprivilegedId, test::unprivilegedId), 0);

    // A folder's mode does not stop the root user from reading it, so the scan runs in a child
    // that gives up its privileges where it can. The child's objects are out of the parent's
    // reach, so the report comes back as JSON through the file. The exit status shows how far it
    // got: 2 for no session, 3 for no tree, 0 for a written report.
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
            // Neither tool path exists, so disk usage and snapshots come back empty instead of
            // describing the host's disk.
            sources.diskutil = folder / "no-diskutil";
            sources.tmutil = folder / "no-tmutil";
            const StorageReport report = StorageBreakdown(home, false, sources).report(*tree);
            test::writeFile(reportFile, dumpJSON(report));
            return 0;
        },
        test::canDropPrivileges());
    // Must come before the parsing, since after a failed child the report file may still be empty.
    ASSERT_EQ(status, 0);
    const JSON report = parseJSON(test::readFile(reportFile)).value();

    EXPECT_EQ(report["homeMeasured"], true);
    ASSERT_EQ(report["groups"].size(), 3u); // your-files, library, shared: no apps are installed
    // Rows are ordered by size, and block sizes differ between file systems, so most checks look a
    // row up by id and not by position.
    const auto rows = [&](const JSON& group) {
        std::map<std::string, JSON> found;
        for (const JSON& item : group["items"])
            found[item["id"]] = item;
        return found;
    };
    const std::map<std::string, JSON> files = rows(report["groups"][0]);
    const std::map<std::string, JSON> appData = rows(report["groups"][1]);
    // The position is certain for this row: its 1 MiB is well above the rest of the home folder.
    EXPECT_EQ(report["groups"][0]["items"][0]["id"], "home-Documents");
    EXPECT_EQ(files.size(), 4u); // Documents, the rest, the Trash, Downloads
    // at() throws for a missing id, so a row that is not there fails the test.
    const JSON& downloads = files.at("home-Downloads");
    EXPECT_TRUE(downloads["bytes"].is_null());
    EXPECT_EQ(downloads["notes"], (JSON { "hasSuggestions", "needsFullDiskAccess" }));
    // Sizes are checked as lower bounds because a place also includes the blocks its folders take
    // up, and files are stored in whole blocks.
    EXPECT_GE(files.at("home-Documents")["bytes"], 1024u * 1024u);
    EXPECT_EQ(files.at("home-Documents")["notes"], JSON::array());
    EXPECT_GE(files.at("home-.Trash")["bytes"], 64u * 1024u);
    // The rest of the home folder: the project's half mebibyte and the folders' own blocks, no hidden folder.
    EXPECT_GE(files.at("home-other")["bytes"], 512u * 1024u);
    // Allows 88 KiB for folder blocks beyond the project's 512 KiB. Counting .cache as well would
    // add at least 256 KiB and break the limit.
    EXPECT_LT(files.at("home-other")["bytes"], 600u * 1024u);

    EXPECT_GE(appData.at("library-.cache")["bytes"], 256u * 1024u);
    EXPECT_GE(appData.at("library-.config")["bytes"], 128u * 1024u);
    EXPECT_GE(appData.at("library-.local/state")["bytes"], 16u * 1024u);
    // The Trash alone holds 64 KiB, so the row can stay below that only if those bytes are left
    // out.
    EXPECT_LT(appData.at("library-.local/share")["bytes"], 64u * 1024u); // without the Trash in it
    EXPECT_LT(appData.at("library-other")["bytes"], 64u * 1024u); // .local's own blocks
}

// Appending "/" and a name to this home folder would give "//.local/share", so joining has to
// treat it specially.
TEST(HomeGroupsOfTheRoot, PlacesOfTheHomeFolderSlashAreJoinedWithoutADoubleSlash)
{
    // An empty measurement is enough, because only paths are checked. It also shows that both
    // remainder rows exist without any sizes, since itemIn throws when a row is missing.
    const Measurer::Result nothing;
    const StorageBreakdown breakdown("/", true);
    const StorageGroup files = breakdown.yourFilesGroup(nothing, "/", true, PlaceClaims {});
    EXPECT_EQ(itemIn(files, "home-other").path, "/");
    EXPECT_EQ(breakdown.dataHome(), "/.local/share");
    const StorageGroup appData = breakdown.libraryGroup(nothing, "/", true, PlaceClaims {});
    EXPECT_EQ(itemIn(appData, "library-other").path, "/");
}

} // namespace
} // namespace spacehound
