#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include "SafetyGuard/OpenFileInspector.hpp"
#include "SpacehoundCore/Fixture.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/ProcessRunner.hpp"
#include "SpacehoundCore/UniqueFd.hpp"
#include "TrashService/TrashService.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

extern char** environ;

namespace spacehound {
namespace {

std::uint64_t inodeOf(const std::string& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

bool exists(const std::string& path)
{
    return ItemInspector::exists(path);
}

std::string percentDecoded(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The .trashinfo that belongs to a ".../files/NAME" trash path.
std::string infoPathOf(const std::string& trashPath)
{
    const std::string trash = Paths::parent(Paths::parent(trashPath));
    return trash + "/info/" + Paths::lastComponent(trashPath) + ".trashinfo";
}

// The original path a .trashinfo records, checking its form on the way.
std::string recordedPath(const std::string& trashPath)
{
    const std::string info = test::readFile(infoPathOf(trashPath));
    const std::size_t pathStart = info.find("\nPath=");
    const std::size_t dateStart = info.find("\nDeletionDate=");
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=")) << info;
    EXPECT_NE(dateStart, std::string::npos) << info;
    if (pathStart == std::string::npos || dateStart == std::string::npos)
        return {};
    const std::string encoded = info.substr(pathStart + 6, dateStart - pathStart - 6);
    EXPECT_EQ(
        encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%/._~-"),
        std::string::npos)
        << encoded;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    const std::string date = info.substr(dateStart + 14);
    EXPECT_EQ(std::sscanf(date.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d\n%n", &year, &month, &day, &hour, &minute,
                  &second, &consumed),
        6);
    EXPECT_EQ(static_cast<std::size_t>(consumed), date.size()) << date;
    return percentDecoded(encoded);
}

// Runs a shell command and returns what it printed.
std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, count);
        ::pclose(pipe);
    }
    return text;
}

// A child program that holds `path` open until it is killed.
class Holder {
public:
    explicit Holder(const std::string& path)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 3, path.c_str(), O_RDONLY, 0);
        char program[] = "/bin/sleep";
        char seconds[] = "600";
        char* arguments[] = { program, seconds, nullptr };
        EXPECT_EQ(::posix_spawn(&m_pid, program, &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Holder()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    pid_t m_pid = 0;
};

class TrashHome : public ::testing::Test {
protected:
    [[nodiscard]] const std::string& home() const { return m_home.home(); }
    [[nodiscard]] std::string trashFiles() const { return home() + "/.local/share/Trash/files"; }

    // A file (or, with a trailing "/" in `relative`, a folder) in the home folder.
    std::string make(const std::string& relative, std::string_view contents = "contents")
    {
        const std::string path = home() + "/" + relative;
        test::makeFolder(Paths::parent(path));
        test::writeFile(path, contents);
        return path;
    }

    static TrashRequest request(
        const std::string& path, ReclaimCategory category = ReclaimCategory::userSelected)
    {
        const auto stats = ItemInspector::stats(path);
        EXPECT_TRUE(stats) << path;
        return TrashRequest { path, stats.value_or(ItemStats {}), category };
    }

    [[nodiscard]] TrashService service(
        TrashService::OpenFiles openFiles = [] { return OpenFileInspector().snapshot(); }) const
    {
        return service(std::move(openFiles), trashAt(home() + "/.local/share/Trash"));
    }
    // The Trash at `folder`, keeping the notes of its moves in the data folder.
    [[nodiscard]] FreedesktopTrash trashAt(const std::string& folder) const
    {
        return FreedesktopTrash(folder, ::getuid(), FreedesktopTrash::movesFolder(m_home.dataDirectory()));
    }
    [[nodiscard]] TrashService service(TrashService::OpenFiles openFiles, FreedesktopTrash trash) const
    {
        return TrashService(
            SafetyGuard(home(), "/nonexistent/Spacehound.app"), std::move(openFiles), std::move(trash));
    }

    test::TemporaryHome m_home;
};

TEST_F(TrashHome, CleanupGoesToTheHomeTrashAndUndoBringsItBack)
{
    const std::string report = make("Downloads/report.pdf", "%PDF report");
    const std::string odd = make("Downloads/caf\xE9 \xFF.txt", "latin-1 name");
    const std::string thumbs = home() + "/.cache/thumbs";
    make(".cache/thumbs/large/a.png", std::string(10000, 'a'));
    make(".cache/thumbs/b.png", "b");
    const auto thumbsStats = ItemInspector::stats(thumbs);
    const std::uint64_t reportInode = inodeOf(report);

    std::vector<std::pair<int, int>> progress;
    const CleanupTransaction transaction
        = service().trash({ request(report, ReclaimCategory::oldDownloads), request(odd),
                              request(thumbs, ReclaimCategory::caches) },
            "Suggestions", [&](int done, int total) { progress.emplace_back(done, total); });

    EXPECT_EQ(transaction.source, "Suggestions");
    EXPECT_TRUE(transaction.skipped.empty()) << transaction.skipped.front().reason.summary();
    ASSERT_EQ(transaction.items.size(), 3u);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>> { { 1, 3 }, { 2, 3 }, { 3, 3 } }));
    for (const TrashedItem& item : transaction.items) {
        EXPECT_FALSE(exists(item.originalPath)) << item.originalPath;
        EXPECT_EQ(Paths::parent(item.trashPath), trashFiles());
        EXPECT_EQ(recordedPath(item.trashPath), item.originalPath);
        EXPECT_TRUE(TrashService::isInTrash(item));
        EXPECT_TRUE(item.identity);
        EXPECT_FALSE(item.isRestored());
    }
    // Shortest path first; each keeps its category and the size it had.
    EXPECT_EQ(transaction.items[0].originalPath, thumbs);
    EXPECT_EQ(transaction.items[0].category, ReclaimCategory::caches);
    EXPECT_EQ(transaction.items[0].allocatedSize, thumbsStats->allocatedSize);
    EXPECT_EQ(transaction.items[1].originalPath, report); // as long as the odd name: the caller's order holds
    EXPECT_EQ(inodeOf(transaction.items[1].trashPath), reportInode);

    // A real client of the Trash lists every item at its original place (trash-list shows a name that is
    // not UTF-8 with replacement characters).
    const std::string listing = output("trash-list 2>/dev/null");
    EXPECT_NE(listing.find(" " + report + "\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" " + thumbs + "\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" " + home() + "/Downloads/caf\uFFFD \uFFFD.txt\n"), std::string::npos) << listing;

