#pragma once

#include <string>

#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound {

// An exclusive advisory lock (flock) on a lock file, held for the life of the object, so that processes
// that change one file take turns. Two objects of one process exclude each other too. The lock file and
// its folders are made when missing; the file is never removed, since a process that still waits on the
// removed file would then hold a lock that no longer excludes anyone.
class FileLock {
public:
    // Waits until the lock is free.
    [[nodiscard]] static Result<FileLock> exclusive(const std::string& lockPath);

private:
    explicit FileLock(UniqueFd file)
        : m_file(std::move(file))
    {
    }

    UniqueFd m_file;
};

} // namespace spacehound
