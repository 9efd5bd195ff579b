#include "support/ChildProcess.hpp"

#include <cerrno>
#include <grp.h>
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
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (asUnprivileged) {
            if (::setgroups(0, nullptr) != 0
                || ::setresgid(unprivilegedId, unprivilegedId, unprivilegedId) != 0
                || ::setresuid(unprivilegedId, unprivilegedId, unprivilegedId) != 0)
                ::_exit(125);
        }
        ::_exit(body());
    }
    return waitForChild(child);
}

std::vector<int> runInChildrenAtOnce(int count, const std::function<int(int index)>& body)
{
    // Every child blocks reading the pipe until the parent closes its end after the last fork.
    int start[2];
    if (::pipe(start) != 0)
        return std::vector<int>(static_cast<std::size_t>(count), -1);
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            char byte = 0;
            while (::read(start[0], &byte, 1) < 0 && errno == EINTR) { }
            ::_exit(body(index));
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    std::vector<int> statuses;
    for (const pid_t child : children)
        statuses.push_back(child < 0 ? -1 : waitForChild(child));
    return statuses;
}

bool canDropPrivileges()
{
    return ::geteuid() == 0;
}

} // namespace spacehound::test
