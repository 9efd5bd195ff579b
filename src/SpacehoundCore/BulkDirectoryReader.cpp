/*
 * Opens folders, lists them in batches with getdents64 and turns statx replies into entry records.
 * The listing loop in the header calls fill for a batch, steps through it with entryAt, and passes
 * each name to examine when the caller wants more than names. The reader's buffer is overwritten
 * by each fill, so a name from one batch must not be kept for the next. Failures travel as errno
 * values, either in a DirectoryReadError or in the entry's own errorCode.
 */
#include "SpacehoundCore/BulkDirectoryReader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Time.hpp"
#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound {
namespace {

constexpr std::size_t longPathThreshold = 1023;
constexpr int directoryOpenFlags = O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC;
constexpr unsigned statxMask = STATX_TYPE | STATX_MODE | STATX_UID | STATX_NLINK | STATX_INO | STATX_SIZE
    | STATX_BLOCKS | STATX_MTIME | STATX_ATIME | STATX_BTIME;
// AT_STATX_DONT_SYNC accepts attributes the kernel has cached, so a network file system need not
// ask its server for each entry; the values may be slightly out of date.
constexpr int statxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

EntryKind kindFromMode(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return EntryKind::file;
    case S_IFDIR:
        return EntryKind::directory;
    case S_IFLNK:
        return EntryKind::symlink;
    default:
        return EntryKind::other;
    }
}

// Used only when statx failed. DT_UNKNOWN, which some file systems report for their entries, falls
// to the default and becomes `other`.
EntryKind kindFromDirentType(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return EntryKind::file;
    case DT_DIR:
        return EntryKind::directory;
    case DT_LNK:
        return EntryKind::symlink;
    default:
        return EntryKind::other;
    }
}

std::int64_t nanosecondsOf(const statx_timestamp& time)
{
    return nanoseconds(time.tv_sec, time.tv_nsec);
}

// Each component is opened relative to the folder before it, so the kernel never receives the
// whole path and its length limit does not apply. The no-follow flag is passed for each step,
// whereas a short path opened in one call has it applied to the last component only.
Result<UniqueFd, DirectoryReadError> openComponentByComponent(const std::string& path)
{
    UniqueFd current(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current)
        return failure(DirectoryReadError { errno });
    for (const std::string& component : Paths::components(path)) {
        UniqueFd next = openUntouchedAt(current.get(), component.c_str(), directoryOpenFlags);
        if (!next)
            return failure(DirectoryReadError { errno });
        current = std::move(next);
    }
    return current;
}

} // namespace

std::optional<EntryKind> entryKindFromRaw(std::uint8_t raw)
{
    // Relies on `other` being the highest enumerator: 3 is accepted, 4 gives nullopt. A kind added
    // after it would be refused until this bound moves.
    if (raw > static_cast<std::uint8_t>(EntryKind::other))
        return std::nullopt;
    return static_cast<EntryKind>(raw);
}

