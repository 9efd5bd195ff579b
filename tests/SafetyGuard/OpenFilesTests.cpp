#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SafetyGuard/OpenFileInspector.hpp"
#include "SafetyGuard/OpenFilesSnapshot.hpp"
#include "support/TemporaryFolder.hpp"

extern char** environ;

namespace spacehound {
namespace {

using Holder = OpenFilesSnapshot::Holder;

TEST(OpenFilesSnapshot, FindsTheItemOrAnythingBelowIt)
{
    const OpenFilesSnapshot snapshot({
        { "/Users/me/Project/build/out.log", { 10, "make" } },
        { "/System/Volumes/Data/Users/me/a.log", { 11, "tail" } },
        { "/Users/me/shared", { 12, "first" } },
        { "/Users/me/shared", { 13, "second" } },
    });
    EXPECT_EQ(snapshot.count(), 3u);
    const struct {
        const char* path;
        std::optional<Holder> holder;
    } cases[] = {
        { "/Users/me/Project", Holder { 10, "make" } },
        { "/Users/me/Project/build", Holder { 10, "make" } },
        { "/Users/me/Project/build/out.log", Holder { 10, "make" } },
        { "/Users/me/Pro", std::nullopt },
        { "/Users/me/Project/build/out", std::nullopt },
        { "/Users/me/a.log", Holder { 11, "tail" } },
        { "/System/Volumes/Data/Users/me/a.log", Holder { 11, "tail" } },
        { "/Users/me/shared", Holder { 13, "second" } },
        { "/", Holder { 10, "make" } },
        { "/Users/other", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapshot.holder(c.path), c.holder) << c.path;
    EXPECT_TRUE(snapshot.isComplete());
}

TEST(OpenFilesSnapshot, EmptyAndUnknown)
{
    EXPECT_EQ(OpenFilesSnapshot::empty().count(), 0u);
    EXPECT_FALSE(OpenFilesSnapshot::empty().holder("/"));
    EXPECT_TRUE(OpenFilesSnapshot::empty().isComplete());
    EXPECT_FALSE(OpenFilesSnapshot::unknown().isComplete());
    EXPECT_FALSE(OpenFilesSnapshot::unknown().holder("/a"));
}

// A /proc tree laid out as the kernel shows it: numeric folders with comm, an exe link and fd links.
class FakeProc : public ::testing::Test {
protected:
    void addProcess(
        int pid, const char* name, const std::string& executable, const std::vector<std::string>& targets)
    {
        const std::string base = proc / std::to_string(pid);
        test::makeFolder(base + "/fd");
        if (name)
            test::writeFile(base + "/comm", std::string(name) + "\n");
        if (!executable.empty())
            test::makeSymlink(executable, base + "/exe");
        int fd = 0;
        for (const std::string& target : targets)
            test::makeSymlink(target, base + "/fd/" + std::to_string(fd++));
    }

    test::TemporaryFolder proc;
};

TEST_F(FakeProc, ListsExecutablesAndFileDescriptorsOfOtherProcesses)
{
    addProcess(4242, nullptr, "/opt/tool/bin/tool", { "/home/me/notes.txt" });
    addProcess(7, "editor", "/usr/bin/editor (deleted)",
        { "/dev/pts/0", "socket:[12345]", "pipe:[6789]", "anon_inode:[eventfd]",
            "/home/me/draft.odt (deleted)", "/System/Volumes/Data/home/me/old.log" });
    addProcess(::getpid(), "self", "/usr/bin/self", { "/home/me/mine.txt" });
    addProcess(100, "later", "", { "/home/me/notes.txt" });
    test::makeFolder(proc / "self");
    test::makeFolder(proc / "sys");
    test::writeFile(proc / "uptime", "1.0 1.0\n");

    const OpenFilesSnapshot snapshot = OpenFileInspector(proc.path()).snapshot();
    EXPECT_TRUE(snapshot.isComplete());
    EXPECT_EQ(snapshot.holder("/usr/bin/editor"), (Holder { 7, "editor" }));
    EXPECT_EQ(snapshot.holder("/home/me/draft.odt"), (Holder { 7, "editor" }));
    EXPECT_EQ(snapshot.holder("/home/me/old.log"), (Holder { 7, "editor" }));
    EXPECT_EQ(snapshot.holder("/opt/tool"), (Holder { 4242, "pid 4242" }));
    // Processes are read in ascending pid order, so the highest pid holding a file is reported.
    EXPECT_EQ(snapshot.holder("/home/me/notes.txt"), (Holder { 4242, "pid 4242" }));
    EXPECT_FALSE(snapshot.holder("/home/me/mine.txt"));
    EXPECT_FALSE(snapshot.holder("/usr/bin/self"));
    EXPECT_EQ(snapshot.count(), 6u); // editor: exe, pts, draft, old.log; tool: exe, notes
}

TEST_F(FakeProc, UnreadableProcessListIsNotTakenAsNothingOpen)
{
    EXPECT_FALSE(OpenFileInspector(proc / "missing").snapshot().isComplete());
    // A folder without any process in it is no process list either.
    test::makeFolder(proc / "self");
    EXPECT_FALSE(OpenFileInspector(proc.path()).snapshot().isComplete());
}

TEST(OpenFileInspector, SeesAFileHeldOpenByAnotherProgram)
{
    test::TemporaryFolder folder;
    test::makeFolder(folder / "project/build");
    test::writeFile(folder / "project/build/out.log", "log");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string held = folder / "project/build/out.log";
    posix_spawn_file_actions_addopen(&actions, 3, held.c_str(), O_RDONLY, 0);
    pid_t child = 0;
    char program[] = "/bin/sleep";
    char seconds[] = "600";
    char* arguments[] = { program, seconds, nullptr };
    // posix_spawn returns once the program runs, so the file is open by then.
    ASSERT_EQ(::posix_spawn(&child, program, &actions, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const OpenFilesSnapshot snapshot = OpenFileInspector().snapshot();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    EXPECT_TRUE(snapshot.isComplete());
    EXPECT_EQ(snapshot.holder(folder / "project"), (Holder { child, "sleep" }));
    EXPECT_EQ(snapshot.holder(held), (Holder { child, "sleep" }));
    EXPECT_FALSE(snapshot.holder(folder / "project/other"));
}

} // namespace
} // namespace spacehound
