/*
 * Shows the centre's children as tiles that are built lazily. rebuild() only marks them stale and
 * announces the change; the next call of tiles(), from painting, counting or a pointer query,
 * builds them. Painting and hit testing read the same list, so the pointer finds what is drawn.
 */
#include "TreemapChartItem.hpp"

#include <QPainter>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/MapFocus.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "TreemapPainter.hpp"

namespace spacehound {

TreemapChartItem::TreemapChartItem(QQuickItem* parent)
    : MapChartItem(parent)
{
    // elements() is derived from the tiles, so it changes whenever they do.
    connect(this, &TreemapChartItem::tilesChanged, this, &MapChartItem::elementsChanged);
}

int TreemapChartItem::tileCount()
{
    return static_cast<int>(tiles().size());
}

const std::vector<TreemapTile>& TreemapChartItem::tiles()
{
    if (!m_stale)
        return m_tiles;
    // Cleared even when there is no tree or overlay, so the empty result is kept too until the
    // next rebuild().
    m_stale = false;
    m_tiles.clear();
    if (tree() && overlay()) {
        m_tiles = TreemapTile::build(
            center(), { 0, 0, width(), height() }, OverlaidTree(*tree(), *overlay()), nodeColoring());
    }
    return m_tiles;
}

void TreemapChartItem::rebuild()
{
    m_stale = true;
    Q_EMIT tilesChanged();
    update();
}

void TreemapChartItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    MapChartItem::geometryChange(newGeometry, oldGeometry);
    // Tiles are laid out from the item's own origin, so a mere move leaves them valid.
    if (newGeometry.size() != oldGeometry.size())
        rebuild();
}

std::vector<ChartElement> TreemapChartItem::elements()
{
    std::vector<ChartElement> elements;
    for (const TreemapTile& tile : tiles()) {
        // Depth 1 is the centre's direct children; the tiles nested in a framing folder are left
        // out.
        if (tile.depth == 1)
            elements.push_back({ tile.node, ModelText::display(tile.name), ModelText::bytes(tile.size) });
    }
    return elements;
}

// The pointer leads into m_tiles, so use it at once: the next build after a rebuild() invalidates
// it.
const TreemapTile* TreemapChartItem::tileUnder(QPointF point)
{
    // The qualified name is needed, as a plain tileAt would find the member function instead.
    return spacehound::tileAt(tiles(), { point.x(), point.y() });
}

QVariant TreemapChartItem::tileAt(double x, double y)
{
    const TreemapTile* tile = tileUnder({ x, y });
    // A variant holding nullptr reaches QML as null, where an invalid one would be undefined.
    if (!tile)
        return QVariant::fromValue(nullptr);
    QVariantMap map = describe(tile->node, tile->size, tile->category);
    map.insert(QStringLiteral("depth"), tile->depth);
    map.insert(QStringLiteral("framesChildren"), tile->framesChildren);
    return map;
}

std::optional<MapHit> TreemapChartItem::hitAt(QPointF point)
{
    const TreemapTile* tile = tileUnder(point);
    if (!tile)
        return std::nullopt;
    return MapHit { tile->node, tile->size, tile->category, tile->depth };
}

void TreemapChartItem::click(QPointF point)
{
    const TreemapTile* tile = tileUnder(point);
    explorer()->select(tile ? std::optional(tile->node) : std::nullopt);
}

void TreemapChartItem::doubleClickAt(double x, double y)
{
    const TreemapTile* tile = tileUnder({ x, y });
    if (tile && explorer() && tree())
        explorer()->zoom(treemapZoomTarget(*tile, *tree()));
}

void TreemapChartItem::paint(QPainter* painter)
{
    paintTreemap(*painter, { tiles(), hoveredNode(), selectedNode() }, style());
}

} // namespace spacehound