// Fields guarded by stx_mask keep their defaults when the file system did not supply them, so an
// unknown owner stays absent instead of reading as uid 0. stx_blocks counts units of 512 bytes
// whatever the file system's block size: 8 blocks give 4,096 bytes.
EntryInfo entryInfoFromStatx(const struct statx& status)
{
    EntryInfo info;
    info.kind = kindFromMode(status.stx_mode);
    info.device = makedev(status.stx_dev_major, status.stx_dev_minor);
    info.inode = status.stx_ino;
    if (status.stx_mask & STATX_UID)
        info.owner = status.stx_uid;
    // A folder's own blocks (its list of entries) count as every Linux disk tool counts them; its length
    // is no data of the person's, and its link count only counts its subfolders.
    info.allocatedSize = status.stx_blocks * 512;
    if (info.kind != EntryKind::directory) {
        info.linkCount = status.stx_nlink;
        info.logicalSize = status.stx_size;
    }
    if (status.stx_mask & STATX_BTIME)
        info.createdNS = nanosecondsOf(status.stx_btime);
    if (status.stx_mask & STATX_MTIME)
        info.modifiedNS = nanosecondsOf(status.stx_mtime);
    if (status.stx_mask & STATX_ATIME)
        info.accessedNS = nanosecondsOf(status.stx_atime);
    if (status.stx_attributes & STATX_ATTR_COMPRESSED)
        info.bsdFlags |= BSDFlags::compressed;
    if (status.stx_attributes & STATX_ATTR_IMMUTABLE)
        info.bsdFlags |= BSDFlags::immutable;
    // stx_attributes_mask tells whether the mount-root bit is supported at all; without that, a
    // clear bit would prove nothing and the default stays.
    if (info.kind == EntryKind::directory && (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        info.isMountPoint = (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return info;
}

std::string DirectoryReadError::message() const
{
    return Error::systemDescription(code);
}

BulkDirectoryReader::BulkDirectoryReader(std::size_t capacity)
    : m_buffer(std::make_unique<std::byte[]>(capacity))
    , m_capacity(capacity)
{
}

Result<UniqueFd, DirectoryReadError> BulkDirectoryReader::openDirectory(const std::string& path)
{
    if (path.size() >= longPathThreshold)
        return openComponentByComponent(path);
    UniqueFd fd = openUntouched(path.c_str(), directoryOpenFlags);
    if (!fd)
        return failure(DirectoryReadError { errno });
    return fd;
}

Result<UniqueFd, DirectoryReadError> BulkDirectoryReader::openDirectory(
    int parentFd, const char* name, std::optional<std::uint32_t> owner)
{
    UniqueFd fd = openUntouchedAt(parentFd, name, directoryOpenFlags, owner);
    if (!fd)
        return failure(DirectoryReadError { errno });
    return fd;
}

// A buffer too small for the next entry makes getdents64 fail with EINVAL, which comes back as a
// negative result, not as the end of the folder.
long BulkDirectoryReader::fill(int directoryFd)
{
    const ssize_t filled
        = retryOnInterrupt([&] { return ::getdents64(directoryFd, m_buffer.get(), m_capacity); });
    if (filled < 0)
        return -errno;
    return static_cast<long>(filled);
}

BulkDirectoryReader::Listed BulkDirectoryReader::entryAt(std::size_t offset) const
{
    // struct dirent64 as getdents64 lays it out: d_ino, d_off, d_reclen, d_type, then the NUL-ended name.
    const std::byte* record = m_buffer.get() + offset;
    unsigned short recordLength = 0;
    std::memcpy(&recordLength, record + offsetof(dirent64, d_reclen), sizeof recordLength);
    const auto type = static_cast<unsigned char>(record[offsetof(dirent64, d_type)]);
    const char* name = reinterpret_cast<const char*>(record + offsetof(dirent64, d_name));
    // The record is padded after the name, so the length comes from the NUL, with the search
    // bounded by the record's end.
    return Listed { std::string_view(name, ::strnlen(name, recordLength - offsetof(dirent64, d_name))),
        recordLength, type };
}

bool BulkDirectoryReader::examine(int directoryFd, const char* name, unsigned char type, EntryInfo& info)
{
    struct statx status { };
    if (::statx(directoryFd, name, statxFlags, statxMask, &status) == 0) {
        info = entryInfoFromStatx(status);
        return true;
    }
    // Saved at once, before a later call can change errno.
    const int error = errno;
    // ENOENT means the entry was removed between listing and examining. Other errors still yield
    // an entry, so the caller learns that something is there.
    if (error == ENOENT)
        return false;
    // Clears whatever the caller's record held, so only the listed type and the error are
    // reported.
    info = EntryInfo {};
    info.kind = kindFromDirentType(type);
    info.errorCode = error;
    return true;
}

} // namespace spacehound
