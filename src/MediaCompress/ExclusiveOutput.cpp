/*
 * Creates a file under a name that must still be free and remembers its device and inode, which
 * later tell whether the name still leads to that file. Bytes go out through the descriptor until
 * `keep` syncs, closes and marks the file as kept; destruction before that removes it. A separate
 * function opens existing regular files for reading.
 */
#include "MediaCompress/ExclusiveOutput.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound {

Result<ExclusiveOutput> ExclusiveOutput::create(std::string path)
{
    UniqueFd fd(retryOnInterrupt(
        [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); }));
    if (!fd)
        return failure(Error::fromErrno(errno, path, "Cannot create the copy"));
    struct stat status { };
    if (::fstat(fd.get(), &status) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(path.c_str());
        return failure(Error::fromErrno(error, path, "Cannot create the copy"));
    }
    return ExclusiveOutput(std::move(fd), std::move(path), status.st_dev, status.st_ino);
}

ExclusiveOutput::ExclusiveOutput(UniqueFd fd, std::string path, dev_t device, ino_t inode)
    : m_fd(std::move(fd))
    , m_path(std::move(path))
    , m_device(device)
    , m_inode(inode)
{
}

// The moved-from object is marked as kept, so its destructor leaves the file to the new owner.
ExclusiveOutput::ExclusiveOutput(ExclusiveOutput&& other) noexcept
    : m_fd(std::move(other.m_fd))
    , m_path(std::move(other.m_path))
    , m_device(other.m_device)
    , m_inode(other.m_inode)
    , m_kept(std::exchange(other.m_kept, true))
{
}

ExclusiveOutput::~ExclusiveOutput()
{
    if (!m_kept)
        removeIfOurs();
}

Result<void> ExclusiveOutput::writeAll(const void* bytes, std::size_t count)
{
    if (const int error
        = spacehound::writeAll(m_fd.get(), std::string_view(static_cast<const char*>(bytes), count)))
        return failure(Error::fromErrno(error, m_path, "Cannot write the copy"));
    return {};
}

Result<void> ExclusiveOutput::keep()
{
    if (retryOnInterrupt([&] { return ::fsync(m_fd.get()); }) != 0)
        return failure(Error::fromErrno(errno, m_path, "Cannot write the copy"));
    // Releasing first means the destructor cannot close the same number again. EINTR passes
    // because Linux has freed the descriptor by then; after another error m_kept stays false and
    // the file is removed.
    if (::close(m_fd.release()) != 0 && errno != EINTR)
        return failure(Error::fromErrno(errno, m_path, "Cannot write the copy"));
    m_kept = true;
    return {};
}

UniqueFd openRegularFile(const std::string& path)
{
    // O_NONBLOCK lets the open of a pipe without a writer return at once, and fstat then judges
    // the opened file itself, not whatever the path names by now.
    UniqueFd fd = openUntouched(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status { };
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return UniqueFd();
    // Reads of a regular file never wait anyway; clearing the flag keeps the descriptor ordinary.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return UniqueFd();
    return fd;
}

void ExclusiveOutput::removeIfOurs()
{
    m_fd.reset();
    struct stat status { };
    // lstat does not follow links, so a symbolic link put in this place fails the comparison and
    // survives.
    if (::lstat(m_path.c_str(), &status) == 0 && status.st_dev == m_device && status.st_ino == m_inode)
        ::unlink(m_path.c_str());
}

} // namespace spacehound
