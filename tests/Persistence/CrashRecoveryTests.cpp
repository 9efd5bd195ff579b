#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "Persistence/CrashRecovery.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "StoreFixtures.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

// The note a move keeps while it runs: the identity of the .trashinfo it made, then its path.
std::string noteText(const std::string& infoPath, ino_t inode = 0)
{
    struct stat status { };
    EXPECT_EQ(::stat(infoPath.c_str(), &status), 0) << infoPath;
    return std::to_string(status.st_dev) + " " + std::to_string(inode != 0 ? inode : status.st_ino) + "\n"
        + infoPath;
}

class CrashRecoveryTest : public ::testing::Test {
protected:
    test::TemporaryHome home;
    std::string data = home.dataDirectory();
    std::string moves = FreedesktopTrash::movesFolder(data);
    std::string trash = home.home() + "/.local/share/Trash";

    void SetUp() override
    {
        for (const std::string& folder : { moves, trash + "/files", trash + "/info", data + "/Snapshots" })
            test::makeFolder(folder);
    }

    // A record in the home trash, with its item there when `arrived`.
    std::string record(const std::string& name, bool arrived)
    {
        test::writeFile(trash + "/info/" + name + ".trashinfo", "[Trash Info]\nPath=/home/me/" + name + "\n");
        if (arrived)
            test::writeFile(trash + "/files/" + name, "item");
        return trash + "/info/" + name + ".trashinfo";
    }
};

// What a program killed with SIGKILL part way leaves: half-written record files, and records in the
// Trash of items whose move never happened. The next start removes exactly those.
TEST_F(CrashRecoveryTest, RemovesWhatKilledWritesAndMovesLeftAndNothingElse)
{
    test::writeFile(moves + "/move-1", noteText(record("lost", false)));
    test::writeFile(moves + "/move-2", noteText(record("arrived", true)));
    const std::string replaced = record("replaced", false);
    test::writeFile(moves + "/move-3", noteText(replaced, 1)); // the record was made anew since
    record("other", false); // another program's record: no note names it
    test::writeFile(data + "/.activity.json.lzfse.tmp-0123456789ab", "half");
    test::writeFile(data + "/Snapshots/.index.json.lzfse.tmp-aaaaaaaaaaaa", "half");

    // A move still running in another process holds its note.
    const std::string running = record("running", false);
    test::LockHolder mover(moves + "/move-live", noteText(running));
    ASSERT_TRUE(mover.isHolding());

    EXPECT_EQ(CrashRecovery::run(data), (CrashRecovery::Outcome { 2, 1 }));
    EXPECT_EQ(test::namesIn(trash + "/info"),
        (std::vector<std::string> {
            "arrived.trashinfo", "other.trashinfo", "replaced.trashinfo", "running.trashinfo" }));
    EXPECT_EQ(test::namesIn(moves), std::vector<std::string> { "move-live" });
    EXPECT_EQ(test::namesIn(data), (std::vector<std::string> { "Snapshots", "trash-moves" }));
    EXPECT_TRUE(std::filesystem::is_empty(data + "/Snapshots"));

    // Killed in its turn, the mover's record goes at the next start.
    mover.kill();
    EXPECT_EQ(CrashRecovery::run(data), (CrashRecovery::Outcome { 0, 1 }));
    EXPECT_FALSE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::is_empty(moves));
    EXPECT_EQ(CrashRecovery::run(home.home() + "/missing"), (CrashRecovery::Outcome {}));
}

// A move killed after it noted the record it was about to make, and before it could note which file that
// was, leaves a note that only names the record. The record goes when it is empty or cannot be read as one
// and its item never arrived; a whole record, or one whose item is there, stays.
TEST_F(CrashRecoveryTest, ARecordNamedBeforeItWasMadeGoesOnlyWhenBroken)
{
    const auto pendingNote = [&](const std::string& name, const std::string& infoPath) {
        test::writeFile(moves + "/" + name, "pending\n" + infoPath);
    };
    const auto info = [&](const std::string& name) { return trash + "/info/" + name + ".trashinfo"; };
    test::writeFile(info("empty"), "");
    pendingNote("move-1", info("empty"));
    test::writeFile(info("half"), "[Trash Info]\nPath=/home/me/half");
    pendingNote("move-2", info("half"));
    test::writeFile(info("garbage"),
        "\x7F"
        "ELF");
    pendingNote("move-3", info("garbage"));
    test::writeFile(info("whole"), FreedesktopTrash::trashInfo("/home/me/whole", Date { 1e9 }));
    pendingNote("move-4", info("whole"));
    test::writeFile(info("arrived"), "");
    test::writeFile(trash + "/files/arrived", "item");
    pendingNote("move-5", info("arrived"));
    pendingNote("move-6", info("never-made"));

    EXPECT_EQ(CrashRecovery::run(data).trashRecords, 3u);
    EXPECT_EQ(test::namesIn(trash + "/info"),
        (std::vector<std::string> { "arrived.trashinfo", "whole.trashinfo" }));
    EXPECT_TRUE(std::filesystem::is_empty(moves));
}

TEST(TrashInfo, ReadsOnlyAHeaderWithAPathAndADate)
{
    EXPECT_TRUE(FreedesktopTrash::isTrashInfo(FreedesktopTrash::trashInfo("/home/me/a b", Date { 1e9 })));
    EXPECT_TRUE(
        FreedesktopTrash::isTrashInfo("[Trash Info]\r\nDeletionDate=2024-01-01T00:00:00\r\nPath=/a\r\n"));
    for (const char* broken : { "", "[Trash Info]\n", "[Trash Info]\nPath=/a\n",
             "[Trash Info]\nPath=\nDeletionDate=x\n", "Path=/a\nDeletionDate=x\n[Trash Info]\n" })
        EXPECT_FALSE(FreedesktopTrash::isTrashInfo(broken)) << broken;
}

} // namespace
} // namespace spacehound
