#include "SpacehoundCore/ItemInspector.hpp"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unordered_set>
#include <vector>

#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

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

// A folder met on the walk: opened from its parent's descriptor when its turn comes, never by path, so
// a folder costs the same however deep it lies, and one moved meanwhile is still measured whole.
struct WalkedFolder {
    std::shared_ptr<WalkedFolder> parent;
    std::string name;
    UniqueFd fd; // open while it is being listed and while subfolders of it wait to be opened
    std::size_t waitingSubfolders = 0;
};

// The totals of everything below one folder, walked depth first with an explicit stack.
class FolderMeasurement {
public:
    FolderMeasurement(ItemStats& result, dev_t rootDevice)
        : m_result(result)
        , m_rootDevice(rootDevice)
    {
    }
    ~FolderMeasurement()
    {
        for (std::shared_ptr<WalkedFolder>& folder : m_waiting)
            release(std::move(folder));
    }
    FolderMeasurement(const FolderMeasurement&) = delete;
    FolderMeasurement& operator=(const FolderMeasurement&) = delete;

    // The errno of the first folder that could not be opened or listed, 0 when none.
    [[nodiscard]] int firstError() const { return m_firstError; }

    // `rootBlocks`: the root folder's own allocated bytes.
    void run(const std::string& root, std::uint64_t rootBlocks, const std::function<bool()>& isCancelled)
    {
        if (isCancelled && isCancelled())
            return;
        addFolderBlocks(rootBlocks);
        auto opened = BulkDirectoryReader::openDirectory(root);
        if (!opened) {
            noteError(opened.error().code);
            return;
        }
        auto top = std::make_shared<WalkedFolder>();
        top->fd = std::move(*opened);
        list(top);
        while (!m_waiting.empty()) {
            std::shared_ptr<WalkedFolder> folder = std::move(m_waiting.back());
            m_waiting.pop_back();
            if (isCancelled && isCancelled())
                return;
            folder->fd = openFromNearestOpenAncestor(*folder);
            doneWith(*folder->parent);
            if (folder->fd) {
                ++m_openFolders;
                list(folder);
            }
            release(std::move(folder));
        }
    }

private:
    // A chain of folders each with subfolders still to visit would hold one descriptor per level: past
    // this many, a listed folder lets its descriptor go and its subfolders are opened from the nearest
    // ancestor that kept one.
    static constexpr std::size_t openFolderLimit = 32;

    // A folder that cannot be read, or fails part way, keeps what was counted of it.
    void list(const std::shared_ptr<WalkedFolder>& folder)
    {
        const auto listed = m_reader.forEachEntry(folder->fd.get(),
            [&](std::string_view name, const EntryInfo& entry) { add(folder, name, entry); });
        if (!listed)
            noteError(listed.error().code);
        if (folder->waitingSubfolders == 0 || m_openFolders > openFolderLimit)
            close(*folder);
    }

    void add(const std::shared_ptr<WalkedFolder>& folder, std::string_view name, const EntryInfo& entry)
    {
        m_result.newestModifiedNS = std::max(m_result.newestModifiedNS, entry.modifiedNS);
        if (entry.kind == EntryKind::directory) {
            ++m_result.directoryCount;
            if (entry.device == m_rootDevice && !entry.isMountPoint) {
                addFolderBlocks(entry.allocatedSize);
                auto subfolder = std::make_shared<WalkedFolder>();
                subfolder->parent = folder;
                subfolder->name = name;
                m_waiting.push_back(std::move(subfolder));
                ++folder->waitingSubfolders;
            }
            return;
        }
        ++m_result.fileCount;
        if (entry.kind == EntryKind::file && entry.linkCount >= 2 && !m_seenInodes.insert(entry.inode).second)
            return;
        m_result.allocatedSize += entry.allocatedSize;
        m_result.logicalSize += entry.logicalSize;
    }

    // A folder's own blocks count, as du counts them; one on another device or a mount point is left out
    // with everything in it.
    void addFolderBlocks(std::uint64_t bytes)
    {
        m_result.allocatedSize += bytes;
        m_result.folderBytes = *m_result.folderBytes + bytes;
    }

    void noteError(int error)
    {
        if (m_firstError == 0)
            m_firstError = error;
    }

    // The folder opened from its parent, or, where the parent let its descriptor go, through the names
    // from the nearest ancestor that kept one (the root always does), never following a link.
    UniqueFd openFromNearestOpenAncestor(const WalkedFolder& folder)
    {
        std::vector<const WalkedFolder*> path { &folder };
        while (!path.back()->parent->fd)
            path.push_back(path.back()->parent.get());
        UniqueFd current;
        int from = path.back()->parent->fd.get();
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            auto next = BulkDirectoryReader::openDirectory(from, (*step)->name.c_str());
            if (!next) {
                // A folder that vanished meanwhile holds nothing to count; any other failure hides
                // what it holds.
                if (next.error().code != ENOENT)
                    noteError(next.error().code);
                return {};
            }
            current = std::move(*next);
            from = current.get();
        }
        return current;
    }

    // Drops a folder and every folder above it that nothing else needs, one after another: letting the
    // last owner of a long chain go would free it by recursion as deep as the chain.
    static void release(std::shared_ptr<WalkedFolder> folder)
    {
        while (folder && folder.use_count() == 1) {
            std::shared_ptr<WalkedFolder> parent = std::move(folder->parent);
            folder.reset();
            folder = std::move(parent);
        }
    }

    void doneWith(WalkedFolder& parent)
    {
        if (--parent.waitingSubfolders == 0 && parent.parent)
            close(parent);
    }

    // The walk's root keeps its descriptor to the end.
    void close(WalkedFolder& folder)
    {
        if (!folder.parent || !folder.fd)
            return;
        folder.fd.reset();
        --m_openFolders;
    }

    ItemStats& m_result;
    dev_t m_rootDevice;
    BulkDirectoryReader m_reader;
    std::unordered_set<std::uint64_t> m_seenInodes;
    std::vector<std::shared_ptr<WalkedFolder>> m_waiting;
    std::size_t m_openFolders = 0; // below the root
    int m_firstError = 0;
};

} // namespace

std::optional<ItemStats> stats(const std::string& path, const std::function<bool()>& isCancelled)
{
    return measure(path, isCancelled).stats;
}

Measurement measure(const std::string& path, const std::function<bool()>& isCancelled)
{
    const auto status = linkStatus(path);
    if (!status)
        return {};
    ItemStats result;
    result.modifiedNS = nanoseconds(status->st_mtim);
    result.newestModifiedNS = result.modifiedNS;
    result.addedNS = addedDate(path);
    if (!S_ISDIR(status->st_mode)) {
        result.allocatedSize = nonNegative(status->st_blocks) * 512;
        result.logicalSize = nonNegative(status->st_size);
        result.fileCount = 1;
        if (S_ISREG(status->st_mode) && status->st_nlink >= 2)
            result.links = ItemStats::Links { .device = static_cast<std::uint64_t>(status->st_dev),
                .inode = static_cast<std::uint64_t>(status->st_ino),
                .count = static_cast<std::uint64_t>(status->st_nlink) };
        return { result, 0 };
    }
    result.isDirectory = true;
    result.folderBytes = 0;
    FolderMeasurement measurement(result, status->st_dev);
    measurement.run(path, nonNegative(status->st_blocks) * 512, isCancelled);
    return { result, measurement.firstError() };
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
