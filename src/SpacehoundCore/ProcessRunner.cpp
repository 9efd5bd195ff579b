#include "SpacehoundCore/ProcessRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "SpacehoundCore/Text.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

extern char** environ;

namespace spacehound::ProcessRunner {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto terminationGrace = 2s;
// How long output may keep coming once the tool has ended (a descendant may still hold the pipe).
constexpr auto readerGrace = 5s;

Clock::duration durationOf(double seconds)
{
    // NaN and negative mean "no time"; a century is as good as forever.
    const double bounded = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 3.2e9);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bounded));
}

bool hasNulByte(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

// glibc 2.36 declares pidfd_open without C linkage, so C++ cannot link to it; the system call is the same.
int openPidFd(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

struct Pipe {
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

// Both ends close on exec, so no other run's child inherits them; the child gets its end through dup2,
// which clears the flag on the copy. That makes a process-wide launch lock unnecessary.
Result<Pipe> makePipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return failure(Error::fromErrno(errno, {}, "Cannot make a pipe for the tool's output"));
    Pipe pipe { UniqueFd(ends[0]), UniqueFd(ends[1]) };
    // Only our end is non-blocking: the flag lives on the open file, and the tool's end is another one.
    ::fcntl(pipe.readEnd.get(), F_SETFL, O_NONBLOCK);
    return pipe;
}

// posix_spawn's file actions and attributes, released on every path.
class SpawnSetup {
public:
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawnattr_init(&m_attributes);
    }
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&m_actions);
        ::posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Standard input from /dev/null, output to the given descriptor, error there too when merged and to
    // /dev/null otherwise. A process group of its own lets a time-out reach the tool's children too;
    // signals start unblocked and at their defaults, whatever this process did with them.
    bool configure(int outputFd, bool mergeStandardError)
    {
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        return ::posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0
            && ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, STDOUT_FILENO) == 0
            && (mergeStandardError
                    ? ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, STDERR_FILENO) == 0
                    : ::posix_spawn_file_actions_addopen(&m_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0)
                        == 0)
            && ::posix_spawnattr_setflags(
                   &m_attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF)
            == 0
            && ::posix_spawnattr_setpgroup(&m_attributes, 0) == 0
            && ::posix_spawnattr_setsigmask(&m_attributes, &none) == 0
            && ::posix_spawnattr_setsigdefault(&m_attributes, &all) == 0;
    }

    Result<pid_t> spawn(const std::string& tool, const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 2);
        argv.push_back(const_cast<char*>(tool.c_str()));
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (const int error
            = ::posix_spawn(&pid, tool.c_str(), &m_actions, &m_attributes, argv.data(), environ))
            return failure(Error::fromErrno(error, tool, "Cannot start the tool"));
        return pid;
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// One started tool: drains its output pipe, watches for its end through a pidfd, enforces the time-out and
// the output limit, and reaps it.
class ChildRun {
public:
    ChildRun(pid_t pid, UniqueFd pidFd, UniqueFd output)
        : m_pid(pid)
        , m_pidFd(std::move(pidFd))
        , m_output(std::move(output))
    {
    }

    Output finish(Clock::duration timeout)
    {
        pumpUntil(Clock::now() + timeout, [this] { return m_exited || m_overflowed; });
        if (!m_exited) {
            m_result.timedOut = !m_overflowed;
            endGroup();
        }
        pumpUntil(Clock::now() + readerGrace, [this] { return !m_output.isValid(); });
        if (m_output.isValid())
            m_result.outputIncomplete = true;
        const int status = reap();
        m_result.status = m_result.timedOut ? -1 : status;
        return std::move(m_result);
    }

private:
    void endGroup()
    {
        ::kill(-m_pid, SIGTERM);
        pumpUntil(Clock::now() + terminationGrace, [this] { return m_exited; });
        if (!m_exited)
            ::kill(-m_pid, SIGKILL);
    }

