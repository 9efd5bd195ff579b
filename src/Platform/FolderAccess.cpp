/*
 * Opens, identifies, creates and renames files and folders, mostly relative to descriptors of
 * folders already open. Both ways of opening an absolute path share walkFolders, which goes down
 * from "/" through openSubfolderNoFollow, so the refusal of links is decided in one place.
 * makeFolders and normalized work on plain path strings instead, and makeFolders does follow
 * links. Failures carry an errno value, which callers compare to choose their next step.
 */
#include "Platform/FolderAccess.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound::FolderAccess {
namespace {

constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// With O_PATH | O_NOFOLLOW a link at the end of the path gives ENOTDIR, not ELOOP; tell the two apart.
int openFailure(int folderFd, const std::string& name)
{
    // Saved first, because the fstatat below may overwrite errno.
    const int error = errno;
    struct stat status { };
    if (error == ENOTDIR && ::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(status.st_mode))
        return ELOOP;
    return error;
}

} // namespace

bool FileIdentity::isDirectory() const
{
    return S_ISDIR(mode);
}

bool FileIdentity::isSymlink() const
{
    return S_ISLNK(mode);
}

Result<UniqueFd> openSubfolderNoFollow(int folderFd, const std::string& name)
{
    // O_NOFOLLOW guards just the last component of a path, so a name with a slash could pass
    // through a link before it. ".." would climb out of the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return failure(Error::fromErrno(EINVAL, name));
    UniqueFd next(retryOnInterrupt([&] { return ::openat(folderFd, name.c_str(), folderFlags); }));
    if (!next)
        return failure(Error::fromErrno(openFailure(folderFd, name), name));
    return next;
}

namespace {

// Opens each component of an absolute path inside the folder opened before it, never following a link;
// with a `mode`, a missing component is made first.
Result<UniqueFd> walkFolders(const std::string& path, std::optional<mode_t> mode)
{
    if (!path.starts_with('/'))
        return failure(Error::fromErrno(EINVAL, path));
    UniqueFd folder(retryOnInterrupt([] { return ::open("/", folderFlags); }));
    if (!folder)
        return failure(Error::fromErrno(errno, "/"));
    for (const std::string& component : Paths::components(path)) {
        auto next = openSubfolderNoFollow(folder.get(), component);
        if (!next && next.error().systemErrno == ENOENT && mode) {
            // EEXIST means that something appeared since the failed open. The second open then
            // decides whether it is a real folder or a link or file to refuse.
            if (::mkdirat(folder.get(), component.c_str(), *mode) != 0 && errno != EEXIST)
                return failure(Error::fromErrno(errno, path));
            next = openSubfolderNoFollow(folder.get(), component);
        }
        if (!next)
            return failure(Error::fromErrno(next.error().systemErrno, path));
        folder = std::move(*next);
    }
    return folder;
}

} // namespace

Result<UniqueFd> openFolderNoFollow(const std::string& path)
{
    return walkFolders(path, std::nullopt);
}

Result<UniqueFd> openOrMakeFolderNoFollow(const std::string& path, mode_t mode)
{
    return walkFolders(path, mode);
}

Result<FileIdentity> identityAt(int folderFd, const std::string& name)
{
    struct statx status { };
    // With an empty name, AT_EMPTY_PATH makes statx describe folderFd itself.
    const int flags = (name.empty() ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW) | AT_NO_AUTOMOUNT;
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_BTIME;
    if (::statx(folderFd, name.c_str(), flags, mask, &status) != 0)
        return failure(Error::fromErrno(errno, name));
    // The kernel clears this bit in the returned mask when it has no birth time, so the field is
    // read only when the bit is set.
    const std::int64_t born = (status.stx_mask & STATX_BTIME)
        ? nanoseconds(status.stx_btime.tv_sec, status.stx_btime.tv_nsec)
        : 0;
    return FileIdentity { makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, born,
        static_cast<mode_t>(status.stx_mode) };
}

std::uint64_t fileSystemID(int fd)
{
    struct statfs status { };
    if (retryOnInterrupt([&] { return ::fstatfs(fd, &status); }) != 0)
        return 0;
    int halves[2] = {};
    static_assert(sizeof halves == sizeof status.f_fsid);
    std::memcpy(halves, &status.f_fsid, sizeof halves);
    // Going through uint32_t first stops a negative half from spreading its sign: halves of -1 and
    // 1 give 0x1FFFFFFFF, whereas a sign-extended -1 would set all the upper bits.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(halves[0]))
        | static_cast<std::uint64_t>(static_cast<std::uint32_t>(halves[1])) << 32;
}

int renameNoReplace(int fromFolderFd, const std::string& fromName, int toFolderFd, const std::string& toName)
{
    if (::renameat2(fromFolderFd, fromName.c_str(), toFolderFd, toName.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system without RENAME_NOREPLACE: look first. Only trash tools write into a trash folder and
    // only the user into their own folders, so the window between the look and the rename stays narrow.
    struct stat status { };
    // Not following links makes a dangling link count as taken too; a plain stat would report it
    // missing and the rename would replace it.
    if (::fstatat(toFolderFd, toName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (::renameat(fromFolderFd, fromName.c_str(), toFolderFd, toName.c_str()) == 0)
        return 0;
    return errno;
}

Result<void> makeFolders(const std::string& path, mode_t mode)
{
    std::string partial;
    for (const std::string& component : Paths::components(path)) {
        // "/a/b" grows as "/a", then "/a/b"; "a/b" as "a", then "a/b", staying relative to the
        // working folder.
        if (!partial.empty() || path.starts_with('/'))
            partial += '/';
        partial += component;
        // EEXIST does not say what is there. A file midway makes the next mkdir fail with ENOTDIR,
        // and one at the end is caught by the check after the loop.
        if (::mkdir(partial.c_str(), mode) == 0 || errno == EEXIST)
            continue;
        return failure(Error::fromErrno(errno, partial));
    }
    struct stat status { };
    if (::stat(path.empty() ? "." : path.c_str(), &status) != 0)
        return failure(Error::fromErrno(errno, path));
    if (!S_ISDIR(status.st_mode))
        return failure(Error::fromErrno(ENOTDIR, path));
    return {};
}

std::string normalized(const std::string& path)
{
    std::string result;
    for (const std::string& component : Paths::components(path)) {
        result += '/';
        result += component;
    }
    // A path without components, such as "" or "//", leaves nothing to join and becomes the root.
    return result.empty() ? "/" : result;
}

} // namespace spacehound::FolderAccess
