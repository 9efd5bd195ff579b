/*
 * Takes an exclusive lock by making the folders, opening or creating the lock file and waiting in
 * flock, with each failure reported under one message.
 */
#include "Platform/FileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include "Platform/FolderAccess.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

Result<FileLock> FileLock::exclusive(const std::string& lockPath)
{
    constexpr const char* what = "Cannot lock the file";
    if (auto made = FolderAccess::makeFolders(Paths::parent(lockPath), 0777); !made)
        return failure(Error::fromErrno(made.error().systemErrno, made.error().path, what));
    UniqueFd file(retryOnInterrupt(
        [&] { return ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666); }));
    if (!file)
        return failure(Error::fromErrno(errno, lockPath, what));
    if (retryOnInterrupt([&] { return ::flock(file.get(), LOCK_EX); }) != 0)
        return failure(Error::fromErrno(errno, lockPath, what));
    // flock ties the lock to the open file, so handing over the descriptor keeps it held until
    // that descriptor closes.
    return FileLock(std::move(file));
}

} // namespace spacehound
