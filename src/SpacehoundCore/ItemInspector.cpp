#include "SpacehoundCore/ItemInspector.hpp"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "Platform/UniqueFd.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::ItemInspector {
namespace {

std::optional<struct stat> linkStatus(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::uint64_t nonNegative(long long value)
{
    return value < 0 ? 0 : static_cast<std::uint64_t>(value);
}

// The totals of everything below one folder, walked with an explicit stack.
class FolderMeasurement {
public:
    FolderMeasurement(ItemStats& result, dev_t rootDevice)
        : m_result(result)
        , m_rootDevice(rootDevice)
    {
    }

    void run(const std::string& root, const std::function<bool()>& isCancelled)
    {
        std::vector<std::string> stack { root };
        while (!stack.empty()) {
            std::string folder = std::move(stack.back());
            stack.pop_back();
            if (isCancelled && isCancelled())
                return;
            // A folder that cannot be read, or fails part way, keeps what was counted of it.
            (void)m_reader.forEachEntry(folder,
                [&](std::string_view name, const EntryInfo& entry) { add(folder, name, entry, stack); });
        }
    }

private:
    void add(const std::string& folder, std::string_view name, const EntryInfo& entry,
        std::vector<std::string>& stack)
    {
        m_result.newestModifiedNS = std::max(m_result.newestModifiedNS, entry.modifiedNS);
        if (entry.kind == EntryKind::directory) {
            ++m_result.directoryCount;
            if (entry.device == m_rootDevice && !entry.isMountPoint)
                stack.push_back(Paths::appending(name, folder));
            return;
        }
        ++m_result.fileCount;
        if (entry.kind == EntryKind::file && entry.linkCount >= 2 && !m_seenInodes.insert(entry.inode).second)
            return;
        m_result.allocatedSize += entry.allocatedSize;
        m_result.logicalSize += entry.logicalSize;
    }

    ItemStats& m_result;
    dev_t m_rootDevice;
    BulkDirectoryReader m_reader;
    std::unordered_set<std::uint64_t> m_seenInodes;
};

} // namespace

std::optional<ItemStats> stats(const std::string& path, const std::function<bool()>& isCancelled)
{
    const auto status = linkStatus(path);
    if (!status)
        return std::nullopt;
    ItemStats result;
    result.modifiedNS = nanoseconds(status->st_mtim);
    result.newestModifiedNS = result.modifiedNS;
    result.addedNS = addedDate(path);
    if (!S_ISDIR(status->st_mode)) {
        result.allocatedSize = nonNegative(status->st_blocks) * 512;
        result.logicalSize = nonNegative(status->st_size);
        result.fileCount = 1;
        return result;
    }
    result.isDirectory = true;
    FolderMeasurement(result, status->st_dev).run(path, isCancelled);
    return result;
}

std::optional<std::int64_t> addedDate(const std::string&)
{
    return std::nullopt;
}

std::optional<std::uint64_t> privateSize(const std::string& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status { };
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;

    constexpr unsigned batch = 256;
    std::vector<std::byte> storage(sizeof(fiemap) + batch * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(storage.data());
    std::uint64_t privateBytes = 0;
    std::uint64_t start = 0;
    for (;;) {
        std::fill(storage.begin(), storage.end(), std::byte { 0 });
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_extent_count = batch;
        if (::ioctl(fd.get(), FS_IOC_FIEMAP, map) != 0)
            return std::nullopt;
        if (map->fm_mapped_extents == 0)
            return privateBytes;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            if (!(extent.fe_flags & FIEMAP_EXTENT_SHARED))
                privateBytes += extent.fe_length;
            if (extent.fe_flags & FIEMAP_EXTENT_LAST)
                return privateBytes;
            start = extent.fe_logical + extent.fe_length;
        }
    }
}

std::optional<std::uint32_t> bsdFlags(const std::string& path)
{
    struct statx status { };
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &status) != 0)
        return std::nullopt;
    return entryInfoFromStatx(status).bsdFlags;
}

bool exists(const std::string& path)
{
    return linkStatus(path).has_value();
}

bool isDirectory(const std::string& path)
{
    const auto status = linkStatus(path);
    return status && S_ISDIR(status->st_mode);
}

} // namespace spacehound::ItemInspector
