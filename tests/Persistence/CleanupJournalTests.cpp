#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Persistence/ActivityLog.hpp"
#include "Persistence/CleanupJournal.hpp"
#include "Persistence/PutBackJournal.hpp"
#include "SafetyGuard/OpenFileInspector.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "StoreFixtures.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

bool exists(const std::string& path)
{
    return ItemInspector::exists(path);
}

std::vector<std::string> pathsOf(const std::vector<TrashedItem>& items)
{
    std::vector<std::string> paths;
    for (const TrashedItem& item : items)
        paths.push_back(item.originalPath);
    return paths;
}

std::vector<std::string> journalsIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : test::namesIn(folder)) {
        if (name.ends_with(".journal"))
            names.push_back(name);
    }
    return names;
}

class CleanupJournalTest : public ::testing::Test {
protected:
    test::TemporaryHome m_home;
    std::string m_data = m_home.dataDirectory();
    std::string m_trash = m_home.home() + "/.local/share/Trash";

    std::string make(const std::string& relative, std::string_view contents = "contents")
    {
        const std::string path = m_home.home() + "/" + relative;
        test::makeFolder(Paths::parent(path));
        test::writeFile(path, contents);
        return path;
    }

    static TrashRequest request(const std::string& path)
    {
        return { path, ItemInspector::stats(path).value_or(ItemStats {}), ReclaimCategory::userSelected };
    }

    [[nodiscard]] TrashService service() const
    {
        return TrashService(
            SafetyGuard(m_home.home(), "/nonexistent/Spacehound.app"),
            [] { return OpenFileInspector().snapshot(); },
            FreedesktopTrash(m_trash, ::getuid(), FreedesktopTrash::movesFolder(m_data)));
    }
};

// A run that dies part way leaves its journal: a later start finds in it every item that is in the Trash,
// records the cleanup as cut short, once, and it can be put back like any other.
TEST_F(CleanupJournalTest, ARunCutShortIsFoundWithItsItemsInTheTrashAndRecordedOnce)
{
    const std::string a = make("Downloads/a.zip");
    const std::string b = make("Downloads/b.zip");
    const std::string taken = make("Downloads/taken-out.zip");
    const TrashRequest gone = request(make("Downloads/gone.zip"));
    ::unlink(gone.path.c_str());

    CleanupTransaction ran;
    {
        auto journal = CleanupJournal::begin(m_data, "Suggestions", Date { 1'700'000'000 });
        ASSERT_TRUE(journal) << journal.error().message();
        ran = service().trash(
            { request(a), request(b), request(taken), gone }, "Suggestions", {}, journal->get());
        EXPECT_EQ(ran.id, (*journal)->runID());
        // While its run holds it, nobody else takes the journal.
        EXPECT_TRUE(CleanupJournal::findAbandoned(m_data).empty());
        // The run ends here without recording anything; one item is then taken out of the Trash by hand.
    }
    ASSERT_EQ(ran.items.size(), 3u);
    ASSERT_EQ(ran.skipped.size(), 1u);
    const TrashedItem& takenOut = ran.items[2];
    ASSERT_EQ(takenOut.originalPath, taken);
    ASSERT_EQ(::rename(takenOut.trashPath.c_str(), taken.c_str()), 0);

    {
        const std::vector<CleanupJournal::Abandoned> found = CleanupJournal::findAbandoned(m_data);
        ASSERT_EQ(found.size(), 1u);
        const CleanupTransaction& cutShort = found[0].transaction;
        EXPECT_EQ(cutShort.id, ran.id);
        EXPECT_EQ(cutShort.source, "Suggestions");
        EXPECT_TRUE(cutShort.cutShort);
        EXPECT_EQ(pathsOf(cutShort.items), (std::vector<std::string> { a, b }));
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(cutShort.items[i].id, ran.items[i].id);
            EXPECT_EQ(cutShort.items[i].trashPath, ran.items[i].trashPath);
            EXPECT_EQ(cutShort.items[i].allocatedSize, ran.items[i].allocatedSize);
        }
        EXPECT_EQ(cutShort.skipped, ran.skipped);
        // Held while it is read: a second look meanwhile finds nothing to take.
        EXPECT_TRUE(CleanupJournal::findAbandoned(m_data).empty());
    }

    ActivityLog log(m_data);
    const std::vector<CleanupTransaction> recovered = CleanupJournal::recover(m_data, log);
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].id, ran.id);
    EXPECT_EQ(ActivityLog(m_data).all(), recovered);
    EXPECT_TRUE(journalsIn(m_data).empty());
    EXPECT_TRUE(CleanupJournal::recover(m_data, log).empty());
    EXPECT_EQ(log.all().size(), 1u);

    const TrashService::UndoResult undone = service().undo(log.all()[0]);
    EXPECT_TRUE(undone.failures.empty());
    EXPECT_TRUE(exists(a) && exists(b));
}

