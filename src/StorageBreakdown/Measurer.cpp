#include "StorageBreakdown/Measurer.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "Platform/Threads.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Saturating.hpp"
#include "StorageBreakdown/StorageGroup.hpp"

namespace spacehound {
namespace {

Measurer::Result unreadablePlace()
{
    Measurer::Result result;
    result.unreadable = 1;
    return result;
}

std::uint64_t chunkSharedBytes(const ScanTree& tree, const std::vector<std::int32_t>& files,
    std::size_t chunk, const Measurer::PrivateSize& privateSize)
{
    const std::size_t begin = chunk * Measurer::cloneChunkSize;
    const std::size_t end = std::min(begin + Measurer::cloneChunkSize, files.size());
    std::uint64_t sum = 0;
    for (std::size_t index = begin; index < end; ++index) {
        const std::uint64_t allocated = tree.allocatedSize(files[index]);
        const std::optional<std::uint64_t> privateBytes = privateSize(tree.path(files[index]));
        if (privateBytes)
            sum = saturatingAdd(sum, allocated - std::min(*privateBytes, allocated));
    }
    return sum;
}

} // namespace

Measurer::Measurer(std::shared_ptr<const ScanTree> tree, PrivateSize privateSize, std::stop_token stop)
    : m_tree(std::move(tree))
    , m_privateSize(std::move(privateSize))
    , m_stop(std::move(stop))
{
}

Measurer::PrivateSize Measurer::defaultPrivateSize()
{
    return [](const std::string& path) { return ItemInspector::privateSize(path); };
}

Measurer::Result Measurer::measure(const std::string& path, Clones clones) const
{
    Result result;
    const std::optional<std::int32_t> node = m_tree ? m_tree->node(path) : std::nullopt;
    if (node) {
        if (m_tree->flags(*node).contains(NodeFlags::unreadable))
            return unreadablePlace();
        result.unreadable = m_tree->details(*node).unreadableFolders;
        result.bytes = m_tree->allocatedSize(*node);
        result.tree = m_tree;
        result.node = node;
    } else if (ItemInspector::exists(path)) {
        result = measureFresh(path);
        if (!result.tree)
            return result;
    } else {
        result.bytes = 0; // a missing place is empty, not unreadable
        return result;
    }
    if (clones == Clones::counted) {
        const std::uint64_t shared = cloneSharedBytes(*result.tree, *result.node, m_privateSize);
        result.bytes = *result.bytes - std::min(shared, *result.bytes);
        result.sharedWithClones = shared;
    }
    return result;
}

Measurer::Result Measurer::measureFresh(const std::string& path) const
{
    auto session = ScanSession::create(ScanOptions(path));
    if (!session)
        return unreadablePlace();
    auto tree = (*session)->run(m_stop);
    if (!tree)
        return unreadablePlace();
    Result result;
    result.bytes = (*tree)->totalAllocated();
    result.unreadable = (*tree)->inaccessibleCount();
    result.tree = std::move(*tree);
    result.node = 0;
    return result;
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
    const std::size_t chunks = (files.size() + cloneChunkSize - 1) / cloneChunkSize;

    // The caller is usually a thread of the blocking-work pool; the chunks run on this thread and on
    // threads of their own, never on that pool, so no chunk waits for a pool thread to come free.
    std::atomic<std::size_t> nextChunk = 0;
    std::mutex totalMutex;
    std::uint64_t total = 0;
    const auto work = [&] {
        for (std::size_t chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
            const std::uint64_t sum = chunkSharedBytes(tree, files, chunk, privateSize);
            const std::lock_guard lock(totalMutex);
            total = saturatingAdd(total, sum);
        }
    };
    const std::size_t threadCount = std::min<std::size_t>(chunks, Platform::activeProcessorCount());
    {
        std::vector<std::jthread> helpers;
        for (std::size_t helper = 1; helper < threadCount; ++helper) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // no more threads to be had: the ones running take the rest
            }
        }
        work();
    }
    const std::lock_guard lock(totalMutex);
    return total;
}

std::optional<std::uint64_t> Measurer::Result::bytesAt(const std::string& path) const
{
    if (const std::optional<std::int32_t> found = tree ? tree->node(path) : std::nullopt) {
        if (tree->flags(*found).contains(NodeFlags::unreadable))
            return std::nullopt;
        return tree->allocatedSize(*found);
    }
    if (ItemInspector::exists(path))
        return std::nullopt;
    return 0;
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
