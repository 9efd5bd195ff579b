/*
 * Sizes paths for a report, reading from trees already in memory where possible. measure asks the
 * user's tree, then the trees of earlier fresh scans, and only then scans, adding that result to
 * m_scans for later calls; a wide place measured first therefore spares scans of the places inside
 * it. Bytes shared with clones are taken off last, with helper threads doing the queries. Each
 * Result shares ownership of its tree, so its node lookups still work once the Measurer is gone.
 * m_scans has no lock, so calls to measure must not overlap.
 */
#include "StorageBreakdown/Measurer.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "Platform/Threads.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"
#include "StorageBreakdown/StorageGroup.hpp"

namespace spacehound {
namespace {

// Leaving bytes unset is what marks the place as unreadable; a size of 0 would pass for an empty
// place.
Measurer::Result unreadablePlace(const std::string& path)
{
    Measurer::Result result;
    result.unreadable = 1;
    result.path = path;
    return result;
}

// A missing place is empty, not unreadable; so is a link, whose target is counted where it lies.
Measurer::Result emptyPlace(const std::string& path)
{
    Measurer::Result result;
    result.bytes = 0;
    result.path = path;
    return result;
}

// lstat looks at the link itself, where stat would follow it. A path that cannot be examined
// counts as no link.
bool isSymbolicLink(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A node whose contents the scan read: not a mount point it stayed out of, nor an excluded folder.
bool wasEntered(const ScanTree& tree, std::int32_t node)
{
    const NodeFlags flags = tree.flags(node);
    return !flags.contains(NodeFlags::otherVolume) && !flags.contains(NodeFlags::excluded);
}

Measurer::Result readFrom(
    const std::shared_ptr<const ScanTree>& tree, std::int32_t node, const std::string& path)
{
    const NodeFlags flags = tree->flags(node);
    // Both early returns leave tree and node unset, so callers find a tree only on a result that
    // also has bytes and a node.
    if (flags.contains(NodeFlags::unreadable))
        return unreadablePlace(path);
    if (flags.contains(NodeFlags::symlink))
        return emptyPlace(path);
    Measurer::Result result;
    result.unreadable = tree->details(node).unreadableFolders;
    result.bytes = tree->allocatedSize(node);
    result.files = tree->fileCount(node);
    result.tree = tree;
    result.node = node;
    result.path = path;
    return result;
}

std::uint64_t chunkSharedBytes(const ScanTree& tree, const std::vector<std::int32_t>& files,
    std::size_t chunk, const Measurer::PrivateSize& privateSize)
{
    // With 4,500 files, chunk 2 covers indexes 4,000 to 4,499; the minimum cuts the last chunk
    // short.
    const std::size_t begin = chunk * Measurer::cloneChunkSize;
    const std::size_t end = std::min(begin + Measurer::cloneChunkSize, files.size());
    std::uint64_t sum = 0;
    for (std::size_t index = begin; index < end; ++index) {
        const std::uint64_t allocated = tree.allocatedSize(files[index]);
        const std::optional<std::uint64_t> privateBytes = privateSize(tree.path(files[index]));
        // Shared bytes are the allocated size less the private part: 8,192 allocated with 4,096
        // private adds 4,096. The minimum keeps the unsigned subtraction from wrapping when the
        // private size is the larger. A file whose private size is unknown adds nothing.
        if (privateBytes)
            sum = saturatingAdd(sum, allocated - std::min(*privateBytes, allocated));
    }
    return sum;
}

} // namespace

Measurer::Measurer(std::shared_ptr<const ScanTree> tree, PrivateSize privateSize, std::stop_token stop,
    const std::string& mountTablePath)
    : m_tree(std::move(tree))
    , m_privateSize(std::move(privateSize))
    , m_stop(std::move(stop))
{
    if (auto table = Platform::MountTable::read(mountTablePath))
        m_mounts = std::move(*table);
}

Measurer::PrivateSize Measurer::defaultPrivateSize()
{
    return [](const std::string& path) { return ItemInspector::privateSize(path); };
}

Measurer::Result Measurer::measure(const std::string& path, Clones clones)
{
    Result result;
    // The trees come first, so a path they hold is sized as it was when scanned, even if it has
    // since gone from disk.
    if (std::optional<Result> found = fromTrees(path))
        result = std::move(*found);
    else if (ItemInspector::exists(path))
        result = measureFresh(path);
    else
        result = emptyPlace(path);
    result.onOtherVolume = isOnOtherVolume(path);
    // A result with a tree always has bytes and a node too, as readFrom and measureFresh set them
    // together; the dereferences below rely on it.
    if (clones == Clones::counted && result.tree) {
        const std::uint64_t shared = cloneSharedBytes(*result.tree, *result.node, m_privateSize);
        result.bytes = *result.bytes - std::min(shared, *result.bytes);
        result.sharedWithClones = shared;
    }
    return result;
}

std::optional<Measurer::Result> Measurer::fromTrees(const std::string& path) const
{
    if (m_tree) {
        // A node the scan did not enter says nothing about its contents, so the search goes on and
        // may end in a fresh scan of that path.
        if (const std::optional<std::int32_t> node = m_tree->node(path); node && wasEntered(*m_tree, *node))
            return readFrom(m_tree, *node, path);
    }
    for (const Result& scan : m_scans) {
        if (!Paths::isSameOrDescendant(path, scan.path))
            continue;
        // nodeAt rather than a plain lookup, because the scan's tree may name the place by another
        // path than the one asked for.
        if (const std::optional<std::int32_t> node = scan.nodeAt(path); node && wasEntered(*scan.tree, *node))
            return readFrom(scan.tree, *node, path);
    }
    return std::nullopt;
}

Measurer::Result Measurer::measureFresh(const std::string& path)
{
    // Must come before the scan, so that a link's target is not sized under the link's name.
    if (isSymbolicLink(path))
        return emptyPlace(path);
    if (const Platform::MountEntry* mount = mountOf(path); mount && isSecondView(*mount))
        return emptyPlace(path); // counted where that file system shows it whole
    auto session = ScanSession::create(ScanOptions(path));
    if (!session)
        return unreadablePlace(path);
    // Blocks until the scan ends. A failed or cancelled scan gives no tree and is not stored, so a
    // later call for the path tries again.
    auto tree = (*session)->run(m_stop);
    if (!tree)
        return unreadablePlace(path);
    Result result;
    result.bytes = (*tree)->totalAllocated();
    result.unreadable = (*tree)->inaccessibleCount();
    result.files = (*tree)->totalFiles();
    result.tree = std::move(*tree);
    result.node = 0;
    result.path = path;
    // Stored before measure subtracts clone bytes, so the kept copy holds the scan's plain
    // figures. The tree itself is shared, not duplicated.
    m_scans.push_back(result);
    return result;
}

const Platform::MountEntry* Measurer::mountOf(const std::string& path) const
{
    if (!m_mounts)
        return nullptr;
    // The path is resolved first, so a place reached through a linked folder is matched to the
    // mount it really lies on; if that fails, the path is used as given.
    return m_mounts->mountHolding(Paths::realPath(path).value_or(path));
}

bool Measurer::isOnOtherVolume(const std::string& path) const
{
    const Platform::MountEntry* startup = m_mounts ? m_mounts->mountHolding("/") : nullptr;
    const Platform::MountEntry* mount = mountOf(path);
    return startup && mount && mount->device != startup->device;
}

// A mount that shows a file system, or a part of it, that a wider (or earlier) mount already shows whole:
// a bind mount, or a second mount of one device.
bool Measurer::isSecondView(const Platform::MountEntry& mount) const
{
    // m_mounts must hold a table here, which a non-null result from mountOf ensures. The mount
    // must be an entry of that table and not a copy, since addresses are compared below.
    for (const Platform::MountEntry& other : m_mounts->entries()) {
        // Skips the mount itself, other devices, mounts that are hidden at their own mount point
        // by another one, and mounts whose root does not contain this one's.
        if (&other == &mount || other.device != mount.device
            || m_mounts->mountHolding(other.mountPoint) != &other
            || !Paths::isSameOrDescendant(mount.root, other.root))
            continue;
        // A shorter root is the wider view: "/" wins over "/data". Between equal roots the earlier
        // entry wins, so two equal mounts never rule each other out and one is still counted.
        if (other.root.size() < mount.root.size() || &other < &mount)
            return true;
    }
    return false;
}

std::uint64_t Measurer::cloneSharedBytes(
    const ScanTree& tree, std::int32_t node, const PrivateSize& privateSize)
{
    if (tree.details(node).cloneBytes < cloneFloor)
        return 0;
    std::vector<std::int32_t> files;
    tree.forEachFile(node, [&](std::int32_t file) {
        if (tree.flags(file).contains(NodeFlags::clone))
            files.push_back(file);
    });
    // Rounds up, so a partial chunk is not lost: 4,500 files give 6,499 / 2,000 = 3 chunks, and no
    // files give 0.
    const std::size_t chunks = (files.size() + cloneChunkSize - 1) / cloneChunkSize;

    // The caller is usually a thread of the blocking-work pool; the chunks run on this thread and on
    // threads of their own, never on that pool, so no chunk waits for a pool thread to come free.
    std::atomic<std::size_t> nextChunk = 0;
    std::mutex totalMutex;
    std::uint64_t total = 0;
    const auto work = [&] {
        // The atomic increment hands each chunk to exactly one thread, whichever is free next. The
        // slow queries run outside the lock, which covers only the addition.
        for (std::size_t chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
            const std::uint64_t sum = chunkSharedBytes(tree, files, chunk, privateSize);
            const std::lock_guard lock(totalMutex);
            total = saturatingAdd(total, sum);
        }
    };
    const std::size_t threadCount = std::min<std::size_t>(chunks, Platform::activeProcessorCount());
    {
        // The jthreads join when this block ends. That must happen before total is returned, and
        // while the locals that work captures by reference still exist.
        std::vector<std::jthread> helpers;
        for (std::size_t helper = 1; helper < threadCount; ++helper) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // no more threads to be had: the ones running take the rest
            }
        }
        // This thread takes chunks as well, which is why helpers count from 1; the work gets done
        // even if no helper could start.
        work();
    }
    const std::lock_guard lock(totalMutex);
    return total;
}