// The journal goes only once the history holds its cleanup; a start that finds both adds nothing, and a
// journal of a run that moved nothing is let go without a word.
TEST_F(CleanupJournalTest, AJournalWhoseCleanupIsRecordedOrEmptyAddsNothing)
{
    const std::string a = make("Downloads/a.zip");
    ActivityLog log(m_data);
    {
        auto journal = CleanupJournal::begin(m_data, "Find", Date::now());
        ASSERT_TRUE(journal);
        ASSERT_TRUE(log.record(service().trash({ request(a) }, "Find", {}, journal->get())));
    }
    {
        auto nothingMoved = CleanupJournal::begin(m_data, "Find", Date::now());
        ASSERT_TRUE(nothingMoved);
        (void)service().trash({ request(m_home.home() + "/missing") }, "Find", {}, nothingMoved->get());
    }
    EXPECT_EQ(journalsIn(m_data).size(), 2u);
    EXPECT_TRUE(CleanupJournal::recover(m_data, log).empty());
    EXPECT_TRUE(journalsIn(m_data).empty());
    EXPECT_EQ(ActivityLog(m_data).all().size(), 1u);

    // A finished run's journal is discarded by its owner.
    auto journal = CleanupJournal::begin(m_data, "Find", Date::now());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journalsIn(m_data).size(), 1u);
    ASSERT_TRUE((*journal)->discard());
    EXPECT_TRUE(journalsIn(m_data).empty());
}

// Where the journal cannot be written, nothing may move: beginning one fails with the system's reason,
// and a journal that fills its disk part way keeps each further item where it is, with that reason.
TEST_F(CleanupJournalTest, AJournalThatCannotBeWrittenLetsNothingMove)
{
    test::writeFile(m_home.home() + "/blocker", "");
    const auto blocked = CleanupJournal::begin(m_home.home() + "/blocker/data", "Find", Date::now());
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().systemErrno, ENOTDIR);

    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(make("Downloads/item-" + std::to_string(i) + ".bin"));
    const std::string full = m_home.home() + "/full";
    test::makeFolder(full);
    // In the child, without the test's own helpers (they report to the test, which runs in the parent).
    const auto fill = [&](std::size_t bytes) {
        const std::string filler = full + "/filler";
        ::unlink(filler.c_str());
        const UniqueFd file(::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        return file && writeAll(file.get(), std::string(bytes, 'x')) == 0;
    };
    const int status = test::runInPrivateMountNamespace([&] {
        // 8 KiB: room for the journal's first lines, not for forty.
        if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=8k") != 0)
            return 10;
        if (!fill(8192))
            return 9;
        if (CleanupJournal::begin(full, "Find", Date::now()))
            return 11; // a full disk takes no journal
        if (!journalsIn(full).empty())
            return 12;
        if (!fill(4096))
            return 9;
        auto journal = CleanupJournal::begin(full, "Find", Date::now());
        if (!journal)
            return 13;
        std::vector<TrashRequest> requests;
        for (const std::string& path : paths)
            requests.push_back(request(path));
        const CleanupTransaction ran = service().trash(requests, "Find", {}, journal->get());
        if (ran.items.empty() || ran.skipped.empty())
            return 14;
        for (const SkippedItem& skipped : ran.skipped) {
            if (!exists(skipped.path)
                || skipped.reason.summary()
                    != "The system couldn't move it to the Trash: Its move couldn't be recorded: No space "
                       "left "
                       "on device")
                return 15;
        }
        journal->reset();
        // Every item that moved is in the journal.
        const auto found = CleanupJournal::findAbandoned(full);
        if (found.size() != 1 || pathsOf(found[0].transaction.items) != pathsOf(ran.items))
            return 16;
        return 0;
    });
    if (status == test::noMountNamespace)
        GTEST_SKIP() << "no mount namespace for a small disk";
    EXPECT_EQ(status, 0);
}

