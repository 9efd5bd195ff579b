#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "App/ViewCore/ChartFill.hpp"
#include "App/ViewCore/ChartGeometry.hpp"
#include "App/ViewCore/NodeColoring.hpp"

namespace spacehound {

class OverlaidTree;

// One tile of the treemap: a child of the centre (depth 1) or, inside a framed folder, a grandchild
// (depth 2). A tile list is in drawing order: each framed folder is followed by the tiles inside it.
struct TreemapTile {
    // At most this many children of one folder are laid out, at either level.
    static constexpr std::size_t maxChildren = 400;
    // A child whose rectangle is narrower or shorter than this gets no tile.
    static constexpr double minimumSide = 1.5;

    std::int32_t node = 0;
    ChartRect rect; // the drawn shape is this inset by 1 on every side
    int depth = 1;
    std::uint64_t size = 0; // effective bytes
    std::optional<ReclaimCategory> category; // own, else handed down from the framing folder
    int tone = 0;
    std::string name; // bytes, as the tree holds them
    bool framesChildren = false;
    std::optional<ReclaimableInside> reclaimable; // only on tiles without a category

    // What `appendTiles` lays out: the children of `parent` inside `rect`.
    struct Frame {
        std::int32_t parent = 0;
        int depth = 1;
        std::optional<ReclaimCategory> category;
        int toneBase = 0;
        ChartRect rect;
    };

    // Appends the tiles of one folder's children and, below depth 1, frames the large subfolders.
    static void appendTiles(const Frame& frame, const OverlaidTree& tree, const NodeColoring& coloring,
        std::vector<TreemapTile>& tiles);
    // Every tile of the chart for `center` in `rect`.
    [[nodiscard]] static std::vector<TreemapTile> build(
        std::int32_t center, ChartRect rect, const OverlaidTree& tree, const NodeColoring& coloring);

    friend bool operator==(const TreemapTile&, const TreemapTile&) = default;
};

// The tile under a point: the deepest whose rectangle holds it (minimum edges inside, maximum edges
// outside), the first of equal depth; null when none. Points into `tiles`.
[[nodiscard]] const TreemapTile* tileAt(std::span<const TreemapTile> tiles, ChartPoint point);

// How one tile is drawn, read off the tile alone.
struct TreemapTileLook {
    enum class Label { none, nameAndSize, name };
    enum class LabelColor { primary, onCategory, onCategoryText };

    ChartRect shape; // the rectangle inset by 1
    double cornerRadius = 5;
    ChartFill fill;
    std::optional<ChartRect> band; // the reclaimable band rising from the bottom, clipped to the shape
    ChartFill bandFill;
    Label label = Label::none;
    ChartRect labelRect;
    LabelColor labelColor = LabelColor::primary;

    // None when the shape has no positive width or height (nothing is drawn).
    [[nodiscard]] static std::optional<TreemapTileLook> of(const TreemapTile& tile);
};

} // namespace spacehound
