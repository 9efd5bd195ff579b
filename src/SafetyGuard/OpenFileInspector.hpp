#pragma once

#include <string>

#include "SafetyGuard/OpenFilesSnapshot.hpp"

namespace spacehound {

// Takes snapshots of the files other processes hold open, from /proc: each process's executable (a
// running program's own file counts as open) and the files behind its descriptors. Processes this user
// may not inspect add nothing; when the process list itself cannot be read, the snapshot says it is
// incomplete. Blocking: run it on a worker thread.
class OpenFileInspector {
public:
    // `procRoot` is "/proc" except in tests.
    explicit OpenFileInspector(std::string procRoot = "/proc");

    [[nodiscard]] OpenFilesSnapshot snapshot() const;

private:
    std::string m_procRoot;
};

} // namespace spacehound
