#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spacehound {

// One file a process holds: its executable or the target of one of its descriptors.
struct ProcessFile {
    std::int32_t pid = 0;
    std::string processName; // /proc/PID/comm, or "pid " + PID when it cannot be read
    std::string path;

    friend bool operator==(const ProcessFile&, const ProcessFile&) = default;
};

struct ProcessFileList {
    std::vector<ProcessFile> files;
    // False when the process list itself could not be read: then no answer about any file can be given.
    bool isComplete = false;
};

// Reads which files the processes hold open from a /proc tree: for every process but `ownPid`, in
// ascending pid order, its executable (/proc/PID/exe) and then the targets of /proc/PID/fd/* that are
// absolute paths (sockets, pipes and anonymous inodes are left out; a " (deleted)" mark is dropped). A
// process whose files cannot be read (another user's, or one that exited) adds what could be read.
// `procRoot` is "/proc" except in tests.
[[nodiscard]] ProcessFileList readProcessFiles(const std::string& procRoot, std::int32_t ownPid);

} // namespace spacehound
