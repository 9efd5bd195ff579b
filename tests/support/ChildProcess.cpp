/*
 * Runs test code in forked processes and turns each one's end into an integer status through
 * waitForChild. Bodies run in the child and leave by _exit, so the copied test runner neither
 * continues nor runs its exit handlers there. Pipes serve as signals between the processes:
 * closing one starts a group of children together, and a byte through another tells that a lock is
 * held.
 */
#include "support/ChildProcess.hpp"

#include "SpacehoundCore/BlockingIO.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spacehound::test {

namespace {

int waitForChild(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int runInChild(const std::function<int()>& body, bool asUnprivileged)
{
    // fork copies only the calling thread, so a lock held by a pool thread at that moment would
    // stay locked in the child.
    BlockingIO::waitUntilIdle();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (asUnprivileged) {
            // The order matters: once the user id is dropped, the process may no longer change its
            // groups. Setting real, effective and saved ids together leaves no way back to root.
            if (::setgroups(0, nullptr) != 0
                || ::setresgid(unprivilegedId, unprivilegedId, unprivilegedId) != 0
                || ::setresuid(unprivilegedId, unprivilegedId, unprivilegedId) != 0)
                ::_exit(125);
        }
        ::_exit(body());
    }
    return waitForChild(child);
}

namespace {

bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Root may make a mount namespace at once; anyone else first becomes root of a user namespace.
bool enterPrivateMountNamespace()
{
    if (::geteuid() != 0) {
        // Both ids are read before unshare, because in the new user namespace they show as the
        // overflow id until the maps are written.
        const std::string uid = std::to_string(::geteuid());
        const std::string gid = std::to_string(::getegid());
        // The kernel accepts an unprivileged gid_map only after setgroups is denied. With uid 1000
        // the uid map reads "0 1000 1": one id, 0 inside, stands for 1000 outside.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // A new namespace copies the propagation type of its mounts, so shared ones would pass later
    // mounts back to the machine without this.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

int runInPrivateMountNamespace(const std::function<int()>& body)
{
    return runInChild([&] { return enterPrivateMountNamespace() ? body() : noMountNamespace; }, false);
}

std::vector<int> runInChildrenAtOnce(int count, const std::function<int(int index)>& body)
{
    // Every child blocks reading the pipe until the parent closes its end after the last fork.
    int start[2];
    if (::pipe(start) != 0)
        return std::vector<int>(static_cast<std::size_t>(count), -1);
    std::vector<pid_t> children;
    BlockingIO::waitUntilIdle();
    for (int index = 0; index < count; ++index) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            char byte = 0;
            // No byte is ever sent: read returns 0 at end of file, which comes once the parent and
            // every child have closed their write ends.
            while (::read(start[0], &byte, 1) < 0 && errno == EINTR) { }
            ::_exit(body(index));
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    std::vector<int> statuses;
    // Waiting in fork order keeps statuses[i] for body(i), whichever child ends first.
    for (const pid_t child : children)
        statuses.push_back(child < 0 ? -1 : waitForChild(child));
    return statuses;
}

LockHolder::LockHolder(const std::string& path, const std::string& contents)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0
            || ::write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())
            || ::write(ready[1], "r", 1) != 1)
            ::_exit(1);
        // The flock lasts as long as the open descriptor, so the child sleeps without closing it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // The byte is sent after locking and writing. A child that fails earlier closes the pipe by
    // exiting, so read gives 0 and the holder counts as not holding.
    m_holding = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
}

LockHolder::~LockHolder()
{
    kill();
}

void LockHolder::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    waitForChild(m_pid);
    // Makes a second call, such as the destructor's after an explicit kill(), do nothing.
    m_pid = -1;
    m_holding = false;
}

bool canDropPrivileges()
{
    return ::geteuid() == 0;
}

} // namespace spacehound::test