// Tells a put back's journal of each move, and stops the process (SIGSTOP) once it has told `count`, as
// if the program were killed right after noting a move and before making it.
class StopsAfter : public TrashService::RestoreJournal {
public:
    StopsAfter(TrashService::RestoreJournal& journal, int count)
        : m_journal(journal)
        , m_left(count)
    {
    }
    Result<void> willRestore(const TrashedItem& item, const std::string& destination) override
    {
        Result<void> told = m_journal.willRestore(item, destination);
        if (--m_left == 0)
            ::raise(SIGSTOP);
        return told;
    }

private:
    TrashService::RestoreJournal& m_journal;
    int m_left;
};

// An undo killed with SIGKILL part way: the next start finds the journal, and records as restored exactly
// the items back in their places, so that the history, the Trash and the folders agree; the rest can be
// put back without a word of failure. Nothing is recorded twice.
TEST_F(CleanupJournalTest, AnUndoKilledPartWayRecordsWhatCameBack)
{
    constexpr int count = 500;
    constexpr int stopAt = 222;
    std::vector<TrashRequest> requests;
    for (int index = 0; index < count; ++index)
        requests.push_back(request(make("Batch/file-" + std::to_string(1000 + index) + ".bin")));
    ActivityLog log(m_data);
    const CleanupTransaction cleanup = service().trash(requests, "Find");
    ASSERT_EQ(cleanup.items.size(), std::size_t { count });
    ASSERT_TRUE(log.record(cleanup));
    // One original place is taken meanwhile: that item comes back beside it, as " (restored)".
    test::writeFile(requests[1].path, "someone else's");

    const pid_t child = ::fork();
    if (child == 0) {
        auto journal = PutBackJournal::begin(m_data, cleanup);
        if (!journal)
            ::_exit(1);
        StopsAfter stopping(**journal, stopAt);
        (void)service().undo(cleanup, {}, &stopping);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the undo ended before it was stopped: " << status;
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // A line for each place tried (two for the item whose place was taken); the last line told is of an
    // item that never moved.
    constexpr int cameBack = stopAt - 2;
    std::vector<bool> back;
    for (const TrashedItem& item : cleanup.items)
        back.push_back(!TrashService::isInTrash(item));
    ASSERT_EQ(std::ranges::count(back, true), cameBack);
    EXPECT_EQ(PutBackJournal::recover(m_data, log), std::size_t { cameBack });
    EXPECT_TRUE(journalsIn(m_data).empty());
    const CleanupTransaction recorded = ActivityLog(m_data).all().at(0);
    EXPECT_EQ(recorded.restoredCount(), cameBack);
    for (std::size_t index = 0; index < recorded.items.size(); ++index) {
        const TrashedItem& item = recorded.items[index];
        EXPECT_EQ(item.isRestored(), back[index]) << item.originalPath;
        EXPECT_TRUE(!item.isRestored() || exists(*item.restoredPath)) << item.originalPath;
    }
    const auto aside = std::ranges::find(recorded.items, requests[1].path, &TrashedItem::originalPath);
    ASSERT_NE(aside, recorded.items.end());
    EXPECT_EQ(aside->restoredPath, Paths::parent(requests[1].path) + "/file-1001 (restored).bin");
    // Only the records of items still in the Trash are left there.
    EXPECT_EQ(test::namesIn(m_trash + "/info").size(), std::size_t { count - cameBack });
    EXPECT_EQ(PutBackJournal::recover(m_data, log), 0u);

    const TrashService::UndoResult rest = service().undo(recorded);
    EXPECT_TRUE(rest.failures.empty());
    EXPECT_EQ(rest.transaction.restoredCount(), count);
    EXPECT_TRUE(test::namesIn(m_trash + "/files").empty());
    EXPECT_TRUE(test::namesIn(m_trash + "/info").empty());
}

// Where a put back's journal cannot be begun, nothing may move: the full disk gives its reason.
TEST_F(CleanupJournalTest, APutBackThatCannotBeJournaledCannotBegin)
{
    const std::string full = m_home.home() + "/full";
    test::makeFolder(full);
    CleanupTransaction cleanup;
    cleanup.id = UUID::random();
    cleanup.items.resize(3);
    const int status = test::runInPrivateMountNamespace([&] {
        if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=8k") != 0)
            return 10;
        const UniqueFd filler(::open((full + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        if (!filler || writeAll(filler.get(), std::string(8192, 'x')) != 0)
            return 9;
        const auto journal = PutBackJournal::begin(full, cleanup);
        if (journal || journal.error().systemErrno != ENOSPC)
            return 11;
        return journalsIn(full).empty() ? 0 : 12;
    });
    if (status == test::noMountNamespace)
        GTEST_SKIP() << "no mount namespace for a small disk";
    EXPECT_EQ(status, 0);
}

// A disk that fills while a cleanup runs: its journal set aside room for the whole run, so every move and
// every skip is recorded and the run's end too; its history write then fails. The next start with room on
// the disk records the cleanup as it ended, not as cut short, with every item it skipped.
TEST_F(CleanupJournalTest, ARunOnADiskThatFillsIsRecordedWholeAndAsEnded)
{
    std::vector<TrashRequest> requests;
    for (int index = 0; index < 60; ++index)
        requests.push_back(request(make("Downloads/item-" + std::to_string(index) + ".bin")));
    for (int index = 0; index < 149; ++index) {
        TrashRequest gone = request(make("Downloads/gone-" + std::to_string(index) + ".bin"));
        ::unlink(gone.path.c_str());
        requests.push_back(gone);
    }
    const std::string full = m_home.home() + "/full";
    test::makeFolder(full);
    const int status = test::runInPrivateMountNamespace([&] {
        if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=1m") != 0)
            return 10;
        auto journal = CleanupJournal::begin(full, "Find", Date::now(), requests);
        if (!journal)
            return 11;
        // The disk fills up to its last page, while the run goes and again once it has given the room it
        // set aside back.
        UniqueFd filler(::open((full + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        const auto fill = [&] {
            const std::string page(4096, 'x');
            while (filler && writeAll(filler.get(), page) == 0) { }
        };
        fill();
        const CleanupTransaction ran = service().trash(requests, "Find", {}, journal->get());
        if (ran.items.size() != 60 || ran.skipped.size() != 149)
            return 12;
        if (!(*journal)->finish(ran.date))
            return 13;
        fill();
        if (ActivityLog(full).record(ran))
            return 14; // the history cannot be written on a full disk
        journal->reset();
        {
            // Nor at a start while the disk is still full: the journal stays.
            ActivityLog log(full);
            (void)CleanupJournal::recover(full, log);
            if (journalsIn(full).size() != 1)
                return 15;
        }
        filler.reset();
        ::unlink((full + "/filler").c_str());
        ActivityLog log(full);
        const std::vector<CleanupTransaction> recovered = CleanupJournal::recover(full, log);
        if (recovered.size() != 1 || recovered[0].id != ran.id || recovered[0].cutShort)
            return 16;
        if (recovered[0].items.size() != 60 || recovered[0].skipped != ran.skipped)
            return 17;
        if (ActivityLog(full).all().size() != 1)
            return 18;
        return journalsIn(full).empty() ? 0 : 19;
    });
    if (status == test::noMountNamespace)
        GTEST_SKIP() << "no mount namespace for a small disk";
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace spacehound
