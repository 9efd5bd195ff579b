/*
 * Reads a scan tree through an overlay, going straight to the tree whenever the overlay takes
 * nothing away.
 */
#include "App/ViewCore/OverlaidTree.hpp"

namespace spacehound {

// The flag is settled once here, while `isHidden` and `visibleChildren` look at the overlay on
// every call, so make a new object after the overlay changes.
OverlaidTree::OverlaidTree(const ScanTree& tree, const TreeOverlay& overlay)
    : m_tree(tree)
    , m_overlay(overlay)
    , m_untouched(overlay.hidden.empty() && overlay.subtracted.empty())
{
}

std::uint64_t OverlaidTree::effectiveSize(std::int32_t node) const
{
    return m_untouched ? m_tree.allocatedSize(node) : m_overlay.effectiveSize(node, m_tree);
}

bool OverlaidTree::isHidden(std::int32_t node) const
{
    return !m_overlay.hidden.empty() && m_overlay.hidden.contains(node);
}

std::span<const std::int32_t> OverlaidTree::visibleChildren(
    std::int32_t node, std::vector<std::int32_t>& scratch) const
{
    // The overlay keeps the tree's order while nothing is hidden.
    if (m_overlay.hidden.empty())
        return m_tree.children(node);
    scratch = m_overlay.visibleChildren(node, m_tree);
    return scratch;
}

} // namespace spacehound
