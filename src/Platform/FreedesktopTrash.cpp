#include "Platform/FreedesktopTrash.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "Platform/UserDirectories.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

constexpr std::size_t nameLimit = 255; // NAME_MAX of every Linux file system we write to
constexpr std::string_view infoSuffix = ".trashinfo";
constexpr int nameAttempts = 10'000;

// The system's sentence for an errno value.
std::string reasonText(int error)
{
    return Error::fromErrno(error, {}).message();
}

std::string sentence(std::string_view what, int error)
{
    return std::string(what) + ": " + reasonText(error);
}

// The name the item gets in the trash on the k-th try: its own, then "name.2", "name.3" … (as GNOME
// does), cut short so that the name plus ".trashinfo" stays a valid file name. Cuts never split a UTF-8
// sequence.
std::string trashName(const std::string& name, int attempt)
{
    const std::string suffix = attempt == 1 ? std::string() : "." + std::to_string(attempt);
    const std::size_t room = nameLimit - infoSuffix.size() - suffix.size();
    std::size_t length = std::min(name.size(), room);
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return name.substr(0, length) + suffix;
}

std::string localTimeText(Date date)
{
    const auto seconds = static_cast<std::time_t>(date.secondsSince1970);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count
            = retryOnInterrupt([&] { return ::write(fd, text.data() + written, text.size() - written); });
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

std::optional<struct statx> linkStatus(const std::string& path)
{
    struct statx status { };
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &status) != 0)
        return std::nullopt;
    return status;
}

std::uint64_t deviceOf(const struct statx& status)
{
    return makedev(status.stx_dev_major, status.stx_dev_minor);
}

