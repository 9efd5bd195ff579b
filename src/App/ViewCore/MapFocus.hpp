#pragma once

#include <cstdint>
#include <optional>

namespace spacehound {

class ScanTree;
struct SunburstSegment;
struct TreeOverlay;
struct TreemapTile;

// Where the map looks: the centre folder, the selected node and the node under the pointer. The map
// page's explorer keeps one per scan tree and changes it only through these rules, so the charts, the
// path bar, the children list and the inspector agree. A plain value; it means nothing for another tree.
struct MapFocus {
    std::int32_t center = 0;
    std::optional<std::int32_t> selected;
    std::optional<std::int32_t> hovered;

    // Zooming to `node`: a negative node changes nothing; the centre itself or a file is only selected;
    // any other folder becomes the centre, nothing is hovered, and the old centre is selected when the
    // new one lies above it (so zooming out marks the folder one came from), else nothing is.
    [[nodiscard]] MapFocus zoomed(std::int32_t node, const ScanTree& tree) const;
    // Zooming to the centre's parent; at the root nothing changes.
    [[nodiscard]] MapFocus zoomedOut(const ScanTree& tree) const;
    // After items went to the Trash: the centre climbs to the nearest folder that is neither hidden nor
    // inside a hidden one (at most to the root). A selection or hover on what went, or inside it, is
    // dropped; any other stays.
    [[nodiscard]] MapFocus climbedOutOfHidden(const ScanTree& tree, const TreeOverlay& overlay) const;

    // The node the inspector describes: the selection, else the centre.
    [[nodiscard]] std::int32_t inspected() const { return selected.value_or(center); }

    friend bool operator==(const MapFocus&, const MapFocus&) = default;
};

// What a click on the sunburst does.
struct SunburstClick {
    enum class Kind { zoomOut, zoom, select, clearSelection };

    Kind kind = Kind::clearSelection;
    std::int32_t node = -1; // for zoom and select

    // A click in the hole zooms out (whatever the centre); on a folder it zooms in, leaving the selection
    // to the zoom; on a file it selects; on smaller items, a gap or outside the rings it clears the
    // selection. `segment` is the segment under the point, if any.
    [[nodiscard]] static SunburstClick of(bool inHole, const SunburstSegment* segment);

    friend bool operator==(const SunburstClick&, const SunburstClick&) = default;
};

// The node a double click on a treemap tile zooms to: a folder tile's own node; for a file inside a
// framed folder, that folder; else the file (which the zoom only selects).
[[nodiscard]] std::int32_t treemapZoomTarget(const TreemapTile& tile, const ScanTree& tree);

} // namespace spacehound