    const TrashService::UndoResult undone = service().undo(transaction);
    EXPECT_TRUE(undone.failures.empty());
    EXPECT_EQ(undone.transaction.id, transaction.id);
    EXPECT_TRUE(undone.transaction.isFullyRestored());
    for (const TrashedItem& item : undone.transaction.items) {
        EXPECT_EQ(item.restoredPath, item.originalPath);
        EXPECT_FALSE(exists(infoPathOf(item.trashPath)));
        EXPECT_FALSE(TrashService::isInTrash(item));
    }
    EXPECT_EQ(test::readFile(report), "%PDF report");
    EXPECT_EQ(test::readFile(odd), "latin-1 name");
    EXPECT_EQ(test::readFile(thumbs + "/large/a.png"), std::string(10000, 'a'));
    EXPECT_EQ(ItemInspector::stats(thumbs)->allocatedSize, thumbsStats->allocatedSize);
    EXPECT_TRUE(std::filesystem::is_empty(trashFiles()));
    // Each move kept a note in the data folder while it ran, and took it away when it ended.
    EXPECT_TRUE(std::filesystem::is_empty(FreedesktopTrash::movesFolder(m_home.dataDirectory())));
}

TEST_F(TrashHome, TakenPlacesGetRestoredNamesAndNothingIsReplaced)
{
    const std::string path = make("Documents/report.pdf", "first");
    const CleanupTransaction first = service().trash({ request(path) }, "Find");
    make("Documents/report.pdf", "second");
    const CleanupTransaction second = service().trash({ request(path) }, "Find");
    make("Documents/report.pdf", "third, kept");
    ASSERT_EQ(first.items.size(), 1u);
    ASSERT_EQ(second.items.size(), 1u);
    // The second item found the name taken in the Trash and got another one.
    EXPECT_NE(first.items[0].trashPath, second.items[0].trashPath);

    const auto firstBack = service().restore(first.items[0]);
    const auto secondBack = service().restore(second.items[0]);
    ASSERT_TRUE(firstBack);
    ASSERT_TRUE(secondBack);
    EXPECT_EQ(firstBack->restoredPath, home() + "/Documents/report (restored).pdf");
    EXPECT_EQ(secondBack->restoredPath, home() + "/Documents/report (restored 2).pdf");
    EXPECT_EQ(test::readFile(path), "third, kept");
    EXPECT_EQ(test::readFile(*firstBack->restoredPath), "first");
    EXPECT_EQ(test::readFile(*secondBack->restoredPath), "second");

    const auto again = service().restore(*firstBack);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().errorDescription(), "This item was already restored.");
}

TEST(TrashServiceNames, RestoredNames)
{
    const struct {
        const char* name;
        int attempt;
        const char* expected;
    } cases[] = {
        { "report.pdf", 1, "report (restored).pdf" },
        { "report.pdf", 2, "report (restored 2).pdf" },
        { ".zshrc", 1, ".zshrc (restored)" },
        { "archive.tar.gz", 1, "archive.tar (restored).gz" },
        { "Old Library.photoslibrary", 1, "Old Library.photoslibrary (restored)" },
        { "Budget.final copy", 1, "Budget.final copy (restored)" },
        { "notes.", 3, "notes. (restored 3)" },
        { "Folder", 1, "Folder (restored)" },
        { "r\xC3\xA9sum\xC3\xA9.docx", 1, "r\xC3\xA9sum\xC3\xA9 (restored).docx" },
        { "clip.\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 1,
            "clip "
            "(restored)."
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrashService::restoredName(c.name, c.attempt), c.expected) << c.name;

    // A long name gives up the end of its name part so the whole stays within 255 bytes; the extension
    // stays, and a UTF-8 character is never cut in two (bytes that are not UTF-8 are cut at the limit).
    const std::string e = "\xC3\xA9";
    std::string accents;
    for (int i = 0; i < 125; ++i)
        accents += e;
    std::string accentsCut;
    for (int i = 0; i < 118; ++i)
        accentsCut += e;
    const struct {
        std::string name;
        int attempt;
        std::string expected;
    } long_[] = {
        { std::string(250, 'a') + ".pdf", 1, std::string(240, 'a') + " (restored).pdf" },
        { std::string(250, 'a') + ".pdf", 10, std::string(237, 'a') + " (restored 10).pdf" },
        { accents + ".pdf", 10, accentsCut + " (restored 10).pdf" },
        { std::string(250, '\xFF') + ".pdf", 10, std::string(237, '\xFF') + " (restored 10).pdf" },
        { std::string(255, 'b'), 1, std::string(244, 'b') + " (restored)" },
    };
    for (const auto& c : long_) {
        EXPECT_EQ(TrashService::restoredName(c.name, c.attempt), c.expected) << c.name;
        EXPECT_LE(c.expected.size(), 255u);
    }
}

TEST_F(TrashHome, ALongNameWhosePlaceIsTakenComesBackShortened)
{
    const std::string name = std::string(250, 'n') + ".txt";
    const std::string path = make("Documents/" + name, "first");
    const CleanupTransaction moved = service().trash({ request(path) }, "Find");
    ASSERT_EQ(moved.items.size(), 1u);
    make("Documents/" + name, "in the way");
    const auto restored = service().restore(moved.items[0]);
    ASSERT_TRUE(restored) << restored.error().errorDescription();
    EXPECT_EQ(restored->restoredPath, home() + "/Documents/" + std::string(240, 'n') + " (restored).txt");
    EXPECT_EQ(test::readFile(*restored->restoredPath), "first");
    EXPECT_EQ(test::readFile(path), "in the way");
}

// The folder the item left is replaced by a link to another place: put back refuses to go through it,
// and makes nothing there, however deep the missing folders are.
TEST_F(TrashHome, PutBackNeverFollowsALinkThatReplacedAFolder)
{
    test::TemporaryFolder elsewhere;
    const std::string x = make("d/x", "x");
    const std::string deep = make("d/sub/deep", "deep");
    const CleanupTransaction moved = service().trash({ request(x), request(deep) }, "Find");
    ASSERT_EQ(moved.items.size(), 2u);
    test::removeTree(home() + "/d");
    test::makeSymlink(elsewhere.path(), home() + "/d");

    const TrashService::UndoResult undone = service().undo(moved);
    ASSERT_EQ(undone.failures.size(), 2u);
    for (const RestoreFailure& failed : undone.failures)
        EXPECT_EQ(failed.message,
            "A folder on its path is a symbolic link, and Spacehound never moves an item through one.");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    for (const TrashedItem& item : undone.transaction.items) {
        EXPECT_FALSE(item.isRestored());
        EXPECT_TRUE(TrashService::isInTrash(item));
    }

    // With the folder back, both come home, the missing folder made anew inside it.
    ::unlink((home() + "/d").c_str());
    test::makeFolder(home() + "/d");
    const TrashService::UndoResult again = service().undo(moved);
    EXPECT_TRUE(again.failures.empty());
    EXPECT_EQ(test::readFile(x), "x");
    EXPECT_EQ(test::readFile(deep), "deep");
}

TEST_F(TrashHome, NestedAndRepeatedRequests)
{
    const std::string a = make("work/a/b", "b");
    const std::string folder = home() + "/work/a";
    const std::string sibling = make("work/a/bc", "bc");
    std::vector<std::pair<int, int>> progress;
    const CleanupTransaction nested = service().trash({ request(a), request(folder) }, "Map",
        [&](int done, int total) { progress.emplace_back(done, total); });
    ASSERT_EQ(nested.items.size(), 1u);
    EXPECT_EQ(nested.items[0].originalPath, folder);
    EXPECT_TRUE(nested.skipped.empty());
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>> { { 1, 2 }, { 2, 2 } }));

    // Moving /x/b leaves /x/bc to be checked on its own; the same path twice is found gone the second time.
    const std::string b = make("other/b", "b");
    const std::string bc = make("other/bc", "bc");
    const CleanupTransaction repeated = service().trash({ request(b), request(bc), request(b) }, "Map");
    ASSERT_EQ(repeated.items.size(), 2u);
    ASSERT_EQ(repeated.skipped.size(), 1u);
    EXPECT_EQ(repeated.skipped[0].path, b);
    EXPECT_EQ(repeated.skipped[0].reason, SkipReason::missing());
    (void)sibling;
}

