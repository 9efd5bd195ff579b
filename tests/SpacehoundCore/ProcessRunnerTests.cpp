#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "SpacehoundCore/ProcessRunner.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using namespace std::chrono_literals;

// Fake tools: small shell scripts written into a temporary folder and run by their full path.
class ProcessRunnerTest : public testing::Test {
protected:
    std::string tool(const std::string& name, const std::string& script)
    {
        const std::string path = m_folder / name;
        test::writeFile(path, "#!/bin/sh\n" + script);
        EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
        return path;
    }

    // The process id a fake tool wrote with `echo $$ > pid`.
    pid_t recordedPid() { return static_cast<pid_t>(std::stol(test::readFile(m_folder / "pid"))); }
    std::string pidFile() { return m_folder / "pid"; }

    test::TemporaryFolder m_folder;
};

// True once `pid` has ended (a zombie waiting for its new parent counts), waiting at most `bound`.
bool endsWithin(pid_t pid, std::chrono::milliseconds bound)
{
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0)
        return errno == ESRCH;
    pollfd watched { pidFd, POLLIN, 0 };
    const bool ended = ::poll(&watched, 1, static_cast<int>(bound.count())) == 1;
    ::close(pidFd);
    return ended;
}

bool hasNoChildLeft()
{
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(ProcessRunnerTest, ReturnsStatusAndOutputs)
{
    const auto talker = tool("talker", "echo out; echo err >&2; echo more; exit ${1:-0}\n");
    struct Case {
        std::vector<std::string> arguments;
        bool merge;
        int status;
        std::string stdout;
    };
    const std::vector<Case> cases {
        { {}, false, 0, "out\nmore\n" },
        { { "3" }, false, 3, "out\nmore\n" },
        { {}, true, 0, "out\nerr\nmore\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.merge ? "merged" : "separate");
        const auto output
            = ProcessRunner::run(talker, c.arguments, { .timeout = 30, .mergeStandardError = c.merge });
        ASSERT_TRUE(output);
        EXPECT_EQ(output->status, c.status);
        EXPECT_EQ(output->stdout, c.stdout);
        EXPECT_FALSE(output->timedOut);
        EXPECT_FALSE(output->outputIncomplete);
        EXPECT_EQ(output->succeeded(), c.status == 0);
    }
}

TEST_F(ProcessRunnerTest, PassesArgumentsVerbatimWithoutAShell)
{
    const std::vector<std::string> arguments { "a b", "$(touch " + m_folder.path() + "/ran)", "*", "",
        "x\xff" };
    const auto output = ProcessRunner::run(
        "/usr/bin/printf", { "[%s]", arguments[0], arguments[1], arguments[2], arguments[3], arguments[4] });
    ASSERT_TRUE(output);
    EXPECT_EQ(output->stdout, "[a b][" + arguments[1] + "][*][][x\xff]");
    EXPECT_EQ(output->text(), "[a b][" + arguments[1] + "][*][][x\xEF\xBF\xBD]");
    struct stat status { };
    EXPECT_NE(::lstat((m_folder / "ran").c_str(), &status), 0);
}

TEST_F(ProcessRunnerTest, ToolThatCannotStartGivesNothing)
{
    const std::string notExecutable = m_folder / "plain";
    test::writeFile(notExecutable, "#!/bin/sh\necho hi\n");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        { m_folder / "missing", ENOENT },
        { notExecutable, EACCES },
        { "sh", EINVAL },
        { "", EINVAL },
        { m_folder.path(), EACCES },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto output = ProcessRunner::run(c.path, { "-c", "echo hi" });
        ASSERT_FALSE(output);
        EXPECT_EQ(output.error().systemErrno, c.error);
    }
    const auto withNul = ProcessRunner::run("/bin/echo", { std::string("a\0b", 3) });
    ASSERT_FALSE(withNul);
    EXPECT_EQ(withNul.error().systemErrno, EINVAL);
    EXPECT_TRUE(hasNoChildLeft());
}

TEST_F(ProcessRunnerTest, TimeOutEndsTheToolAndReapsIt)
{
    const auto started = std::chrono::steady_clock::now();
    const auto output = ProcessRunner::run("/bin/sleep", { "60" }, { .timeout = 1 });
    ASSERT_TRUE(output);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
    EXPECT_TRUE(output->timedOut);
    EXPECT_EQ(output->status, -1);
    EXPECT_FALSE(output->succeeded());
    EXPECT_TRUE(hasNoChildLeft());
}

// A tool that ignores SIGTERM, and the child it waits for, are killed after the grace period.
TEST_F(ProcessRunnerTest, ToolIgnoringTerminationIsKilled)
{
    const auto stubborn = tool(
        "stubborn", "trap '' TERM\necho started\n/bin/sleep 60 &\necho $! > " + pidFile() + "\nwait\n");
    const auto started = std::chrono::steady_clock::now();
    const auto output = ProcessRunner::run(stubborn, {}, { .timeout = 1 });
    ASSERT_TRUE(output);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
    EXPECT_TRUE(output->timedOut);
    EXPECT_EQ(output->stdout, "started\n");
    // Killed, so it ends long before its 60 s are up.
    EXPECT_TRUE(endsWithin(recordedPid(), 20s));
    EXPECT_TRUE(hasNoChildLeft());
}

TEST_F(ProcessRunnerTest, OutputBeyondTheLimitIsCutAndReported)
{
    const auto output
        = ProcessRunner::run("/usr/bin/head", { "-c", "104857600", "/dev/zero" }, { .timeout = 120 });
    ASSERT_TRUE(output);
    EXPECT_EQ(output->stdout.size(), ProcessRunner::outputLimit);
    EXPECT_TRUE(output->outputIncomplete);
    EXPECT_FALSE(output->timedOut);
    EXPECT_FALSE(output->succeeded());
    EXPECT_TRUE(hasNoChildLeft());
}

// Standard error that nobody asked for goes nowhere, so however much of it a tool writes, its answer stays
// whole.
TEST_F(ProcessRunnerTest, UnmergedStandardErrorDoesNotCountAgainstTheLimit)
{
    const auto chatty = tool("chatty", "/usr/bin/head -c 104857600 /dev/zero >&2\necho answer\n");
    const auto output = ProcessRunner::run(chatty, {}, { .timeout = 120 });
    ASSERT_TRUE(output);
    EXPECT_EQ(output->stdout, "answer\n");
    EXPECT_FALSE(output->outputIncomplete);
    EXPECT_TRUE(output->succeeded());
}

// The tool ends at once, but a child it left behind keeps the pipe open: the run gives up after the
// reader's grace period and says the output may be incomplete.
TEST_F(ProcessRunnerTest, PipeHeldByADescendantIsReportedIncomplete)
{
    const auto leaver
        = tool("leaver", "echo $$ > " + pidFile() + "\necho partial\n/bin/sleep 60 &\nexit 0\n");
    const auto output = ProcessRunner::run(leaver, {}, { .timeout = 30 });
    ASSERT_TRUE(output);
    EXPECT_EQ(output->status, 0);
    EXPECT_FALSE(output->timedOut);
    EXPECT_EQ(output->stdout, "partial\n");
    EXPECT_TRUE(output->outputIncomplete);
    EXPECT_FALSE(output->succeeded());
    ::kill(-recordedPid(), SIGKILL);
}

// Runs started together each get their own output, and a long-running child of one run holds no other
// run's pipe (which would leave that run waiting and incomplete).
TEST_F(ProcessRunnerTest, ConcurrentRunsKeepTheirOwnPipes)
{
    std::vector<std::future<Result<ProcessRunner::Output>>> sleepers;
    for (int index = 0; index < 3; ++index)
        sleepers.push_back(std::async(
            std::launch::async, [] { return ProcessRunner::run("/bin/sleep", { "60" }, { .timeout = 7 }); }));
    std::vector<std::future<Result<ProcessRunner::Output>>> talkers;
    for (int index = 0; index < 24; ++index)
        talkers.push_back(std::async(std::launch::async, [index] {
            return ProcessRunner::run("/bin/echo", { std::to_string(index) }, { .timeout = 30 });
        }));
    for (int index = 0; index < 24; ++index) {
        const auto output = talkers[static_cast<std::size_t>(index)].get();
        ASSERT_TRUE(output);
        EXPECT_EQ(output->stdout, std::to_string(index) + "\n");
        EXPECT_FALSE(output->outputIncomplete);
    }
    for (auto& sleeper : sleepers)
        EXPECT_TRUE(sleeper.get()->timedOut);
}

} // namespace
} // namespace spacehound