std::optional<std::int32_t> Measurer::Result::nodeAt(const std::string& at) const
{
    if (!tree)
        return std::nullopt;
    if (!node || path.empty() || !Paths::isSameOrDescendant(at, path))
        return tree->node(at);
    if (at == path)
        return node;
    // Swaps the asked-for prefix for the tree's own: with path "/a/link" and a node named
    // "/b/real", "/a/link/x" becomes "x" and then "/b/real/x". One more character is dropped for
    // the separating slash, except for "/", which is itself that slash.
    const std::string relative = at.substr(path == "/" ? 1 : path.size() + 1);
    return tree->node(Paths::appending(relative, tree->path(*node)));
}

std::optional<std::uint64_t> Measurer::Result::bytesAt(const std::string& at) const
{
    if (const std::optional<std::int32_t> found = nodeAt(at)) {
        if (tree->flags(*found).contains(NodeFlags::unreadable))
            return std::nullopt;
        return tree->allocatedSize(*found);
    }
    if (ItemInspector::exists(at))
        return std::nullopt;
    return 0;
}

void Measurer::Result::leaveOut(const std::vector<std::string>& places)
{
    for (const std::string& place : places) {
        const std::optional<std::int32_t> found = nodeAt(place);
        // Places the tree does not hold were never in the sums. The node itself is skipped too, as
        // removing it would empty the result.
        if (!found || found == node)
            continue;
        // bytes may already be reduced by clone sharing while the tree's sizes are not, so the
        // subtraction stops at 0.
        if (bytes)
            bytes = *bytes - std::min(tree->allocatedSize(*found), *bytes);
        if (unreadable > 0)
            unreadable = std::max<std::int64_t>(0, unreadable - tree->details(*found).unreadableFolders);
        files = std::max<std::int64_t>(0, files - tree->fileCount(*found));
    }
}

std::vector<Measurer::Child> Measurer::Result::topChildren(std::size_t limit) const
{
    std::vector<Child> result;
    if (!tree || !node)
        return result;
    // The tree keeps each folder's children largest first, equal sizes in node order.
    for (const std::int32_t child : tree->children(*node)) {
        if (result.size() == limit)
            break;
        result.push_back({ tree->path(child), tree->name(child), tree->allocatedSize(child) });
    }
    return result;
}

} // namespace spacehound
