// Walks over subtrees of a finished tree. All of them use an explicit stack: a deep tree cannot exhaust
// the call stack. Pushing a folder's children in child order (largest first) and popping the last one
// visits siblings smallest first, each subtree completely before the next.
#include <algorithm>

#include "ScanEngine/ScanTree.hpp"

namespace spacehound {

void ScanTree::walk(std::int32_t from, const std::function<bool(std::int32_t)>& visit) const
{
    std::vector<std::int32_t> stack { from };
    while (!stack.empty()) {
        const std::int32_t node = stack.back();
        stack.pop_back();
        // The node is visited before its children are read, and false skips its whole subtree.
        // With children {2, 1}, 1 is popped first, and everything below it is visited before 2.
        if (visit(node)) {
            const std::span<const std::int32_t> below = children(node);
            stack.insert(stack.end(), below.begin(), below.end());
        }
    }
}

void ScanTree::forEachFile(std::int32_t under, const std::function<void(std::int32_t)>& body) const
{
    walk(under, [&](std::int32_t node) {
        const NodeFlags nodeFlags = flags(node);
        if (!nodeFlags.contains(NodeFlags::directory)) {
            body(node);
            return false;
        }
        // The start node is tested like the others, so starting at an excluded folder calls `body`
        // for nothing.
        return !nodeFlags.intersects(NodeFlags::excluded | NodeFlags::otherVolume);
    });
}

std::vector<std::int32_t> ScanTree::largestFiles(std::int32_t under, std::size_t limit) const
{
    std::vector<std::int32_t> kept;
    if (limit == 0)
        return kept;
    // The list holds one node too many between insert and pop_back. The memory is claimed up front
    // in proportion to `limit`, however small the subtree is.
    kept.reserve(limit + 1);
    walk(under, [&](std::int32_t node) {
        if (isDirectory(node))
            return true;
        const std::uint64_t size = allocatedSize(node);
        // The limit is at least 1 here, so an empty list passes the first test and back() is never
        // called on it. With limit 2 and sizes 5, 9, 5 in that order, the list is 9, 5 and the
        // last node is turned away, being no larger.
        if (kept.size() < limit || size > allocatedSize(kept.back())) {
            // After every kept node of equal or larger size, so the first met stays first.
            const auto place = std::find_if(
                kept.begin(), kept.end(), [&](std::int32_t other) { return allocatedSize(other) < size; });
            kept.insert(place, node);
            if (kept.size() > limit)
                kept.pop_back();
        }
        return false;
    });
    return kept;
}

ScanTree::SubtreeDetails ScanTree::details(std::int32_t under) const
{
    SubtreeDetails details;
    walk(under, [&](std::int32_t node) {
        const NodeFlags nodeFlags = flags(node);
        // Both of these tallies must come before the return for folders, or flagged folders would
        // be missed. The start node itself is counted too.
        if (nodeFlags.contains(NodeFlags::unreadable))
            ++details.unreadableFolders;
        if (nodeFlags.contains(NodeFlags::otherVolume))
            ++details.otherVolumes;
        if (nodeFlags.contains(NodeFlags::directory))
            return true;
        if (nodeFlags.contains(NodeFlags::compressed)) {
            ++details.compressedFiles;
            // The sizes are unsigned, so a small file that takes more blocks than it has bytes
            // would wrap to an enormous saving. Such a file still counts as compressed.
            if (logicalSize(node) > allocatedSize(node))
                details.compressionSavings += logicalSize(node) - allocatedSize(node);
        }
        if (nodeFlags.contains(NodeFlags::clone)) {
            ++details.cloneFiles;
            details.cloneBytes += allocatedSize(node);
        }
        if (nodeFlags.contains(NodeFlags::hardlinkDuplicate))
            ++details.hardlinkDuplicates;
        return false;
    });
    return details;
}

std::vector<std::int32_t> ScanTree::ancestry(std::int32_t node) const
{
    std::vector<std::int32_t> chain;
    // Relies on each parent chain ending at the root's -1. A negative node gives an empty chain,
    // because the test comes before the first read.
    for (std::int32_t current = node; current >= 0; current = m_contents.parents[index(current)])
        chain.push_back(current);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::int64_t ScanTree::depth(std::int32_t node) const
{
    std::int64_t steps = 0;
    // Counting begins at the parent, so the root has depth 0 and its children 1. The column is
    // read before any test, so the node must be valid.
    for (std::int32_t current = m_contents.parents[index(node)]; current >= 0;
         current = m_contents.parents[index(current)])
        ++steps;
    return steps;
}

bool ScanTree::isAncestor(std::int32_t ancestor, std::int32_t of) const
{
    if (of < 0)
        return false;
    // Climbing from the lower node costs at most its depth, however large the ancestor's subtree
    // is.
    for (std::int32_t current = of; current >= 0; current = m_contents.parents[index(current)]) {
        if (current == ancestor)
            return true;
    }
    return false;
}

} // namespace spacehound
