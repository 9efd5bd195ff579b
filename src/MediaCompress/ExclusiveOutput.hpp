#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound {

// A new file that the compressor writes a copy into. It is created exclusively (never replacing anything,
// not even a dangling link) and removed again when the object goes away before `keep` succeeded, so a
// failed or cancelled copy leaves nothing behind that could pass for a finished one. Removal checks that
// the name still refers to the file created here. Owned by one thread.
class ExclusiveOutput {
public:
    [[nodiscard]] static Result<ExclusiveOutput> create(std::string path);

    ExclusiveOutput(ExclusiveOutput&& other) noexcept;
    ExclusiveOutput& operator=(ExclusiveOutput&&) = delete;
    ExclusiveOutput(const ExclusiveOutput&) = delete;
    ExclusiveOutput& operator=(const ExclusiveOutput&) = delete;
    ~ExclusiveOutput();

    [[nodiscard]] int fd() const { return m_fd.get(); }
    [[nodiscard]] const std::string& path() const { return m_path; }

    // Writes all the bytes at the current offset.
    [[nodiscard]] Result<void> writeAll(const void* bytes, std::size_t count);

    // Flushes the file to disk and closes it; from then on it stays.
    [[nodiscard]] Result<void> keep();

private:
    ExclusiveOutput(UniqueFd fd, std::string path, dev_t device, ino_t inode);
    void removeIfOurs();

    UniqueFd m_fd;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_kept = false;
};

// The file opened for reading, or an invalid descriptor when it cannot be opened or is not a regular file.
// Opening does not wait: a pipe or a device posing as a movie is refused instead of blocking the caller.
// Reading it leaves its access time as it was (openUntouched).
[[nodiscard]] UniqueFd openRegularFile(const std::string& path);

} // namespace spacehound