// The top folder of the volume that holds `folder` (a path without links): the nearest mount root at or
// above it, or, where the kernel does not mark mount roots, the highest folder still on `device`.
std::string topFolder(const std::string& folder, std::uint64_t device)
{
    std::string current = folder;
    for (;;) {
        const auto status = linkStatus(current);
        if (!status)
            return current;
        if ((status->stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
            && (status->stx_attributes & STATX_ATTR_MOUNT_ROOT))
            return current;
        if (current == "/")
            return current;
        const std::string parent = Paths::parent(current);
        const auto parentStatus = linkStatus(parent);
        if (!parentStatus || deviceOf(*parentStatus) != device)
            return current;
        current = parent;
    }
}

// The moved item's Path=: absolute for the home trash, relative to the volume's top folder otherwise.
std::string infoPath(const std::string& originalPath, const std::string& relativeTo)
{
    if (relativeTo.empty())
        return originalPath;
    if (relativeTo == "/")
        return originalPath.substr(1);
    return originalPath.substr(relativeTo.size() + 1);
}

struct MoveFailure {
    int error = 0;
    std::string message;
};

Result<UniqueFd, std::string> subfolder(int parentFd, const std::string& name, std::string_view what)
{
    if (::mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST)
        return failure(sentence(what, errno));
    auto folder = FolderAccess::openSubfolderNoFollow(parentFd, name);
    if (!folder)
        return failure(sentence(what, folder.error().systemErrno));
    return std::move(*folder);
}

// files/ and info/ of a trash folder, made when missing.
Result<TrashFolder, std::string> trashFolder(
    int folderFd, std::string path, std::string relativeTo, std::string_view what)
{
    auto files = subfolder(folderFd, "files", what);
    if (!files)
        return failure(files.error());
    auto info = subfolder(folderFd, "info", what);
    if (!info)
        return failure(info.error());
    return TrashFolder { std::move(path), std::move(relativeTo), std::move(*files), std::move(*info) };
}

// Reserves a free name by creating its .trashinfo exclusively, then renames the item onto that name
// without replacing anything; a name taken in files/ (an entry left without its record) moves on to the
// next one.
Result<TrashedLocation, MoveFailure> moveInto(const TrashFolder& trash, const std::string& pathText,
    int parentFd, const std::string& name, const FolderAccess::FileIdentity& identity, Date deletionDate)
{
    const int trashInfoFd = trash.info.get();
    const std::string info = FreedesktopTrash::trashInfo(pathText, deletionDate);
    for (int attempt = 1; attempt <= nameAttempts; ++attempt) {
        const std::string candidate = trashName(name, attempt);
        const std::string infoName = candidate + std::string(infoSuffix);
        UniqueFd infoFile(retryOnInterrupt([&] {
            return ::openat(
                trashInfoFd, infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }));
        if (!infoFile) {
            if (errno == EEXIST)
                continue;
            return failure(MoveFailure { errno, sentence("The Trash can't record it", errno) });
        }
        if (!writeAll(infoFile.get(), info) || ::fsync(infoFile.get()) != 0) {
            const int error = errno;
            ::unlinkat(trashInfoFd, infoName.c_str(), 0);
            return failure(MoveFailure { error, sentence("The Trash can't record it", error) });
        }
        infoFile.reset();
        const int error = FolderAccess::renameNoReplace(parentFd, name, trash.files.get(), candidate);
        if (error == 0) {
            // Taken again now: moving may have changed the stamp that tells this item apart.
            const auto arrived = FolderAccess::identityAt(trash.files.get(), candidate);
            return TrashedLocation { trash.path + "/files/" + candidate, arrived.value_or(identity) };
        }
        ::unlinkat(trashInfoFd, infoName.c_str(), 0);
        if (error != EEXIST)
            return failure(MoveFailure { error, reasonText(error) });
    }
    return failure(MoveFailure { EEXIST, "The Trash has no free name for it" });
}

} // namespace

FreedesktopTrash::FreedesktopTrash(std::string homeTrash, uid_t uid)
    : m_homeTrash(std::move(homeTrash))
    , m_uid(uid)
{
}

FreedesktopTrash FreedesktopTrash::forCurrentUser()
{
    return FreedesktopTrash(homeTrashPath(), ::getuid());
}

std::string FreedesktopTrash::homeTrashPath()
{
    return Paths::appending("Trash", UserDirectories::dataHome());
}

Result<TrashedLocation, std::string> FreedesktopTrash::moveToTrash(
    int parentFd, const std::string& parentPath, const std::string& name, Date deletionDate) const
{
    const auto identity = FolderAccess::identityAt(parentFd, name);
    if (!identity)
        return failure(reasonText(identity.error().systemErrno));
    const std::string originalPath = Paths::appending(name, parentPath);

    if (sharesHomeTrashVolume(identity->device)) {
        auto home = openHomeTrash();
        if (!home)
            return failure(home.error());
        auto moved = moveInto(*home, originalPath, parentFd, name, *identity, deletionDate);
        // The same device seen through another mount (a bind mount) cannot be renamed across; that
        // mount's own trash can take it.
        if (moved || moved.error().error != EXDEV)
            return moved ? Result<TrashedLocation, std::string>(*moved) : failure(moved.error().message);
    }
    const std::string topdir = topFolder(parentPath, identity->device);
    auto volume = openVolumeTrash(topdir);
    if (!volume)
        return failure(volume.error());
    auto moved = moveInto(
        *volume, infoPath(originalPath, volume->relativeTo), parentFd, name, *identity, deletionDate);
    if (!moved)
        return failure(moved.error().message);
    return *moved;
}

bool FreedesktopTrash::sharesHomeTrashVolume(std::uint64_t device) const
{
    // The home trash may not exist yet: its nearest existing folder tells its volume.
    std::string path = m_homeTrash;
    for (;;) {
        struct stat status { };
        if (::stat(path.c_str(), &status) == 0)
            return static_cast<std::uint64_t>(status.st_dev) == device;
        if (path == "/" || path.empty())
            return false;
        path = Paths::parent(path);
    }
}

Result<TrashFolder, std::string> FreedesktopTrash::openHomeTrash() const
{
    constexpr std::string_view what = "The Trash folder can't be made";
    if (auto made = FolderAccess::makeFolders(m_homeTrash, 0700); !made)
        return failure(sentence(what, made.error().systemErrno));
    const std::string path = Paths::realPath(m_homeTrash).value_or(m_homeTrash);
    auto folder = FolderAccess::openFolderNoFollow(path);
    if (!folder)
        return failure(sentence(what, folder.error().systemErrno));
    return trashFolder(folder->get(), path, {}, what);
}

Result<UniqueFd, std::string> FreedesktopTrash::ownFolder(int parentFd, const std::string& name) const
{
    constexpr std::string_view what = "Its volume has no usable Trash";
    auto folder = subfolder(parentFd, name, what);
    if (!folder)
        return failure(folder.error());
    // A trash folder that another user made would let them read what we put there.
    struct stat status { };
    if (::fstat(folder->get(), &status) != 0)
        return failure(sentence(what, errno));
    if (status.st_uid != m_uid)
        return failure(sentence(what, EPERM));
    return std::move(*folder);
}

Result<TrashFolder, std::string> FreedesktopTrash::openVolumeTrash(const std::string& topdir) const
{
    constexpr std::string_view what = "Its volume has no usable Trash";
    auto top = FolderAccess::openFolderNoFollow(topdir);
    if (!top)
        return failure(sentence(what, top.error().systemErrno));
    const std::string uid = std::to_string(m_uid);
    const std::string base = topdir == "/" ? std::string() : topdir;

    // $topdir/.Trash is shared by every user only when it is a real folder with the sticky bit.
    struct stat shared { };
    if (::fstatat(top->get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX)) {
        if (auto dotTrash = FolderAccess::openSubfolderNoFollow(top->get(), ".Trash")) {
            if (auto user = ownFolder(dotTrash->get(), uid)) {
                if (auto folder = trashFolder(user->get(), base + "/.Trash/" + uid, topdir, what))
                    return folder;
            }
        }
    }
    auto user = ownFolder(top->get(), ".Trash-" + uid);
    if (!user)
        return failure(user.error());
    return trashFolder(user->get(), base + "/.Trash-" + uid, topdir, what);
}

void FreedesktopTrash::forgetEntry(const std::string& trashPath)
{
    const std::string filesFolder = Paths::parent(trashPath);
    if (Paths::lastComponent(filesFolder) != "files")
        return;
    auto info = FolderAccess::openFolderNoFollow(Paths::appending("info", Paths::parent(filesFolder)));
    if (!info)
        return;
    const std::string infoName = Paths::lastComponent(trashPath) + std::string(infoSuffix);
    ::unlinkat(info->get(), infoName.c_str(), 0);
}

std::string FreedesktopTrash::trashInfo(const std::string& path, Date deletionDate)
{
    return "[Trash Info]\nPath=" + percentEncoded(path) + "\nDeletionDate=" + localTimeText(deletionDate)
        + "\n";
}

std::string FreedesktopTrash::percentEncoded(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~'
            || byte == '/';
        if (plain) {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += digits[byte >> 4];
        encoded += digits[byte & 0xF];
    }
    return encoded;
}

} // namespace spacehound
