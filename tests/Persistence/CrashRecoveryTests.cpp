#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Persistence/CrashRecovery.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t mover = ::fork();
    if (mover == 0) {
        const int fd = ::open((moves + "/move-live").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const std::string text = noteText(running);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0
            || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())
            || ::write(ready[1], "r", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    EXPECT_EQ(CrashRecovery::run(data), (CrashRecovery::Outcome { 2, 1 }));
    EXPECT_EQ(namesIn(trash + "/info"),
        (std::vector<std::string> {
            "arrived.trashinfo", "other.trashinfo", "replaced.trashinfo", "running.trashinfo" }));
    EXPECT_EQ(namesIn(moves), std::vector<std::string> { "move-live" });
    EXPECT_EQ(namesIn(data), (std::vector<std::string> { "Snapshots", "trash-moves" }));
    EXPECT_TRUE(std::filesystem::is_empty(data + "/Snapshots"));

    // Killed in its turn, the mover's record goes at the next start.
    ::kill(mover, SIGKILL);
    ASSERT_EQ(::waitpid(mover, nullptr, 0), mover);
    EXPECT_EQ(CrashRecovery::run(data), (CrashRecovery::Outcome { 0, 1 }));
    EXPECT_FALSE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::is_empty(moves));
    EXPECT_EQ(CrashRecovery::run(home.home() + "/missing"), (CrashRecovery::Outcome {}));
}

} // namespace
} // namespace spacehound
