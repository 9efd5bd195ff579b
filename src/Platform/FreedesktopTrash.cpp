#include "Platform/FreedesktopTrash.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include "Platform/MountTable.hpp"
#include "Platform/UserDirectories.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

constexpr std::size_t nameLimit = 255; // NAME_MAX of every Linux file system we write to
constexpr std::string_view infoSuffix = ".trashinfo";
constexpr int nameAttempts = 10'000;

// "What went wrong: the system's reason".
Error failed(std::string_view what, int error)
{
    return Error::fromErrno(error, {}, std::string(what));
}

// The name the item gets in the trash on the k-th try: its own, then "name.2", "name.3" … (as GNOME
// does), cut short so that the name plus ".trashinfo" stays a valid file name. Cuts never split a UTF-8
// sequence.
std::string trashName(const std::string& name, int attempt)
{
    const std::string suffix = attempt == 1 ? std::string() : "." + std::to_string(attempt);
    return std::string(Text::prefixWithin(name, nameLimit - infoSuffix.size() - suffix.size())) + suffix;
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

Result<UniqueFd> subfolder(int parentFd, const std::string& name, std::string_view what)
{
    if (::mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST)
        return failure(failed(what, errno));
    auto folder = FolderAccess::openSubfolderNoFollow(parentFd, name);
    if (!folder)
        return failure(failed(what, folder.error().systemErrno));
    return std::move(*folder);
}

// files/ and info/ of a trash folder, made when missing.
Result<TrashFolder> trashFolder(int folderFd, std::string path, std::string relativeTo, std::string_view what)
{
    auto files = subfolder(folderFd, "files", what);
    if (!files)
        return failure(files.error());
    auto info = subfolder(folderFd, "info", what);
    if (!info)
        return failure(info.error());
    return TrashFolder { std::move(path), std::move(relativeTo), std::move(*files), std::move(*info) };
}

constexpr std::string_view notePrefix = "move-";
// The first line of a note has this many bytes, its newline included, so that it can be rewritten in
// place by one write without touching the path after it.
constexpr std::size_t noteHeaderSize = 48;
constexpr std::string_view pendingMark = "pending";

std::string noteHeader(std::string_view text)
{
    std::string header(text);
    header.resize(noteHeaderSize - 1, ' ');
    return header + "\n";
}

// The note of one running move in the moves folder: a first line of fixed length, then the path of the
// .trashinfo the move makes. The note names the record before the record is made ("pending"), and once
// it is made, which file it is ("DEVICE INODE"). Held locked (flock) while the move runs and removed when
// it ends, however it ends; a process killed in between leaves it unlocked for recoverInterruptedMoves.
// Best effort: a note that cannot be written never stops the move.
class MoveNote {
public:
    explicit MoveNote(const std::string& folder)
        : m_folder(folder)
    {
    }
    ~MoveNote()
    {
        if (m_file)
            ::unlinkat(m_folderFd.get(), m_name.c_str(), 0);
    }
    MoveNote(const MoveNote&) = delete;
    MoveNote& operator=(const MoveNote&) = delete;

    // The move is about to make the record `infoPath`. Emptied first: a note cut short by a crash names
    // nothing rather than a mixture of two names.
    void expect(const std::string& infoPath)
    {
        if (m_folder.empty() || !open() || ::ftruncate(m_file.get(), 0) != 0)
            return;
        const std::string text = noteHeader(pendingMark) + infoPath;
        (void)!::pwrite(m_file.get(), text.data(), text.size(), 0);
    }

    // The move made that record, open as `infoFd`.
    void record(int infoFd)
    {
        struct stat status { };
        if (!m_file || ::fstat(infoFd, &status) != 0)
            return;
        const std::string header
            = noteHeader(std::to_string(status.st_dev) + " " + std::to_string(status.st_ino));
        (void)!::pwrite(m_file.get(), header.data(), header.size(), 0);
    }

private:
    bool open()
    {
        if (m_file)
            return true;
        if (!FolderAccess::makeFolders(m_folder, 0700))
            return false;
        m_folderFd = UniqueFd(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        std::random_device random;
        for (int attempt = 0; m_folderFd && attempt < 100 && !m_file; ++attempt) {
            m_name = std::string(notePrefix) + std::to_string(random()) + std::to_string(random());
            m_file = UniqueFd(::openat(
                m_folderFd.get(), m_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        }
        if (m_file && ::flock(m_file.get(), LOCK_EX) != 0) {
            ::unlinkat(m_folderFd.get(), m_name.c_str(), 0);
            m_file.reset();
        }
        return m_file.isValid();
    }

    std::string m_folder;
    UniqueFd m_folderFd;
    UniqueFd m_file;
    std::string m_name;
};

// What a note says: the record's path, and which file it is when the move got as far as making it.
struct NoteContents {
    std::string infoPath;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> record; // device, inode
};

std::optional<NoteContents> readNote(const std::string& text)
{
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos)
        return std::nullopt;
    NoteContents contents { text.substr(lineEnd + 1), std::nullopt };
    const std::string line = text.substr(0, lineEnd);
    if (line.starts_with(pendingMark))
        return contents;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    if (std::sscanf(line.c_str(), "%llu %llu", &device, &inode) != 2)
        return std::nullopt;
    contents.record = std::pair { device, inode };
    return contents;
}

// The record at `infoPath` (a ".../info/NAME.trashinfo" path) when its item never arrived in files/: its
// folder and name. Nothing when the item is there, or when that cannot be told.
std::optional<std::pair<UniqueFd, std::string>> recordOfItemThatNeverArrived(const std::string& infoPath)
{
    const std::string infoName = Paths::lastComponent(infoPath);
    if (!infoName.ends_with(infoSuffix))
        return std::nullopt;
    const std::string entryName = infoName.substr(0, infoName.size() - infoSuffix.size());
    const std::string trash = Paths::parent(Paths::parent(infoPath));
    struct stat status { };
    if (auto files = FolderAccess::openFolderNoFollow(trash + "/files")) {
        if (::fstatat(files->get(), entryName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            return std::nullopt;
    } else if (files.error().systemErrno != ENOENT) {
        return std::nullopt;
    }
    auto info = FolderAccess::openFolderNoFollow(Paths::parent(infoPath));
    if (!info)
        return std::nullopt;
    return std::pair { std::move(*info), infoName };
}

// Whether the regular file `name` in the folder `folderFd` is empty or does not read as a .trashinfo.
bool isBrokenRecord(int folderFd, const std::string& name)
{
    const UniqueFd file(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status { };
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::string text(static_cast<std::size_t>(std::min<off_t>(status.st_size, 65536)), '\0');
    const ssize_t count = ::pread(file.get(), text.data(), text.size(), 0);
    if (count < 0)
        return false;
    text.resize(static_cast<std::size_t>(count));
    return !FreedesktopTrash::isTrashInfo(text);
}

// Removes the record a note names when its item never arrived: the very file the move made, or, for a
// move that died before it could tell which file it made, a record that is empty or unreadable.
bool removeIfNeverArrived(const NoteContents& note)
{
    const auto found = recordOfItemThatNeverArrived(note.infoPath);
    if (!found)
        return false;
    const auto& [info, infoName] = *found;
    if (note.record) {
        const auto record = FolderAccess::identityAt(info.get(), infoName);
        if (!record || record->device != note.record->first || record->inode != note.record->second)
            return false;
    } else if (!isBrokenRecord(info.get(), infoName)) {
        return false;
    }
    return ::unlinkat(info.get(), infoName.c_str(), 0) == 0;
}

// Reads a note no live move holds and removes the record it names if need be; false when the note is in
// use or already gone.
bool settleNote(int folderFd, const std::string& name, std::size_t& removed)
{
    const UniqueFd note(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status { };
    if (!note || ::flock(note.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(note.get(), &status) != 0
        || status.st_nlink == 0)
        return false;
    std::string text(static_cast<std::size_t>(std::min<off_t>(status.st_size, 65536)), '\0');
    const ssize_t count = ::pread(note.get(), text.data(), text.size(), 0);
    text.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (const auto contents = readNote(text); contents && removeIfNeverArrived(*contents))
        ++removed;
    ::unlinkat(folderFd, name.c_str(), 0);
    return true;
}

// `path` as seen from `from`, a mount point or a file system's folder, relative to `to`; nothing when
// `path` does not lie below `from`.
std::optional<std::string> rebased(const std::string& path, const std::string& from, const std::string& to)
{
    if (!Paths::isSameOrDescendant(path, from))
        return std::nullopt;
    const std::string below = from == "/" ? path : path.substr(from.size());
    if (to == "/")
        return below.empty() ? "/" : below;
    return below == "/" ? to : to + below;
}

// A folder opened again through another mount.
struct ReachedFolder {
    std::string path;
    UniqueFd folder;
};

// The folder open as `folderFd` at `folderPath`, reached through the mount that holds `otherPath`, when that
// mount shows the same file system and the folder in it; nothing otherwise.
std::optional<ReachedFolder> reachThroughMountOf(
    const std::string& otherPath, int folderFd, const std::string& folderPath)
{
    const auto table = Platform::MountTable::read();
    if (!table)
        return std::nullopt;
    const Platform::MountEntry* here = table->mountHolding(folderPath);
    const Platform::MountEntry* there = table->mountHolding(otherPath);
    if (!here || !there || here == there || here->device != there->device)
        return std::nullopt;
    const auto inFileSystem = rebased(folderPath, here->mountPoint, here->root);
    const auto path = inFileSystem ? rebased(*inFileSystem, there->root, there->mountPoint) : std::nullopt;
    if (!path)
        return std::nullopt;
    auto folder = FolderAccess::openFolderNoFollow(*path);
    if (!folder)
        return std::nullopt;
    const auto reached = FolderAccess::identityAt(folder->get(), "");
    const auto original = FolderAccess::identityAt(folderFd, "");
    if (!reached || !original || !reached->isSameFile(*original))
        return std::nullopt;
    return ReachedFolder { *path, std::move(*folder) };
}

// Writes `text` to `fd` and flushes it to the disk: 0, or the errno of the failure.
int writeDurably(int fd, const std::string& text)
{
    if (const int error = writeAll(fd, text); error != 0)
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// One item on its way into a trash.
struct Move {
    int parentFd = -1;
    std::string name;
    FolderAccess::FileIdentity identity;
    std::string originalPath; // absolute, as the move reports it
    std::string recordedPath; // Path= of its .trashinfo: relative to the top folder in a volume's trash
    Date deletionDate;
};

// Reserves a free name by creating its .trashinfo exclusively, then renames the item onto that name
// without replacing anything; a name taken in files/ (an entry left without its record) moves on to the
// next one.
Result<TrashedLocation> moveInto(const TrashFolder& trash, const Move& move, MoveNote& note,
    const FreedesktopTrash::BeforeArrival& beforeArrival)
{
    const int trashInfoFd = trash.info.get();
    const std::string info = FreedesktopTrash::trashInfo(move.recordedPath, move.deletionDate);
    const std::uint64_t fileSystem = FolderAccess::fileSystemID(trash.files.get());
    for (int attempt = 1; attempt <= nameAttempts; ++attempt) {
        const std::string candidate = trashName(move.name, attempt);
        const std::string infoName = candidate + std::string(infoSuffix);
        note.expect(trash.path + "/info/" + infoName);
        UniqueFd infoFile(retryOnInterrupt([&] {
            return ::openat(
                trashInfoFd, infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }));
        if (!infoFile) {
            if (errno == EEXIST)
                continue;
            return failure(failed("The Trash can't record it", errno));
        }
        note.record(infoFile.get());
        if (const int written = writeDurably(infoFile.get(), info); written != 0) {
            ::unlinkat(trashInfoFd, infoName.c_str(), 0);
            return failure(failed("The Trash can't record it", written));
        }
        infoFile.reset();
        const TrashedLocation planned { trash.path + "/files/" + candidate, move.identity, move.originalPath,
            fileSystem };
        if (beforeArrival) {
            if (Result<void> told = beforeArrival(planned); !told) {
                ::unlinkat(trashInfoFd, infoName.c_str(), 0);
                return failure(told.error());
            }
        }
        const int error
            = FolderAccess::renameNoReplace(move.parentFd, move.name, trash.files.get(), candidate);
        if (error == 0) {
            // Taken again now: moving may have changed the stamp that tells this item apart.
            const auto arrived = FolderAccess::identityAt(trash.files.get(), candidate);
            return TrashedLocation { planned.trashPath, arrived.value_or(move.identity), move.originalPath,
                fileSystem };
        }
        ::unlinkat(trashInfoFd, infoName.c_str(), 0);
        if (error != EEXIST)
            return failure(Error::fromErrno(error, {}));
    }
    return failure(failed("The Trash has no free name for it", EEXIST));
}

} // namespace

FreedesktopTrash::FreedesktopTrash(std::string homeTrash, uid_t uid, std::string movesFolder)
    : m_homeTrash(std::move(homeTrash))
    , m_uid(uid)
    , m_movesFolder(std::move(movesFolder))
{
}

FreedesktopTrash FreedesktopTrash::forCurrentUser()
{
    return FreedesktopTrash(
        homeTrashPath(), ::getuid(), movesFolder(UserDirectories::spacehoundDataFolder()));
}

std::string FreedesktopTrash::movesFolder(const std::string& dataFolder)
{
    return Paths::appending("trash-moves", dataFolder);
}

std::size_t FreedesktopTrash::recoverInterruptedMoves(const std::string& movesFolder)
{
    const UniqueFd folder(::open(movesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder)
        return 0;
    std::vector<std::string> notes;
    (void)BulkDirectoryReader().forEachName(folder.get(), [&](std::string_view name, unsigned char type) {
        if (type == DT_REG && name.starts_with(notePrefix))
            notes.emplace_back(name);
    });
    std::size_t removed = 0;
    for (const std::string& name : notes)
        settleNote(folder.get(), name, removed);
    return removed;
}

std::string FreedesktopTrash::homeTrashPath()
{
    return Paths::appending("Trash", UserDirectories::dataHome());
}

Result<TrashedLocation> FreedesktopTrash::moveToTrash(int parentFd, const std::string& parentPath,
    const std::string& name, Date deletionDate, const BeforeArrival& beforeArrival) const
{
    const auto identity = FolderAccess::identityAt(parentFd, name);
    if (!identity)
        return failure(Error::fromErrno(identity.error().systemErrno, {}));
    const std::string originalPath = Paths::appending(name, parentPath);
    Move move { parentFd, name, *identity, originalPath, originalPath, deletionDate };

    MoveNote note(m_movesFolder);
    if (sharesHomeTrashVolume(identity->device)) {
        auto home = openHomeTrash();
        if (!home)
            return failure(home.error());
        auto moved = moveInto(*home, move, note, beforeArrival);
        // The same file system seen through another mount (a bind mount) cannot be renamed across: the
        // item's folder is reached through the home trash's mount instead, and recorded by that path.
        if (!moved && moved.error().systemErrno == EXDEV) {
            if (auto reached = reachThroughMountOf(home->path, parentFd, parentPath)) {
                Move again = move;
                again.parentFd = reached->folder.get();
                again.originalPath = again.recordedPath = Paths::appending(name, reached->path);
                moved = moveInto(*home, again, note, beforeArrival);
            }
        }
        // Where that mount does not show it, the mount's own trash can take it.
        if (moved || moved.error().systemErrno != EXDEV)
            return moved;
    }
    const std::string topdir = topFolder(parentPath, identity->device);
    auto volume = openVolumeTrash(topdir);
    if (!volume)
        return failure(volume.error());
    move.recordedPath = infoPath(originalPath, volume->relativeTo);
    return moveInto(*volume, move, note, beforeArrival);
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

Result<TrashFolder> FreedesktopTrash::openHomeTrash() const
{
    constexpr std::string_view what = "The Trash folder can't be made";
    if (auto made = FolderAccess::makeFolders(m_homeTrash, 0700); !made)
        return failure(failed(what, made.error().systemErrno));
    const std::string path = Paths::realPath(m_homeTrash).value_or(m_homeTrash);
    auto folder = FolderAccess::openFolderNoFollow(path);
    if (!folder)
        return failure(failed(what, folder.error().systemErrno));
    return trashFolder(folder->get(), path, {}, what);
}

Result<UniqueFd> FreedesktopTrash::ownFolder(int parentFd, const std::string& name) const
{
    constexpr std::string_view what = "Its volume has no usable Trash";
    auto folder = subfolder(parentFd, name, what);
    if (!folder)
        return failure(folder.error());
    // A trash folder that another user made would let them read what we put there.
    struct stat status { };
    if (::fstat(folder->get(), &status) != 0)
        return failure(failed(what, errno));
    if (status.st_uid != m_uid)
        return failure(failed(what, EPERM));
    return std::move(*folder);
}

Result<TrashFolder> FreedesktopTrash::openVolumeTrash(const std::string& topdir) const
{
    constexpr std::string_view what = "Its volume has no usable Trash";
    auto top = FolderAccess::openFolderNoFollow(topdir);
    if (!top)
        return failure(failed(what, top.error().systemErrno));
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

namespace {

// The value of the first "KEY=" line of a .trashinfo, if any.
std::optional<std::string_view> trashInfoValue(std::string_view text, std::string_view key)
{
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

// Path= decoding: each %XX becomes its byte; nothing for a broken escape.
std::optional<std::string> percentDecoded(std::string_view encoded)
{
    std::string bytes;
    for (std::size_t index = 0; index < encoded.size(); ++index) {
        if (encoded[index] != '%') {
            bytes += encoded[index];
            continue;
        }
        unsigned value = 0;
        const char* digits = encoded.data() + index + 1;
        if (index + 2 >= encoded.size() || std::from_chars(digits, digits + 2, value, 16).ptr != digits + 2)
            return std::nullopt;
        bytes += static_cast<char>(value);
        index += 2;
    }
    return bytes;
}

// The folder a trash's relative Path= entries start from: the top folder of a volume's trash
// ($topdir/.Trash-$uid or $topdir/.Trash/$uid); nothing for the home trash, whose entries are absolute.
std::optional<std::string> relativeBase(const std::string& trashFolder)
{
    const std::string above = Paths::parent(trashFolder);
    if (Paths::lastComponent(trashFolder).starts_with(".Trash-"))
        return above;
    if (Paths::lastComponent(above) == ".Trash")
        return Paths::parent(above);
    return std::nullopt;
}

} // namespace

bool FreedesktopTrash::recordsEntry(
    const std::string& trashPath, const std::string& originalPath, Date deletionDate)
{
    const std::string filesFolder = Paths::parent(trashPath);
    if (Paths::lastComponent(filesFolder) != "files")
        return false;
    const std::string trashFolder = Paths::parent(filesFolder);
    auto info = FolderAccess::openFolderNoFollow(Paths::appending("info", trashFolder));
    if (!info)
        return false;
    const std::string infoName = Paths::lastComponent(trashPath) + std::string(infoSuffix);
    const UniqueFd file(
        ::openat(info->get(), infoName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status { };
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::string text(static_cast<std::size_t>(std::min<off_t>(status.st_size, 65536)), '\0');
    const ssize_t count = retryOnInterrupt([&] { return ::pread(file.get(), text.data(), text.size(), 0); });
    text.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (!isTrashInfo(text) || trashInfoValue(text, "DeletionDate") != localTimeText(deletionDate))
        return false;
    auto recorded = percentDecoded(trashInfoValue(text, "Path").value_or(""));
    if (!recorded || recorded->empty())
        return false;
    if (!recorded->starts_with('/')) {
        const auto base = relativeBase(trashFolder);
        if (!base)
            return false;
        recorded = Paths::appending(*recorded, *base);
    }
    return *recorded == originalPath;
}

std::string FreedesktopTrash::trashInfo(const std::string& path, Date deletionDate)
{
    return "[Trash Info]\nPath=" + percentEncoded(path) + "\nDeletionDate=" + localTimeText(deletionDate)
        + "\n";
}

bool FreedesktopTrash::isTrashInfo(std::string_view text)
{
    bool first = true;
    bool hasPath = false;
    bool hasDate = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (first && line != "[Trash Info]")
            return false;
        first = false;
        hasPath = hasPath || (line.starts_with("Path=") && line.size() > 5);
        hasDate = hasDate || line.starts_with("DeletionDate=");
    }
    return hasPath && hasDate;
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
