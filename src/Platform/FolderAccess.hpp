#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

// Acting on files relative to an opened folder, so that a folder on the way that is swapped for a
// symbolic link after it was checked is never followed. The descriptors are O_PATH: they name a folder
// without reading it and serve as the `dirfd` of the *at calls.
namespace spacehound::FolderAccess {

// What tells one file from another while it stays on its volume: a rename keeps the device and inode
// numbers. A file system hands a freed inode number to the next new file, so `stampNS`, the birth time,
// tells a later file with the same numbers apart; it is 0 where the file system keeps no birth time (the
// status-change time would not do: a chmod changes it).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t stampNS = 0;
    mode_t mode = 0;

    [[nodiscard]] bool isDirectory() const;
    [[nodiscard]] bool isSymlink() const;
    // Same device and inode: the same file as long as both are in use.
    [[nodiscard]] bool isSameFile(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// Opens an absolute folder path one component at a time from "/", never following a symbolic link. A
// link anywhere on the way fails with ELOOP, a file on the way with ENOTDIR, "." or ".." with EINVAL.
// The path may exceed PATH_MAX.
[[nodiscard]] Result<UniqueFd> openFolderNoFollow(const std::string& path);

// Opens the folder `name` inside `folderFd` without following a link (ELOOP when it is one).
[[nodiscard]] Result<UniqueFd> openSubfolderNoFollow(int folderFd, const std::string& name);

// statx of an entry without following a link, or of the folder itself when `name` is empty.
[[nodiscard]] Result<FileIdentity> identityAt(int folderFd, const std::string& name);

// The identity of the file system that holds the open file or folder, as fstatfs gives it (f_fsid); 0 when
// it cannot be read or the file system gives none. Unlike the device number it survives a remount and a
// reboot where it matters: ext4 derives it from its superblock's UUID and btrfs from its UUID and the
// subvolume (whose inode numbers are its own), where a btrfs mount gets a new anonymous device number each
// time and a disk plugged in again may come back as another /dev/sdX. (XFS and the FAT family derive it
// from the device number, so there it changes with the device.) Found without udev or root, unlike the
// UUIDs under /dev/disk/by-uuid or FS_IOC_GETFSUUID (Linux 6.5, one UUID for every btrfs subvolume).
[[nodiscard]] std::uint64_t fileSystemID(int fd);

// Moves an entry without ever replacing what is at the destination: EEXIST when something is there,
// EXDEV across volumes; 0 on success, else the errno.
[[nodiscard]] int renameNoReplace(
    int fromFolderFd, const std::string& fromName, int toFolderFd, const std::string& toName);

// Opens an absolute folder path as openFolderNoFollow does, making each missing folder on the way with
// `mode` (less the umask) inside the one opened before it, so a link on the way (ELOOP) is never followed,
// not even to make a folder.
[[nodiscard]] Result<UniqueFd> openOrMakeFolderNoFollow(const std::string& path, mode_t mode);

// mkdir -p: makes every missing folder of a path (a relative one from the working folder) with `mode`
// (less the umask). An existing folder is fine; a file in the way fails with ENOTDIR.
[[nodiscard]] Result<void> makeFolders(const std::string& path, mode_t mode);

// The absolute path rebuilt from its non-empty components ("/a//b/" becomes "/a/b", "" becomes "/").
[[nodiscard]] std::string normalized(const std::string& path);

} // namespace spacehound::FolderAccess
