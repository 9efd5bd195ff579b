#pragma once

#include <functional>
#include <string>
#include <vector>

namespace spacehound::test {

// The uid and gid that permission tests drop to (nobody/nogroup).
inline constexpr unsigned unprivilegedId = 65534;

// Runs `body` in a forked child and returns its exit status (the body's return value), or -1 when the
// child died otherwise. With `asUnprivileged` the child first drops every id to `unprivilegedId`, so that
// permission bits apply even when the tests run as root. The body must not touch GoogleTest state: it
// reports by its return value.
int runInChild(const std::function<int()>& body, bool asUnprivileged);

// Runs body(0) … body(count - 1) in `count` forked children that start together (each waits until all
// are forked) and returns their exit statuses in that order (-1 for a child that died otherwise), so
// that their work overlaps as it would in separate programs.
std::vector<int> runInChildrenAtOnce(int count, const std::function<int(int index)>& body);

// The exit status runInPrivateMountNamespace gives when the namespace cannot be made here.
inline constexpr int noMountNamespace = 77;

// Runs `body` in a forked child that has a mount namespace of its own (through a user namespace when not
// root), with every mount private, so that it may bind-mount and mount without touching the machine.
// Returns the body's status, `noMountNamespace` when the namespace cannot be made, -1 when the child died.
int runInPrivateMountNamespace(const std::function<int()>& body);

// A child process that creates `path` (it must not exist) holding `contents` and keeps an exclusive flock
// on it, as a writer of this program does while it works, until it is killed with SIGKILL by kill() or
// when the object goes away. The constructor returns once the lock is held; isHolding() says whether it
// came that far.
class LockHolder {
public:
    LockHolder(const std::string& path, const std::string& contents);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    [[nodiscard]] bool isHolding() const { return m_holding; }
    // Kills the holder with SIGKILL and reaps it, so the lock is free when it returns.
    void kill();

private:
    int m_pid = -1;
    bool m_holding = false;
};

// True when the process is root and can drop privileges, which permission tests need.
[[nodiscard]] bool canDropPrivileges();

} // namespace spacehound::test
