/*
 * Ties a map chart to its explorer: tree, centre and colouring come in through signals, and
 * pointer hits go back out as hovers. The chart keeps its own tree and centre, taken by takeTree()
 * and followCenter(), and the subclass lays them out in rebuild() or recenter(). Focus and
 * colouring are read from the explorer at each use and count only while they belong to the chart's
 * tree, since node numbers have no meaning outside it.
 */
#include "MapChartItem.hpp"

#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/ViewCore/PaneGeometry.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"

namespace spacehound {

namespace {

// nodeColoring() returns a reference, so the empty colouring has to outlive the call.
const NodeColoring noColoring;

} // namespace

MapChartItem::MapChartItem(QQuickItem* parent)
    : ChartItem(parent)
{
}

void MapChartItem::setExplorer(SpaceExplorer* explorer)
{
    if (!rebind(m_explorer, explorer, this))
        return;
    if (m_explorer) {
        connect(m_explorer, &SpaceExplorer::appChanged, this, &MapChartItem::followScan);
        // The explorer has started afresh on the tree: so does the chart, with nothing of the old tree
        // left under the pointer (and so no tooltip of it).
        connect(m_explorer, &SpaceExplorer::treeChanged, this, [this] {
            // The tree goes first: the layout needs the new tree with its centre, and with the old
            // hit forgotten refresh() does not look under the pointer again.
            takeTree();
            refresh();
        });
        connect(m_explorer, &SpaceExplorer::coloringChanged, this, &MapChartItem::refresh);
        connect(m_explorer, &SpaceExplorer::centerChanged, this, &MapChartItem::followCenter);
        connect(m_explorer, &SpaceExplorer::focusChanged, this, [this] {
            Q_EMIT focusChanged();
            update();
        });
    }
    Q_EMIT explorerChanged();
    // Runs for a null explorer too: takeTree() then drops the tree and rebuild() lays out the
    // chart without one.
    followScan();
}

void MapChartItem::followScan()
{
    // The scan model may be another one now, and for the same one a second connection would
    // refresh twice for each overlay change.
    disconnect(m_overlayConnection);
    if (ScanModel* scan = m_explorer ? m_explorer->scan() : nullptr)
        m_overlayConnection = connect(scan, &ScanModel::overlayChanged, this, &MapChartItem::refresh);
    takeTree();
    refresh();
    Q_EMIT focusChanged();
}

void MapChartItem::takeTree()
{
    ScanModel::Tree tree = m_explorer ? m_explorer->tree() : nullptr;
    // The same tree keeps its hit and its centre; a centre that moves within it comes through
    // followCenter().
    if (tree == m_tree)
        return;
    m_tree = std::move(tree);
    // Node numbers of the earlier tree mean nothing in this one: nothing of it is left under the pointer.
    forgetHit();
    // Taken together with the tree, so that rebuild() does not lay out the new tree around a node
    // number of the old one.
    change(m_center, m_explorer ? m_explorer->center() : 0, [this] { Q_EMIT centerChanged(); });
}

void MapChartItem::followCenter()
{
    const int center = m_explorer ? m_explorer->center() : 0;
    // When takeTree() has already taken the centre along with a new tree, the signal for that
    // centre ends here without a second layout.
    if (!m_tree || center == m_center)
        return;
    m_center = center;
    Q_EMIT centerChanged();
    recenter();
    // The hit's depth was counted from the old centre.
    forgetHit();
}

void MapChartItem::refresh()
{
    rebuild();
    // What lies under the pointer may have another colour, or be gone.
    if (m_hit && m_pointer) {
        // A copy, because hoverAt() overwrites m_hit.
        const std::optional<MapHit> before = m_hit;
        hoverAt(m_pointer->x(), m_pointer->y());
        // The same node may read otherwise now (staged, say); another hit has told so already.
        if (m_hit == before)
            Q_EMIT hitChanged();
    }
}

SpaceExplorer* MapChartItem::explorer() const
{
    return m_explorer;
}

MapTooltip MapChartItem::tooltip() const
{
    // Worked out at each read, so hitChanged has to be sent when the text may differ, even for an
    // equal hit.
    return m_hit && m_explorer ? m_explorer->tooltip(*m_hit) : MapTooltip();
}

QPointF MapChartItem::tooltipCenter() const
{
    const QPointF pointer = m_pointer.value_or(QPointF());
    const ChartPoint center = PaneGeometry::tooltipCenter({ pointer.x(), pointer.y() }, width(), height());
    return { center.x, center.y };
}

void MapChartItem::hoverAt(double x, double y)
{
    const QPointF point(x, y);
    const bool inHole = holeContains(point);
    // The hole is compared as well, since a resized item can move its hole over or away from a
    // resting pointer. An unset m_pointer differs from every point, so the first hover signals.
    if (point != m_pointer || inHole != m_pointerInHole) {
        m_pointer = point;
        m_pointerInHole = inHole;
        Q_EMIT pointerChanged();
    }
    setHit(hitAt(point));
    if (m_explorer)
        m_explorer->hover(m_hit ? std::optional(m_hit->node) : std::nullopt);
}

void MapChartItem::clickAt(double x, double y, int button)
{
    if (button != Qt::LeftButton) {
        hoverAt(x, y);
        return;
    }
    // This check lets click() use explorer() without one of its own, as the sunburst does.
    if (m_explorer)
        click({ x, y });
}

void MapChartItem::doubleClickAt(double x, double y)
{
    clickAt(x, y, Qt::LeftButton);
}

void MapChartItem::leave()
{
    // Read before the reset, so that leaving a second time sends no signal.
    const bool moved = m_pointer || m_pointerInHole;
    m_pointer.reset();
    m_pointerInHole = false;
    if (moved)
        Q_EMIT pointerChanged();
    setHit(std::nullopt);
    if (m_explorer)
        m_explorer->hover(std::nullopt);
}

void MapChartItem::forgetHit()
{
    // m_pointer stays and the explorer is not told. Without a hit, refresh() does not look at the
    // old point either.
    setHit(std::nullopt);
}

void MapChartItem::setHit(std::optional<MapHit> hit)
{
    if (hit == m_hit)
        return;
    m_hit = std::move(hit);
    Q_EMIT hitChanged();
}

const TreeOverlay* MapChartItem::overlay() const
{
    const ScanModel* scan = m_explorer ? m_explorer->scan() : nullptr;
    return scan ? &scan->overlay() : nullptr;
}

const NodeColoring& MapChartItem::nodeColoring() const
{
    const SharedColoring coloring = m_explorer ? m_explorer->mapColoring() : nullptr;
    // A tree that is gone locks to null, which cannot match m_tree, as that is set here.
    if (!coloring || !m_tree || coloring->tree.lock() != m_tree)
        return noColoring;
    return coloring->coloring;
}

const MapFocus* MapChartItem::focus() const
{
    // Null between the explorer's change of tree and the chart's takeTree(); hovered and selected
    // then read as none.
    return m_explorer && m_tree && m_explorer->tree() == m_tree ? &m_explorer->focus() : nullptr;
}

std::optional<std::int32_t> MapChartItem::hoveredNode() const
{
    return focus() ? focus()->hovered : std::nullopt;
}

std::optional<std::int32_t> MapChartItem::selectedNode() const
{
    return focus() ? focus()->selected : std::nullopt;
}

QVariantMap MapChartItem::describe(
    std::int32_t node, std::uint64_t size, std::optional<ReclaimCategory> category) const
{
    QVariantMap map;
    map.insert(QStringLiteral("node"), node);
    // QML numbers are doubles: sizes are exact up to 2^53.
    map.insert(QStringLiteral("size"), static_cast<double>(size));
    map.insert(QStringLiteral("category"),
        category ? QString::fromUtf8(
            rawValue(*category).data(), static_cast<qsizetype>(rawValue(*category).size()))
                 : QString());
    // In a tree of 5 nodes, node 4 gets these keys, while 5 and the smaller items' -1 go without
    // them.
    if (node >= 0 && m_tree && node < m_tree->nodeCount()) {
        map.insert(QStringLiteral("name"), ModelText::display(m_tree->name(node)));
        map.insert(QStringLiteral("isDirectory"), m_tree->isDirectory(node));
        map.insert(QStringLiteral("isStaged"), nodeColoring().isStaged(node));
    }
    return map;
}

QVariant MapChartItem::nodeVariant(std::optional<std::int32_t> node)
{
    // Node 0 is a real node, so none has to be an invalid QVariant, not a number.
    return node ? QVariant(*node) : QVariant();
}

} // namespace spacehound
