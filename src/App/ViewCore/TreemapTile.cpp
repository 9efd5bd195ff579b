/*
 * Lays out a folder's children as treemap tiles, finds the tile under a point and works out how a
 * tile is drawn. `build` starts `appendTiles` at depth 1, and that calls itself once more for each
 * folder large enough to frame, so a parent comes before its children in the one shared list.
 * `framesChildren` is settled only after the inner call returns. `TreemapTileLook::of` relies on
 * that flag, so it belongs on tiles from a finished list.
 */
#include "App/ViewCore/TreemapTile.hpp"

#include <algorithm>

#include "App/ViewCore/OverlaidTree.hpp"
#include "App/ViewCore/Squarify.hpp"

namespace spacehound {

namespace {

// Both limits are exclusive. A tile just over 60 by 44 leaves about 54 by 21 inside the strip and
// margins, well above `smallestLaidOut`.
constexpr double framedWider = 60;
constexpr double framedTaller = 44;
constexpr double headerStrip = 20;
constexpr double frameMargin = 3;
constexpr double smallestLaidOut = 2;

struct Kept {
    std::int32_t node;
    std::uint64_t size;
};

std::vector<Kept> keptChildren(std::int32_t parent, const OverlaidTree& tree)
{
    std::vector<std::int32_t> scratch;
    const auto children = tree.visibleChildren(parent, scratch);
    // The cap counts children before hidden and empty ones are dropped, so fewer than
    // `maxChildren` may be kept.
    const std::size_t considered = std::min(children.size(), TreemapTile::maxChildren);
    std::vector<Kept> kept;
    kept.reserve(considered);
    for (const std::int32_t child : children.first(considered)) {
        if (tree.isHidden(child))
            continue;
        // Dropping size 0 means `squarify` gets positive values only.
        if (const std::uint64_t size = tree.effectiveSize(child); size > 0)
            kept.push_back({ child, size });
    }
    return kept;
}

ChartFill tileFill(const TreemapTile& tile)
{
    if (!tile.category) {
        return tile.framesChildren ? ChartFill::ofKind(ChartFill::Kind::folderTile)
                                   : ChartFill::neutral(tile.tone);
    }
    if (tile.framesChildren)
        return { ChartFill::Kind::categoryText, *tile.category, 0 };
    return ChartFill::ofCategory(*tile.category);
}

// The room the label takes at the top of the shape (0 without a label); the band never reaches it.
double labelHeader(const TreemapTile& tile, const ChartRect& shape, TreemapTileLook& look)
{
    // The returned 19 is the 3 above the label plus its height of 16. As the shape starts 1 inside
    // the rectangle, the label ends 20 below the tile's top, exactly where `headerStrip` lets the
    // children begin.
    if (tile.depth == 1 && shape.width > 70 && shape.height > 18) {
        look.label = TreemapTileLook::Label::nameAndSize;
        look.labelRect = { shape.x + 6, shape.y + 3, shape.width - 12, 16 };
        return 19;
    }
    if (tile.depth == 2 && shape.width > 80 && shape.height > 30) {
        look.label = TreemapTileLook::Label::name;
        look.labelRect = { shape.x + 4, shape.y + 3, shape.width - 8, 14 };
        return 17;
    }
    return 0;
}

bool isFramed(const TreemapTile& tile, const OverlaidTree& tree)
{
    // The depth test ends the recursion: tiles inside a frame have depth 2 and are never framed
    // themselves.
    return tile.depth == 1 && tree.tree().isDirectory(tile.node) && tile.rect.width > framedWider
        && tile.rect.height > framedTaller;
}

} // namespace

void TreemapTile::appendTiles(const Frame& frame, const OverlaidTree& tree, const NodeColoring& coloring,
    std::vector<TreemapTile>& tiles)
{
    const std::vector<Kept> kept = keptChildren(frame.parent, tree);
    // Written as negated comparisons so that a NaN side also stops here.
    if (kept.empty() || !(frame.rect.width > smallestLaidOut) || !(frame.rect.height > smallestLaidOut))
        return;
    std::vector<double> values;
    values.reserve(kept.size());
    for (const Kept& child : kept)
        values.push_back(static_cast<double>(child.size));
    // `rects[index]` belongs to `kept[index]`, so the two lists must stay in the same order.
    const std::vector<ChartRect> rects = squarify(values, frame.rect);

    for (std::size_t index = 0; index < kept.size(); ++index) {
        const ChartRect& rect = rects[index];
        if (!(rect.width >= minimumSide && rect.height >= minimumSide))
            continue;
        TreemapTile tile;
        tile.node = kept[index].node;
        tile.rect = rect;
        tile.depth = frame.depth;
        tile.size = kept[index].size;
        tile.category = coloring.category(tile.node);
        if (!tile.category)
            tile.category = frame.category;
        // The tone follows the position among the kept children, so a skipped sliver still uses up
        // its number.
        tile.tone = frame.toneBase + static_cast<int>(index);
        tile.name = tree.tree().name(tile.node);
        if (!tile.category)
            tile.reclaimable = coloring.reclaimable(tile.node);
        // Decided before the push, because `tile` is moved from there.
        const bool framed = isFramed(tile, tree);
        tiles.push_back(std::move(tile));
        if (!framed)
            continue;
        // The index outlives the inner call, whereas `placed` may dangle once that call grows
        // `tiles`. `inner` therefore copies what it needs first. A folder with tone 2 starts its
        // children at tone 3, and a 100 by 80 tile gives them 94 by 57.
        const std::size_t at = tiles.size() - 1;
        const TreemapTile& placed = tiles[at];
        const Frame inner { placed.node, 2, placed.category, placed.tone + 1,
            { rect.x + frameMargin, rect.y + headerStrip, rect.width - 2 * frameMargin,
                rect.height - headerStrip - frameMargin } };
        appendTiles(inner, tree, coloring, tiles);
        // True only if the inner call added something; a folder whose children are all too small
        // stays a plain tile.
        tiles[at].framesChildren = tiles.size() > at + 1;
    }
}

std::vector<TreemapTile> TreemapTile::build(
    std::int32_t center, ChartRect rect, const OverlaidTree& tree, const NodeColoring& coloring)
{
    std::vector<TreemapTile> tiles;
    appendTiles(
        { center, 1, coloring.inheritedCategory(center, tree.tree()), 0, rect }, tree, coloring, tiles);
    return tiles;
}

const TreemapTile* tileAt(std::span<const TreemapTile> tiles, ChartPoint point)
{
    const TreemapTile* found = nullptr;
    for (const TreemapTile& tile : tiles) {
        // The strict comparison keeps the first of equally deep tiles.
        if (tile.rect.contains(point) && (!found || tile.depth > found->depth))
            found = &tile;
    }
    return found;
}

std::optional<TreemapTileLook> TreemapTileLook::of(const TreemapTile& tile)
{
    TreemapTileLook look;
    look.shape = tile.rect.inset(1);
    // Tiles from 1.5 up to 2 wide or high end here, since the inset uses up the whole side. They
    // stay in the list and `tileAt` can still return them.
    if (!(look.shape.width > 0 && look.shape.height > 0))
        return std::nullopt;
    look.cornerRadius = tile.depth == 1 ? 5 : 3;
    look.fill = tileFill(tile);
    const double header = labelHeader(tile, look.shape, look);
    if (tile.category)
        look.labelColor = tile.framesChildren ? LabelColor::onCategoryText : LabelColor::onCategory;
    if (tile.framesChildren || !tile.reclaimable || tile.size == 0)
        return look;
    // Capped at 1, so the band never grows past the room below the label. The size 0 check above
    // keeps this division defined.
    const double fraction
        = std::min(static_cast<double>(tile.reclaimable->bytes) / static_cast<double>(tile.size), 1.0);
    // A shape 98 high with a header of 19 leaves 79, so a quarter reclaimable gives a band 19.75
    // high. A band under 1 is left out.
    const double bandHeight = (look.shape.height - header) * fraction;
    if (bandHeight >= 1) {
        look.band = ChartRect { look.shape.x, look.shape.maxY() - bandHeight, look.shape.width, bandHeight };
        look.bandFill = ChartFill::ofCategory(tile.reclaimable->category);
    }
    return look;
}

} // namespace spacehound
