#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/TreeOverlay.hpp"

namespace spacehound {

// The scan tree as the map shows it: sizes and children read through the overlay that takes away what
// went to the Trash. The layouts read the tree only through it. While nothing is hidden it reads the
// tree's columns directly, so a layout of a folder with many children costs no copies and no look-ups.
// Holds references: the tree and the overlay must outlive it. Cheap to make; one per layout.
class OverlaidTree {
public:
    OverlaidTree(const ScanTree& tree, const TreeOverlay& overlay);

    [[nodiscard]] const ScanTree& tree() const { return m_tree; }
    [[nodiscard]] const TreeOverlay& overlay() const { return m_overlay; }

    // The node's bytes as shown (`TreeOverlay::effectiveSize`).
    [[nodiscard]] std::uint64_t effectiveSize(std::int32_t node) const;
    [[nodiscard]] bool isHidden(std::int32_t node) const;
    // The children to show, in the overlay's order (largest first). The span points into the tree, or
    // into `scratch` when something is hidden; it lives until `scratch` or the tree changes.
    [[nodiscard]] std::span<const std::int32_t> visibleChildren(
        std::int32_t node, std::vector<std::int32_t>& scratch) const;

private:
    const ScanTree& m_tree;
    const TreeOverlay& m_overlay;
    bool m_untouched; // nothing hidden and nothing subtracted
};

} // namespace spacehound
