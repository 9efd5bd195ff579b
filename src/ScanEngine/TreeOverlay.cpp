/*
 * Keeps the shown sizes and file counts right while nodes are hidden, by storing corrections
 * beside the tree and leaving the tree itself untouched. Hiding records what the node showed at
 * that moment and adds it to the deduction of each ancestor; unhiding takes the same recorded
 * amounts back out. The queries subtract these deductions from the tree's own totals.
 */
#include "ScanEngine/TreeOverlay.hpp"

#include <algorithm>
#include <limits>

#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

namespace {

template <class Body> void forEachAncestor(std::int32_t node, const ScanTree& tree, Body body)
{
    for (auto ancestor = tree.parent(node); ancestor; ancestor = tree.parent(*ancestor))
        body(*ancestor);
}

// Reads without inserting, unlike operator[], so const queries can use it and a lookup adds no
// entry that would make two overlays compare unequal.
template <class Map> auto valueOr0(const Map& map, std::int32_t node) -> typename Map::mapped_type
{
    const auto found = map.find(node);
    return found == map.end() ? 0 : found->second;
}

} // namespace

void TreeOverlay::hide(std::string_view path, const ScanTree& tree)
{
    const auto node = tree.node(path);
    if (!node || hasHiddenAncestor(*node, tree))
        return;
    // Both must be read before the node is marked hidden, after which they would be 0. With 30 of
    // a folder's 100 bytes already hidden, hiding the folder records 70, and its parent has lost
    // 30 + 70 = 100.
    const std::uint64_t size = effectiveSize(*node, tree);
    const std::int64_t files = effectiveFiles(*node, tree);
    hidden.insert(*node);
    hiddenSizes[*node] = size;
    hiddenFiles[*node] = files;
    forEachAncestor(*node, tree, [&](std::int32_t ancestor) {
        subtracted[ancestor] = saturatingAdd(subtracted[ancestor], size);
        subtractedFiles[ancestor] += files;
    });
    ++revision;
}

void TreeOverlay::unhide(std::string_view path, const ScanTree& tree)
{
    const auto node = tree.node(path);
    if (!node || !hidden.contains(*node))
        return;
    const std::uint64_t size = valueOr0(hiddenSizes, *node);
    const std::int64_t files = valueOr0(hiddenFiles, *node);
    hidden.erase(*node);
    hiddenSizes.erase(*node);
    hiddenFiles.erase(*node);
    forEachAncestor(*node, tree, [&](std::int32_t ancestor) {
        std::uint64_t& bytes = subtracted[ancestor];
        // Sizes are unsigned, so the amount given back is capped at what is there instead of
        // wrapping round.
        bytes -= std::min(bytes, size);
        std::int64_t& count = subtractedFiles[ancestor];
        count = std::max<std::int64_t>(count - files, 0);
    });
    ++revision;
}

std::uint64_t TreeOverlay::effectiveSize(std::int32_t node, const ScanTree& tree) const
{
    if (hidden.contains(node))
        return 0;
    const std::uint64_t allocated = tree.allocatedSize(node);
    return allocated - std::min(valueOr0(subtracted, node), allocated);
}

std::int64_t TreeOverlay::effectiveFiles(std::int32_t node, const ScanTree& tree) const
{
    if (hidden.contains(node))
        return 0;
    return std::max<std::int64_t>(tree.fileCount(node) - valueOr0(subtractedFiles, node), 0);
}

bool TreeOverlay::hasHiddenAncestor(std::int32_t node, const ScanTree& tree) const
{
    if (hidden.empty())
        return false;
    // Starts at the node itself, so hide also turns away a node that is already hidden.
    for (std::optional<std::int32_t> at = node; at; at = tree.parent(*at)) {
        if (hidden.contains(*at))
            return true;
    }
    return false;
}

std::vector<std::int32_t> TreeOverlay::visibleChildren(std::int32_t node, const ScanTree& tree) const
{
    const auto stored = tree.children(node);
    std::vector<std::int32_t> children(stored.begin(), stored.end());
    if (hidden.empty())
        return children;
    std::erase_if(children, [&](std::int32_t child) { return hidden.contains(child); });
    if (!subtracted.empty()) {
        // Deductions can change which child is largest; the stable sort keeps the tree's order
        // among equal sizes.
        std::stable_sort(children.begin(), children.end(),
            [&](std::int32_t a, std::int32_t b) { return effectiveSize(a, tree) > effectiveSize(b, tree); });
    }
    return children;
}

} // namespace spacehound