    // The group is signalled only before the reap: until then the tool's pid (a zombie at worst) stays
    // ours, so the group id cannot name anyone else's processes.
    int reap()
    {
        int status = 0;
        if (retryOnInterrupt([&] { return ::waitpid(m_pid, &status, 0); }) != m_pid)
            return -1;
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            return 128 + WTERMSIG(status);
        return -1;
    }

    // Reads what the tool writes and notes its end until `done` holds or `until` passes.
    template <class Done> void pumpUntil(Clock::time_point until, Done done)
    {
        while (!done()) {
            std::array<pollfd, 2> watched {};
            std::size_t count = 0;
            if (!m_exited)
                watched[count++] = { m_pidFd.get(), POLLIN, 0 };
            if (m_output)
                watched[count++] = { m_output.get(), POLLIN, 0 };
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            if (count == 0 || left.count() <= 0)
                return;
            const int ready
                = ::poll(watched.data(), count, static_cast<int>(std::min<long long>(left.count(), 60000)));
            if (ready < 0 && errno != EINTR)
                return;
            if (ready > 0)
                collect(watched, count);
        }
    }

    void collect(const std::array<pollfd, 2>& watched, std::size_t count)
    {
        for (std::size_t index = 0; index < count; ++index) {
            if (watched[index].revents == 0)
                continue;
            if (watched[index].fd == m_pidFd.get())
                m_exited = true;
            else if (m_output && watched[index].fd == m_output.get())
                readOutput();
        }
    }

    void readOutput()
    {
        std::array<char, 65536> buffer;
        const ssize_t got = ::read(m_output.get(), buffer.data(), buffer.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0) {
            m_output.reset();
            return;
        }
        std::string& kept = m_result.stdout;
        const std::size_t room = outputLimit - std::min(outputLimit, kept.size());
        const std::size_t taken = std::min(room, static_cast<std::size_t>(got));
        kept.append(buffer.data(), taken);
        if (taken < static_cast<std::size_t>(got)) {
            m_overflowed = true;
            m_result.outputIncomplete = true;
        }
    }

    pid_t m_pid;
    UniqueFd m_pidFd;
    UniqueFd m_output;
    Output m_result;
    bool m_exited = false;
    bool m_overflowed = false;
};

} // namespace

std::string Output::text() const
{
    return Text::displayString(stdout);
}

Result<Output> run(const std::string& tool, const std::vector<std::string>& arguments, const Options& options)
{
    if (tool.empty() || tool.front() != '/' || hasNulByte(tool))
        return failure(Error::fromErrno(EINVAL, tool, "A tool is started by its absolute path"));
    if (std::any_of(arguments.begin(), arguments.end(), hasNulByte))
        return failure(Error::fromErrno(EINVAL, tool, "An argument holds a NUL byte"));
    auto output = makePipe();
    if (!output)
        return failure(output.error());
    SpawnSetup setup;
    if (!setup.configure(output->writeEnd.get(), options.mergeStandardError))
        return failure(Error::fromErrno(ENOMEM, tool, "Cannot prepare the tool's start"));
    const auto pid = setup.spawn(tool, arguments);
    if (!pid)
        return failure(pid.error());
    // Our copy of the write end must go, or the pipe never reaches end of file.
    output->writeEnd.reset();
    UniqueFd pidFd(openPidFd(*pid));
    if (!pidFd) {
        const int error = errno;
        // Without a way to see it end, the tool cannot be supervised; stop it rather than leave it running.
        ::kill(-*pid, SIGKILL);
        int status = 0;
        retryOnInterrupt([&] { return ::waitpid(*pid, &status, 0); });
        return failure(Error::fromErrno(error, tool, "Cannot watch the tool"));
    }
    ChildRun child(*pid, std::move(pidFd), std::move(output->readEnd));
    return child.finish(durationOf(options.timeout));
}

} // namespace spacehound::ProcessRunner