TEST_F(TrashHome, EachItemIsCheckedRightBeforeItMoves)
{
    const std::string changed = make("Downloads/changed.log", "short");
    const std::string vanished = make("Downloads/vanished.log");
    const std::string secret = make(".ssh/id_ed25519", "key");
    const std::string held = make("project/build/out.log", "log");
    const std::string heldProject = home() + "/project";
    const std::string free = make("project/notes.txt", "free");
    const std::string addedOnly = make("Downloads/added.txt", "added");
    std::vector<TrashRequest> requests { request(changed), request(vanished), request(secret),
        request(heldProject), request(held), request(free), request(addedOnly) };
    requests.back().expected.addedNS = 12345; // only the added date differs: still moves
    test::writeFile(changed, "grown longer");
    ::unlink(vanished.c_str());

    const Holder holder(held);
    const CleanupTransaction transaction = service().trash(requests, "Find");

    std::map<std::string, SkipReason> skipped;
    for (const SkippedItem& item : transaction.skipped)
        skipped.emplace(item.path, item.reason);
    EXPECT_EQ(skipped.at(changed), SkipReason::changedSinceScan());
    EXPECT_EQ(skipped.at(vanished), SkipReason::missing());
    EXPECT_EQ(skipped.at(secret), SkipReason::denied(DenialReason::keychain));
    EXPECT_EQ(skipped.at(heldProject), SkipReason::inUse("sleep"));
    EXPECT_EQ(skipped.at(held), SkipReason::inUse("sleep"));
    EXPECT_EQ(skipped.at(heldProject).summary(), "It's open in sleep. Quit it and try again.");
    ASSERT_EQ(transaction.items.size(), 2u);
    EXPECT_EQ(transaction.items[0].originalPath, free);
    EXPECT_EQ(transaction.items[1].originalPath, addedOnly);
    EXPECT_TRUE(exists(changed) && exists(secret) && exists(held));
}

// The file at `path` as it is now, as the copy that stays while another copy moves.
KeptCopy keptCopyAt(const std::string& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return { .path = path,
        .device = static_cast<std::uint64_t>(status.st_dev),
        .inode = static_cast<std::uint64_t>(status.st_ino),
        .size = static_cast<std::uint64_t>(status.st_size),
        .modifiedNS = nanoseconds(status.st_mtim) };
}

