#include "support/ChildProcess.hpp"

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spacehound::test {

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
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool canDropPrivileges()
{
    return ::geteuid() == 0;
}

} // namespace spacehound::test
