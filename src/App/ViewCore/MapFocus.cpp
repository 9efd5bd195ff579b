/*
 * Works out where the map looks next after a zoom, a click or a removal, always as a new value
 * that the caller has to store. SunburstClick::of and treemapZoomTarget only name an action or a
 * node; the change itself comes from MapFocus::zoomed, which zoomedOut also goes through.
 */
#include "App/ViewCore/MapFocus.hpp"

#include "App/ViewCore/SunburstLayout.hpp"
#include "App/ViewCore/TreemapTile.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/TreeOverlay.hpp"

namespace spacehound {

MapFocus MapFocus::zoomed(std::int32_t node, const ScanTree& tree) const
{
    if (node < 0 || node >= tree.nodeCount())
        return *this;
    MapFocus next = *this;
    if (node == center || !tree.isDirectory(node)) {
        next.selected = node;
        return next;
    }
    next.center = node;
    next.hovered.reset();
    // Here center is still the old centre, since only the copy was changed. Zooming from a folder
    // to its parent therefore marks that folder, while zooming down or sideways clears the
    // selection.
    next.selected = tree.isAncestor(node, center) ? std::optional(center) : std::nullopt;
    return next;
}

MapFocus MapFocus::zoomedOut(const ScanTree& tree) const
{
    const auto parent = tree.parent(center);
    return parent ? zoomed(*parent, tree) : *this;
}

MapFocus MapFocus::climbedOutOfHidden(const ScanTree& tree, const TreeOverlay& overlay) const
{
    MapFocus next = *this;
    // The test is repeated from each parent, as several folders in a row may be hidden.
    while (overlay.hasHiddenAncestor(next.center, tree)) {
        const auto parent = tree.parent(next.center);
        if (!parent)
            break;
        next.center = *parent;
    }
    // What went is no longer in the tree shown: the inspector goes back to the centre, as after a rescan.
    if (next.selected && overlay.hasHiddenAncestor(*next.selected, tree))
        next.selected.reset();
    if (next.hovered && overlay.hasHiddenAncestor(*next.hovered, tree))
        next.hovered.reset();
    return next;
}

SunburstClick SunburstClick::of(bool inHole, const SunburstSegment* segment)
{
    if (inHole)
        return { Kind::zoomOut, -1 };
    // The null test comes first, so a gap never reaches the call on the segment.
    if (!segment || segment->isSmallerItems())
        return { Kind::clearSelection, -1 };
    return { segment->isDirectory ? Kind::zoom : Kind::select, segment->node };
}

std::int32_t treemapZoomTarget(const TreemapTile& tile, const ScanTree& tree)
{
    if (tile.depth == 2 && !tree.isDirectory(tile.node)) {
        if (const auto parent = tree.parent(tile.node))
            return *parent;
    }
    return tile.node;
}

} // namespace spacehound