// A copy moves only while the copy that stays is still the file that was compared, checked right before
// the move: swapped for a link to the moving copy, replaced, written to, touched or gone, it keeps the
// moving copy where it is, with that reason.
TEST_F(TrashHome, ACopyMovesOnlyWhileTheCopyThatStaysIsUnchanged)
{
    using Change = std::function<void(const std::string& kept, const std::string& moving)>;
    const std::string content(20000, 'k');
    const auto setTime = [](const std::string& path, std::int64_t seconds) {
        const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    const struct {
        const char* what;
        Change change;
        bool moves;
    } cases[] = {
        { "unchanged", [](const std::string&, const std::string&) {}, true },
        { "swapped for a link to the moving copy",
            [](const std::string& kept, const std::string& moving) {
                ASSERT_EQ(::rename(kept.c_str(), (kept + ".aside").c_str()), 0);
                test::makeSymlink(moving, kept);
            },
            false },
        { "given the moving copy's file under its name",
            [](const std::string& kept, const std::string& moving) {
                ASSERT_EQ(::unlink(kept.c_str()), 0);
                test::makeHardLink(moving, kept);
            },
            false },
        { "replaced by another file of the same size and date",
            [&](const std::string& kept, const std::string&) {
                // Made before the original goes, so it cannot be given the original's inode number.
                test::writeFile(kept + ".new", content);
                setTime(kept + ".new", 1'600'000'000);
                ASSERT_EQ(::rename((kept + ".new").c_str(), kept.c_str()), 0);
            },
            false },
        { "written to", [](const std::string& kept, const std::string&) { test::writeFile(kept, "changed"); },
            false },
        { "touched", [&](const std::string& kept, const std::string&) { setTime(kept, 1'700'000'000); },
            false },
        { "gone", [](const std::string& kept, const std::string&) { ASSERT_EQ(::unlink(kept.c_str()), 0); },
            false },
    };
    int number = 0;
    for (const auto& c : cases) {
        const std::string folder = "copies" + std::to_string(++number) + "/";
        const std::string kept = make(folder + "keep.bin", content);
        const std::string moving = make(folder + "copy.bin", content);
        setTime(kept, 1'600'000'000);
        TrashRequest copy = request(moving);
        copy.keptCopies = { keptCopyAt(kept) };
        c.change(kept, moving);

        const CleanupTransaction transaction = service().trash({ copy }, "Duplicates");

        EXPECT_EQ(transaction.items.size(), c.moves ? 1u : 0u) << c.what;
        EXPECT_EQ(exists(moving), !c.moves) << c.what;
        if (!c.moves) {
            ASSERT_EQ(transaction.skipped.size(), 1u) << c.what;
            EXPECT_EQ(transaction.skipped[0].reason, SkipReason::keptCopyChanged()) << c.what;
        }
    }
}

// The names of one file free its space once, when every one of them goes; a name whose file keeps a name
// elsewhere frees nothing. The moved items say so, and so does the cleanup's total.
TEST_F(TrashHome, NamesOfOneFileFreeItsSpaceOnceAndOnlyWhenAllGo)
{
    const std::string both = make("links/a.bin", std::string(40000, 'a'));
    const std::string bothToo = home() + "/links/a-too.bin";
    test::makeHardLink(both, bothToo);
    const std::string oneOfTwo = make("links/b.bin", std::string(40000, 'b'));
    test::makeHardLink(oneOfTwo, home() + "/elsewhere-b.bin");
    const std::string plain = make("links/c.bin", std::string(40000, 'c'));
    const std::uint64_t fileBytes = ItemInspector::stats(plain)->allocatedSize;

    const CleanupTransaction transaction
        = service().trash({ request(both), request(bothToo), request(oneOfTwo), request(plain) }, "Find");

    ASSERT_EQ(transaction.items.size(), 4u);
    std::map<std::string, std::uint64_t> freed;
    for (const TrashedItem& item : transaction.items)
        freed[item.originalPath] = item.allocatedSize;
    EXPECT_EQ(freed[both] + freed[bothToo], fileBytes);
    EXPECT_EQ(freed[oneOfTwo], 0u);
    EXPECT_EQ(freed[plain], fileBytes);
    EXPECT_EQ(transaction.totalBytes(), 2 * fileBytes);
}

TEST_F(TrashHome, UnreadableProcessListLeavesEverythingInPlace)
{
    const std::string path = make("Downloads/a.txt");
    const CleanupTransaction transaction
        = service([] { return OpenFilesSnapshot::unknown(); }).trash({ request(path) }, "Find");
    ASSERT_EQ(transaction.skipped.size(), 1u);
    EXPECT_EQ(transaction.skipped[0].reason.summary(),
        "The system couldn't move it to the Trash: The running apps couldn't be checked, so it may still "
        "be in use.");
    EXPECT_TRUE(exists(path));
}

TEST_F(TrashHome, LinkOnThePathIsNotFollowedAndSaysSo)
{
    // Same file, same fingerprint, but now reached through a link that replaced its folder.
    const std::string swapped = make("work/dir/file.bin", "payload");
    const TrashRequest staged = request(swapped);
    ASSERT_EQ(::rename((home() + "/work/dir").c_str(), (home() + "/work/moved").c_str()), 0);
    test::makeSymlink(home() + "/work/moved", home() + "/work/dir");
    // A path that always went through a link: a rescan would not change it, so "changed since it was
    // scanned" would send the user round in circles.
    make("real/notes.txt", "notes");
    test::makeSymlink(home() + "/real", home() + "/linked");
    const std::string throughLink = home() + "/linked/notes.txt";

    const CleanupTransaction transaction = service().trash({ staged, request(throughLink) }, "Map");
    ASSERT_EQ(transaction.skipped.size(), 2u);
    for (const SkippedItem& skipped : transaction.skipped)
        EXPECT_EQ(skipped.reason.summary(),
            "The system couldn't move it to the Trash: A folder on its path is a symbolic link, and "
            "Spacehound never moves an item through one.")
            << skipped.path;
    EXPECT_TRUE(transaction.items.empty());
    EXPECT_EQ(test::readFile(home() + "/work/moved/file.bin"), "payload");
    EXPECT_EQ(test::readFile(home() + "/real/notes.txt"), "notes");
    EXPECT_FALSE(exists(trashFiles() + "/file.bin"));
}

// A path too long for the system to look up is there all the same: the reason says so.
TEST_F(TrashHome, APathTooLongToLookUpIsNotCalledGone)
{
    test::makeFolder(home() + "/deep");
    const std::string folder = test::makeLongPath(home() + "/deep", 4200, "leaf", "kept");
    const std::string leaf = folder + "/leaf";
    ASSERT_GT(leaf.size(), 4096u);
    const CleanupTransaction transaction
        = service().trash({ TrashRequest { leaf, ItemStats {}, ReclaimCategory::userSelected } }, "Find");
    ASSERT_EQ(transaction.skipped.size(), 1u);
    EXPECT_EQ(transaction.skipped[0].reason, SkipReason::trashFailed("File name too long"));
    EXPECT_TRUE(transaction.items.empty());
}

// Another item is put in the checked item's place in the instant before the move: what moved is compared
// with what was checked, and the stranger goes straight back.
TEST_F(TrashHome, AnItemSwappedInBeforeTheMoveGoesBack)
{
    const std::string path = make("Downloads/checked.txt", "checked");
    const TrashRequest staged = request(path);
    bool swapped = false;
    // The clock is read right before the move: the swap happens there.
    TrashService swapping(
        SafetyGuard(home(), "/nonexistent/Spacehound.app"), [] { return OpenFileInspector().snapshot(); },
        trashAt(home() + "/.local/share/Trash"),
        [&] {
            if (!swapped) {
                swapped = true;
                EXPECT_EQ(::rename(path.c_str(), (path + ".aside").c_str()), 0);
                test::writeFile(path, "swapped in");
            }
            return Date { 1'700'000'000 };
        });
    const CleanupTransaction transaction = swapping.trash({ staged }, "Find");
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(transaction.items.empty());
    ASSERT_EQ(transaction.skipped.size(), 1u);
    EXPECT_EQ(transaction.skipped[0].reason, SkipReason::changedSinceScan());
    EXPECT_EQ(test::readFile(path), "swapped in");
    EXPECT_EQ(test::readFile(path + ".aside"), "checked");
    EXPECT_TRUE(std::filesystem::is_empty(trashFiles()));
    EXPECT_TRUE(std::filesystem::is_empty(home() + "/.local/share/Trash/info"));
}

TEST_F(TrashHome, EmptiedTrashWithAReusedNameIsNotPutBack)
{
    const std::string first = make("a/report.txt", "first");
    const CleanupTransaction emptied = service().trash({ request(first) }, "Find");
    ASSERT_EQ(emptied.items.size(), 1u);
    // The user empties the Trash; a later, different item gets the same name there.
    test::removeTree(home() + "/.local/share/Trash");
    const std::string second = make("b/report.txt", "second");
    const CleanupTransaction later = service().trash({ request(second) }, "Find");
    ASSERT_EQ(later.items.size(), 1u);
    ASSERT_EQ(later.items[0].trashPath, emptied.items[0].trashPath);

    EXPECT_FALSE(TrashService::isInTrash(emptied.items[0]));
    EXPECT_TRUE(TrashService::isInTrash(later.items[0]));
    const auto restored = service().restore(emptied.items[0]);
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().errorDescription(), "\u201creport.txt\u201d is no longer in the Trash.");
    const TrashService::UndoResult undone = service().undo(emptied);
    ASSERT_EQ(undone.failures.size(), 1u);
    EXPECT_EQ(undone.failures[0].itemID, emptied.items[0].id);
    EXPECT_EQ(undone.failures[0].path, first);
    EXPECT_FALSE(exists(first));
    EXPECT_EQ(test::readFile(later.items[0].trashPath), "second");

    // A file system may give the new item the freed inode number; its birth time still tells it apart
    // where the file system keeps one, and a record without one still finds its own item.
    TrashedItem sameNumbers = later.items[0];
    if (sameNumbers.identity->stampNS != 0) {
        sameNumbers.identity->stampNS -= 1;
        EXPECT_FALSE(TrashService::isInTrash(sameNumbers));
        EXPECT_FALSE(service().restore(sameNumbers));
        EXPECT_EQ(test::readFile(later.items[0].trashPath), "second");
    }
    TrashedItem noBirthTime = later.items[0];
    noBirthTime.identity->stampNS = 0;
    EXPECT_TRUE(TrashService::isInTrash(noBirthTime));
}

// A record from before the file system's identity and the birth time were kept, whose volume came back
// under another device number, has only the Trash's word on which entry its item is: the .trashinfo
// that names its path and deletion time.
TEST_F(TrashHome, AnOldRecordOfAVolumeBackUnderAnotherNumberGoesByTheTrashsRecord)
{
    const std::string report = make("Downloads/report.txt", "the report");
    const CleanupTransaction transaction = service().trash({ request(report) }, "Find");
    ASSERT_EQ(transaction.items.size(), 1u);
    TrashedItem old = transaction.items[0];
    old.identity = TrashedItem::Identity { old.identity->device + 1, old.identity->inode, 0, 0 };
    EXPECT_TRUE(TrashService::isInTrash(old));

    TrashedItem laterDeletion = old;
    laterDeletion.trashedAt.secondsSince1970 += 2;
    TrashedItem otherPath = old;
    otherPath.originalPath = home() + "/Documents/report.txt";
    for (const TrashedItem& other : { laterDeletion, otherPath }) {
        EXPECT_FALSE(TrashService::isInTrash(other)) << other.originalPath;
        EXPECT_FALSE(service().restore(other));
    }
    const auto restored = service().restore(old);
    ASSERT_TRUE(restored) << restored.error().errorDescription();
    EXPECT_EQ(test::readFile(report), "the report");
}

TEST_F(TrashHome, PutBackRemakesTheFolderAndUndoTakesFoldersFirst)
{
    const std::string deep = make("gone/deep/file.txt", "deep");
    const CleanupTransaction deepRun = service().trash({ request(deep) }, "Find");
    test::removeTree(home() + "/gone");
    const std::string folder = home() + "/tree";
    make("tree/x/leaf.txt", "leaf");
    const CleanupTransaction leafRun = service().trash({ request(folder + "/x/leaf.txt") }, "Find");
    const CleanupTransaction folderRun = service().trash({ request(folder) }, "Find");
    ASSERT_EQ(deepRun.items.size() + leafRun.items.size() + folderRun.items.size(), 3u);

    CleanupTransaction combined = leafRun;
    combined.items = { deepRun.items[0], leafRun.items[0], folderRun.items[0] };
    const TrashService::UndoResult undone = service().undo(combined);
    EXPECT_TRUE(undone.failures.empty());
    // The folder came back first, so the leaf found its folder again instead of making a new one that
    // would have pushed the folder aside.
    EXPECT_EQ(undone.transaction.items[2].restoredPath, folder);
    EXPECT_EQ(undone.transaction.items[1].restoredPath, folder + "/x/leaf.txt");
    EXPECT_EQ(undone.transaction.items[0].restoredPath, deep);
    EXPECT_EQ(test::readFile(deep), "deep");
    EXPECT_EQ(test::readFile(folder + "/x/leaf.txt"), "leaf");
    EXPECT_EQ(undone.transaction.items[0].id, deepRun.items[0].id);
}

TEST_F(TrashHome, ConcurrentUndosBringEachItemBackOnce)
{
    std::vector<TrashRequest> requests;
    for (int i = 0; i < 20; ++i)
        requests.push_back(request(make("many/file" + std::to_string(i), std::to_string(i))));
    const CleanupTransaction transaction = service().trash(requests, "Find");
    ASSERT_EQ(transaction.items.size(), 20u);

    TrashService::UndoResult results[2];
    std::thread other([&] { results[1] = service().undo(transaction); });
    results[0] = service().undo(transaction);
    other.join();
    for (std::size_t i = 0; i < transaction.items.size(); ++i)
        EXPECT_NE(results[0].transaction.items[i].isRestored(), results[1].transaction.items[i].isRestored());
    EXPECT_EQ(results[0].failures.size() + results[1].failures.size(), 20u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home() + "/many"), {}), 20);
}

// A journal that notes what it hears and how things stood then; from the `failFrom`-th move on it cannot
// write.
class NotingJournal : public TrashService::Journal {
public:
    UUID id = UUID::random();
    std::size_t failFrom = std::numeric_limits<std::size_t>::max();
    std::vector<TrashedItem> planned;
    std::vector<SkippedItem> skippedItems;
    bool allStillInPlace = true;

    [[nodiscard]] UUID runID() const override { return id; }
    [[nodiscard]] Result<void> willMove(const TrashedItem& item) override
    {
        planned.push_back(item);
        // Told before the move: the item is where it was, and its record already names it in the Trash.
        allStillInPlace = allStillInPlace && exists(item.originalPath) && !exists(item.trashPath)
            && recordedPath(item.trashPath) == item.originalPath;
        if (planned.size() >= failFrom)
            return failure(Error::fromErrno(ENOSPC, {}, "Its move couldn't be recorded"));
        return {};
    }
    void skipped(const SkippedItem& item) override { skippedItems.push_back(item); }
};

TEST_F(TrashHome, AJournalHearsOfEachMoveBeforeItHappensAndCanHoldItBack)
{
    const std::string a = make("Downloads/a.txt", "a");
    const std::string b = make("Downloads/b.txt", "b");
    const std::string c = make("Downloads/c.txt", "c");
    const TrashRequest gone { home() + "/Downloads/d.txt", ItemStats {}, ReclaimCategory::userSelected };
    NotingJournal journal;
    journal.failFrom = 3;

    const CleanupTransaction transaction
        = service().trash({ request(a), request(b), request(c), gone }, "Find", {}, &journal);
    EXPECT_EQ(transaction.id, journal.id);
    EXPECT_TRUE(journal.allStillInPlace);
    ASSERT_EQ(transaction.items.size(), 2u);
    ASSERT_EQ(journal.planned.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(journal.planned[i].id, transaction.items[i].id);
        EXPECT_EQ(journal.planned[i].originalPath, transaction.items[i].originalPath);
        EXPECT_EQ(journal.planned[i].trashPath, transaction.items[i].trashPath);
        EXPECT_TRUE(TrashService::isInTrash(journal.planned[i]));
    }
    // What could not be recorded did not move, and left no record in the Trash.
    EXPECT_EQ(test::readFile(c), "c");
    EXPECT_FALSE(exists(infoPathOf(journal.planned[2].trashPath)));
    ASSERT_EQ(transaction.skipped.size(), 2u);
    EXPECT_EQ(transaction.skipped[0].reason,
        SkipReason::trashFailed("Its move couldn't be recorded: No space left on device"));
    EXPECT_EQ(transaction.skipped[1].reason, SkipReason::missing());
    EXPECT_EQ(journal.skippedItems, transaction.skipped);
}

// A journal that takes the item away (as another program would) in the instant before it moves.
class ThiefJournal : public TrashService::Journal {
public:
    explicit ThiefJournal(std::string elsewhere)
        : m_elsewhere(std::move(elsewhere))
    {
    }
    [[nodiscard]] UUID runID() const override { return m_id; }
    [[nodiscard]] Result<void> willMove(const TrashedItem& item) override
    {
        EXPECT_EQ(::rename(item.originalPath.c_str(), m_elsewhere.c_str()), 0);
        return {};
    }
    void skipped(const SkippedItem&) override { }

private:
    UUID m_id = UUID::random();
    std::string m_elsewhere;
};

// An item that vanished is "already gone" whichever moment it vanished in: as its move begins, or as it
// is about to arrive in the Trash (the rename itself finds nothing).
TEST_F(TrashHome, AnItemGoneAtTheLastMomentWasAlreadyGone)
{
    const std::string early = make("Downloads/taken-early.txt");
    TrashService racing(
        SafetyGuard(home(), "/nonexistent/Spacehound.app"), [] { return OpenFileInspector().snapshot(); },
        trashAt(home() + "/.local/share/Trash"),
        [&] {
            // The clock is read as the move begins: another program takes the item then.
            ::rename(early.c_str(), (home() + "/elsewhere-early.txt").c_str());
            return Date { 1'700'000'000 };
        });
    const CleanupTransaction first = racing.trash({ request(early) }, "Find");

    const std::string late = make("Downloads/taken-late.txt");
    ThiefJournal thief(home() + "/elsewhere-late.txt");
    const CleanupTransaction second = service().trash({ request(late) }, "Find", {}, &thief);

    for (const CleanupTransaction* transaction : { &first, &second }) {
        EXPECT_TRUE(transaction->items.empty());
        ASSERT_EQ(transaction->skipped.size(), 1u);
        EXPECT_EQ(transaction->skipped[0].reason.summary(), "It was already gone.");
    }
    // The record the late move had made is gone with it.
    EXPECT_TRUE(std::filesystem::is_empty(home() + "/.local/share/Trash/info"));
}

// Staged while it could be read, a folder that cannot be read now cannot be checked, and usually not moved
// either: the skip reason is the system's, not "changed since it was scanned", which no rescan would mend.
TEST_F(TrashHome, AnItemThatCannotBeReadIsSkippedWithTheSystemsReason)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    const std::string locked = home() + "/Projects/locked";
    const std::string holdsLocked = home() + "/Projects/outer";
    make("Projects/locked/a.txt", "a");
    make("Projects/outer/secret/b.txt", "b");
    make("Projects/outer/c.txt", "c");
    const std::vector<TrashRequest> requests { request(locked), request(holdsLocked) };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_home.root().path()))
        ASSERT_EQ(::lchown(entry.path().c_str(), test::unprivilegedId, test::unprivilegedId), 0);
    ASSERT_EQ(::chown(m_home.root().path().c_str(), test::unprivilegedId, test::unprivilegedId), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(::chmod((holdsLocked + "/secret").c_str(), 0), 0);

    const int status = test::runInChild(
        [&] {
            const auto noneOpen = [] { return OpenFilesSnapshot::empty(); };
            const CleanupTransaction transaction = service(noneOpen).trash(requests, "Find");
            if (!transaction.items.empty() || transaction.skipped.size() != 2)
                return 1;
            for (const SkippedItem& skipped : transaction.skipped) {
                if (skipped.reason != SkipReason::trashFailed("Permission denied"))
                    return 2;
            }
            // Staged while it was already locked, the fingerprint agrees, and the move itself is refused.
            const CleanupTransaction again = service(noneOpen).trash({ request(locked) }, "Find");
            return again.skipped.size() == 1
                    && again.skipped[0].reason == SkipReason::trashFailed("Permission denied")
                ? 0
                : 3;
        },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(exists(locked + "/a.txt"));
}

TEST_F(TrashHome, UndoReportsItsProgressOverTheItemsStillOut)
{
    std::vector<TrashRequest> requests;
    for (int i = 0; i < 4; ++i)
        requests.push_back(request(make("p/file" + std::to_string(i), std::to_string(i))));
    CleanupTransaction transaction = service().trash(requests, "Find");
    ASSERT_EQ(transaction.items.size(), 4u);
    const auto first = service().restore(transaction.items[0]);
    ASSERT_TRUE(first);
    transaction.items[0] = *first;

    std::vector<std::pair<int, int>> progress;
    const TrashService::UndoResult undone
        = service().undo(transaction, [&](int done, int total) { progress.emplace_back(done, total); });
    EXPECT_TRUE(undone.failures.empty());
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>> { { 1, 3 }, { 2, 3 }, { 3, 3 } }));
}

TEST_F(TrashHome, NamesTakenInTheTrashAreLeftAlone)
{
    const std::string files = trashFiles();
    test::makeFolder(home() + "/.local/share/Trash/info");
    test::writeFile(home() + "/.local/share/Trash/info/notes.txt.trashinfo", "someone else's record");
    test::makeFolder(files);
    test::writeFile(files + "/log.txt", "an entry without its record");
    const CleanupTransaction transaction = service().trash(
        { request(make("d/notes.txt", "notes")), request(make("d/log.txt", "log")) }, "Find");
    ASSERT_EQ(transaction.items.size(), 2u);
    for (const TrashedItem& item : transaction.items) {
        EXPECT_NE(Paths::lastComponent(item.trashPath), Paths::lastComponent(item.originalPath));
        EXPECT_EQ(recordedPath(item.trashPath), item.originalPath);
    }
    EXPECT_EQ(
        test::readFile(home() + "/.local/share/Trash/info/notes.txt.trashinfo"), "someone else's record");
    EXPECT_EQ(test::readFile(files + "/log.txt"), "an entry without its record");
}

TEST_F(TrashHome, TrashThatCannotBeMadeSkipsWithItsReason)
{
    const std::string blocker = make("blocker", "a file where a folder should be");
    const std::string a = make("Downloads/a.txt", "a");
    const std::string b = make("Downloads/b.txt", "b");
    const CleanupTransaction transaction
        = service([] { return OpenFileInspector().snapshot(); }, trashAt(blocker + "/Trash"))
              .trash({ request(a), request(b) }, "Find");
    ASSERT_EQ(transaction.skipped.size(), 2u);
    EXPECT_EQ(transaction.skipped[0].reason,
        SkipReason::trashFailed("The Trash folder can't be made: Not a directory"));
    EXPECT_EQ(test::readFile(a), "a");
    EXPECT_EQ(test::readFile(b), "b");
}

bool writeText(const char* path, const std::string& text)
{
    const UniqueFd file(::open(path, O_WRONLY | O_CLOEXEC));
    return file && ::write(file.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Puts the test process in a mount namespace of its own whose mounts reach no other process, so that a
// scratch volume never shows in the machine's mount table, even when a test dies. Root needs only the
// mount namespace; another user first takes a user namespace that maps their own ids (which needs a
// process with one thread). Done once; the answer is "" or why it could not be done.
const std::string& privateMountNamespace()
{
    static const std::string failure = []() -> std::string {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (uid != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return std::string("unshare: ") + std::strerror(errno);
            if (!writeText("/proc/self/setgroups", "deny")
                || !writeText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
                || !writeText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                return "cannot map the user's ids";
        } else if (::unshare(CLONE_NEWNS) != 0) {
            return std::string("unshare: ") + std::strerror(errno);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("private mounts: ") + std::strerror(errno);
        return {};
    }();
    return failure;
}

// A tmpfs of its own beside the temporary home, in the test's private mount namespace.
class OtherVolume : public TrashHome {
protected:
    void SetUp() override
    {
        if (const std::string& failure = privateMountNamespace(); !failure.empty())
            GTEST_SKIP() << "no mount namespace for a second volume (" << failure << ")";
        m_mount.emplace(m_volume);
        if (!m_mount->isMounted())
            GTEST_SKIP() << m_mount->reason();
    }

    test::TemporaryFolder m_outside;
    std::string m_volume = m_outside / "volume";
    std::optional<test::ScratchMount> m_mount;
};

// The home folder bind-mounted at another path, in the test's private mount namespace.
class BindMountedHome : public TrashHome {
protected:
    void SetUp() override
    {
        if (const std::string& failure = privateMountNamespace(); !failure.empty())
            GTEST_SKIP() << "no mount namespace for a bind mount (" << failure << ")";
        test::makeFolder(m_view);
        if (::mount(home().c_str(), m_view.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
        m_mounted = true;
    }
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(m_view.c_str(), MNT_DETACH);
    }

    test::TemporaryFolder m_outside;
    std::string m_view = m_outside / "view";
    bool m_mounted = false;
};

// An item of the home trash's file system reached through another mount goes to the home trash, where
// the desktop shows it, recorded by its path through the home trash's mount, so it comes back there even
// once the other mount is gone.
TEST_F(BindMountedHome, ItemsReachedThroughTheBindMountGoToTheHomeTrash)
{
    const std::string inHome = make("Downloads/seen twice.txt", "one file, two paths");
    const std::string viaMount = m_view + "/Downloads/seen twice.txt";
    const CleanupTransaction transaction = service().trash({ request(viaMount) }, "Find");
    ASSERT_EQ(transaction.items.size(), 1u) << transaction.skipped.front().reason.summary();
    const TrashedItem& item = transaction.items[0];
    EXPECT_EQ(Paths::parent(item.trashPath), trashFiles());
    EXPECT_EQ(item.originalPath, inHome);
    EXPECT_EQ(recordedPath(item.trashPath), inHome);
    EXPECT_FALSE(exists(m_view + "/.Trash-" + std::to_string(::getuid())));

    ASSERT_EQ(::umount2(m_view.c_str(), MNT_DETACH), 0);
    m_mounted = false;
    const auto restored = service().restore(item);
    ASSERT_TRUE(restored) << restored.error().errorDescription();
    EXPECT_EQ(test::readFile(inHome), "one file, two paths");
    EXPECT_TRUE(std::filesystem::is_empty(m_view));
}

TEST_F(OtherVolume, ItemGoesToItsVolumesTrashByRename)
{
    test::makeFolder(m_volume + "/dir");
    test::writeFile(m_volume + "/dir/file", "on another volume");
    const std::uint64_t inode = inodeOf(m_volume + "/dir/file");
    const CleanupTransaction transaction = service().trash({ request(m_volume + "/dir/file") }, "Map");
    ASSERT_EQ(transaction.items.size(), 1u) << transaction.skipped.front().reason.summary();
    const TrashedItem& item = transaction.items[0];
    EXPECT_EQ(item.trashPath, m_volume + "/.Trash-" + std::to_string(::getuid()) + "/files/file");
    EXPECT_EQ(inodeOf(item.trashPath), inode); // renamed, never copied
    EXPECT_EQ(recordedPath(item.trashPath), "dir/file");

    const auto restored = service().restore(item);
    ASSERT_TRUE(restored);
    EXPECT_EQ(test::readFile(m_volume + "/dir/file"), "on another volume");
    EXPECT_EQ(inodeOf(m_volume + "/dir/file"), inode);
}

TEST_F(OtherVolume, SharedTrashIsUsedOnlyWhenItIsARealStickyFolder)
{
    const std::string uid = std::to_string(::getuid());
    test::makeFolder(m_volume + "/.Trash");
    ASSERT_EQ(::chmod((m_volume + "/.Trash").c_str(), 01777), 0);
    test::writeFile(m_volume + "/a", "a");
    const CleanupTransaction shared = service().trash({ request(m_volume + "/a") }, "Map");
    ASSERT_EQ(shared.items.size(), 1u);
    EXPECT_EQ(shared.items[0].trashPath, m_volume + "/.Trash/" + uid + "/files/a");

    // Without the sticky bit anyone could remove what others put there: not used.
    ASSERT_EQ(::chmod((m_volume + "/.Trash").c_str(), 0777), 0);
    test::writeFile(m_volume + "/b", "b");
    const CleanupTransaction plain = service().trash({ request(m_volume + "/b") }, "Map");
    ASSERT_EQ(plain.items.size(), 1u);
    EXPECT_EQ(plain.items[0].trashPath, m_volume + "/.Trash-" + uid + "/files/b");
}

TEST_F(OtherVolume, ReadOnlyVolumeSkipsAndKeepsTheItem)
{
    test::writeFile(m_volume + "/kept", "kept");
    const TrashRequest staged = request(m_volume + "/kept");
    const std::string inHome = make("Downloads/goes.txt", "goes");
    ASSERT_EQ(::mount(nullptr, m_volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const CleanupTransaction transaction = service().trash({ staged, request(inHome) }, "Map");
    ASSERT_EQ(transaction.skipped.size(), 1u);
    EXPECT_EQ(transaction.skipped[0].reason,
        SkipReason::trashFailed("Its volume has no usable Trash: Read-only file system"));
    EXPECT_EQ(test::readFile(m_volume + "/kept"), "kept");
    // The others go on.
    ASSERT_EQ(transaction.items.size(), 1u);
    EXPECT_EQ(transaction.items[0].originalPath, inHome);
}

// The first of these tools found in the system's folders, or "" when none is installed.
std::string systemTool(const std::string& name)
{
    for (const char* folder : { "/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/" }) {
        if (::access((folder + name).c_str(), X_OK) == 0)
            return folder + name;
    }
    return {};
}

// A file-system image mounted through loop devices in the test's private mount namespace, and mounted
// again so that the volume comes back under another device number: through another loop device (as a
// disk plugged in again comes back as another /dev/sdX), and, where the file system numbers its mounts
// anonymously as btrfs does, after other mounts took the number it had. Each step skips the test with
// its reason where this machine cannot do it (not root, no loop devices, no mkfs for the type).
class RemountedVolume : public TrashHome {
protected:
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(m_volume.c_str(), MNT_DETACH);
        for (const std::string& filler : m_fillers)
            ::umount2(filler.c_str(), MNT_DETACH);
        for (const std::string& device : m_loops)
            (void)ProcessRunner::run(systemTool("losetup"), { "--detach", device });
    }

    // Makes the image and mounts it; an empty string, or why it could not.
    std::string format(const std::string& type, const std::vector<std::string>& options)
    {
        if (::getuid() != 0)
            return "loop devices need root";
        if (const std::string& failure = privateMountNamespace(); !failure.empty())
            return "no mount namespace (" + failure + ")";
        const std::string mkfs = systemTool("mkfs." + type);
        if (mkfs.empty())
            return "mkfs." + type + " is not installed (scripts/setup installs it)";
        const UniqueFd image(::open(m_image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        if (!image || ::ftruncate(image.get(), off_t { 128 } << 20) != 0)
            return "cannot make the image";
        std::vector<std::string> arguments = options;
        arguments.push_back(m_image);
        const auto made = ProcessRunner::run(mkfs, arguments, { .timeout = 120, .mergeStandardError = true });
        if (!made || !made->succeeded())
            return "mkfs." + type + " failed: " + (made ? made->text() : made.error().message());
        m_type = type;
        test::makeFolder(m_volume);
        return mountThroughNewLoop();
    }

    // Mounts the image through a loop device it was never mounted through.
    std::string mountThroughNewLoop()
    {
        const auto attached = ProcessRunner::run(systemTool("losetup"), { "--find", "--show", m_image });
        if (!attached || !attached->succeeded())
            return "no loop device: " + (attached ? attached->text() : attached.error().message());
        std::string device = attached->text();
        while (!device.empty() && device.back() == '\n')
            device.pop_back();
        m_loops.push_back(device);
        if (::mount(device.c_str(), m_volume.c_str(), m_type.c_str(), 0, nullptr) != 0)
            return "cannot mount " + device + ": " + std::strerror(errno);
        m_mounted = true;
        return {};
    }

    // Unmounts the volume and mounts it again under another device number; "" or why not.
    std::string remount()
    {
        const std::uint64_t before = deviceOfVolume();
        if (::umount2(m_volume.c_str(), 0) != 0)
            return std::string("cannot unmount: ") + std::strerror(errno);
        m_mounted = false;
        // An anonymous number freed by the unmount goes to the next mount that asks: small mounts in
        // between take it (and the next few), as other mounts on a machine do between two boots.
        for (int filler = 0; filler < 8; ++filler) {
            if (std::string failure = mountThroughNewLoop(); !failure.empty())
                return failure;
            if (deviceOfVolume() != before)
                return {};
            ::umount2(m_volume.c_str(), 0);
            m_mounted = false;
            m_fillers.push_back(m_outside / ("filler-" + std::to_string(filler)));
            test::makeFolder(m_fillers.back());
            if (::mount("filler", m_fillers.back().c_str(), "tmpfs", 0, "size=4k") != 0)
                return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        }
        return "the volume kept its device number";
    }

    [[nodiscard]] std::uint64_t deviceOfVolume() const
    {
        struct stat status { };
        return ::stat(m_volume.c_str(), &status) == 0 ? status.st_dev : 0;
    }

    // Cleans up `count` files of the volume, unmounts it, mounts it under another device number and puts
    // them back; records kept before the file system's identity was, but with birth times, come back too.
    void cleanUpRemountAndUndo(int count)
    {
        std::vector<TrashRequest> requests;
        for (int index = 0; index < count; ++index) {
            const std::string path = m_volume + "/usb/file-" + std::to_string(index) + ".bin";
            test::makeFolder(Paths::parent(path));
            test::writeFile(path, "contents " + std::to_string(index));
            requests.push_back(request(path));
        }
        const CleanupTransaction transaction = service().trash(requests, "Find");
        ASSERT_EQ(transaction.items.size(), static_cast<std::size_t>(count));
        const std::string uid = std::to_string(::getuid());
        EXPECT_EQ(Paths::parent(transaction.items[0].trashPath), m_volume + "/.Trash-" + uid + "/files");
        const std::uint64_t before = deviceOfVolume();

        if (const std::string failure = remount(); !failure.empty())
            GTEST_SKIP() << failure;
        ASSERT_NE(deviceOfVolume(), before);
        CleanupTransaction old = transaction;
        for (TrashedItem& item : old.items)
            item.identity->fileSystem = 0;
        for (std::size_t index = 0; index < transaction.items.size(); ++index) {
            EXPECT_TRUE(TrashService::isInTrash(transaction.items[index])) << index;
            EXPECT_TRUE(TrashService::isInTrash(old.items[index])) << index;
        }
        const TrashService::UndoResult undone = service().undo(transaction);
        EXPECT_TRUE(undone.failures.empty()) << undone.failures.front().message;
        EXPECT_EQ(undone.transaction.restoredCount(), count);
        for (int index = 0; index < count; ++index)
            EXPECT_EQ(test::readFile(requests[static_cast<std::size_t>(index)].path),
                "contents " + std::to_string(index));
        EXPECT_TRUE(std::filesystem::is_empty(m_volume + "/.Trash-" + uid + "/files"));
    }

    test::TemporaryFolder m_outside;
    std::string m_image = m_outside / "volume.img";
    std::string m_volume = m_outside / "volume";
    std::string m_type;
    std::vector<std::string> m_loops;
    std::vector<std::string> m_fillers;
    bool m_mounted = false;
};

// ext4 keeps its identity in its superblock; the image is made without room for birth times (128-byte
// inodes), so the file system's identity alone tells the items, and an old record the Trash's own.
TEST_F(RemountedVolume, Ext4UnderAnotherLoopDeviceKeepsItsUndo)
{
    if (const std::string failure = format("ext4", { "-q", "-F", "-I", "128" }); !failure.empty())
        GTEST_SKIP() << failure;
    cleanUpRemountAndUndo(200);
}

// btrfs gives each mount an anonymous device number, so on a btrfs home Undo must outlive a reboot.
TEST_F(RemountedVolume, BtrfsMountedAgainKeepsItsUndo)
{
    if (const std::string failure = format("btrfs", { "-q", "-f" }); !failure.empty())
        GTEST_SKIP() << failure;
    cleanUpRemountAndUndo(50);
}

} // namespace
} // namespace spacehound
