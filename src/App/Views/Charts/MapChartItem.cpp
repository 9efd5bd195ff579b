#include "MapChartItem.hpp"

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/PaneGeometry.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"

namespace spacehound {

namespace {

const NodeColoring noColoring;

} // namespace

MapChartItem::MapChartItem(QQuickItem* parent)
    : ChartItem(parent)
{
}

void MapChartItem::setScan(ScanModel* model)
{
    if (model == m_scan)
        return;
    if (m_scan)
        disconnect(m_scan, nullptr, this, nullptr);
    m_scan = model;
    if (m_scan) {
        connect(m_scan, &ScanModel::treeChanged, this, [this] {
            takeTree();
            refresh();
        });
        connect(m_scan, &ScanModel::overlayChanged, this, &MapChartItem::refresh);
    }
    takeTree();
    Q_EMIT scanChanged();
    refresh();
}

void MapChartItem::takeTree()
{
    ScanModel::Tree tree = m_scan ? m_scan->tree() : nullptr;
    if (tree == m_tree)
        return;
    m_tree = std::move(tree);
    // Node numbers of the earlier tree mean nothing in this one: start over at its root, with nothing
    // of it left under the pointer.
    forgetHit();
    change(m_center, 0, [this] { Q_EMIT centerChanged(); });
    change(m_hovered, std::optional<std::int32_t>(), [this] { Q_EMIT hoveredChanged(); });
    change(m_selected, std::optional<std::int32_t>(), [this] { Q_EMIT selectedChanged(); });
}

void MapChartItem::setCenter(int center)
{
    if (center < 0 || (m_tree && center >= m_tree->nodeCount()) || center == m_center)
        return;
    m_center = center;
    Q_EMIT centerChanged();
    recenter();
    forgetHit();
}

void MapChartItem::setColoring(const QVariant& coloring)
{
    auto shared = coloring.value<SharedColoring>();
    if (shared == m_coloring)
        return;
    m_coloring = std::move(shared);
    Q_EMIT coloringChanged();
    refresh();
}

void MapChartItem::refresh()
{
    rebuild();
    // What lies under the pointer may have another colour, or be gone.
    if (m_hit && m_pointer) {
        hoverAt(m_pointer->x(), m_pointer->y());
        // The same node may read otherwise now (staged, say).
        Q_EMIT hitChanged();
    }
}

void MapChartItem::setHovered(const QVariant& node)
{
    change(m_hovered, nodeOf(node), [this] { Q_EMIT hoveredChanged(); });
}

void MapChartItem::setSelected(const QVariant& node)
{
    change(m_selected, nodeOf(node), [this] { Q_EMIT selectedChanged(); });
}

void MapChartItem::setExplorer(SpaceExplorer* explorer)
{
    if (explorer == m_explorer)
        return;
    if (m_explorer)
        disconnect(m_explorer, nullptr, this, nullptr);
    m_explorer = explorer;
    // A new tree leaves nothing of the old one under the pointer, and so no tooltip of it.
    if (m_explorer)
        connect(m_explorer, &SpaceExplorer::treeChanged, this, &MapChartItem::forgetHit);
    forgetHit();
    Q_EMIT explorerChanged();
}

SpaceExplorer* MapChartItem::explorer() const
{
    return m_explorer;
}

QVariantMap MapChartItem::tooltip() const
{
    return m_hit && m_explorer ? m_explorer->tooltip(*m_hit) : QVariantMap();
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
    if (m_explorer)
        click({ x, y });
}

void MapChartItem::doubleClickAt(double x, double y)
{
    clickAt(x, y, Qt::LeftButton);
}

void MapChartItem::leave()
{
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
    return m_scan ? &m_scan->overlay() : nullptr;
}

const NodeColoring& MapChartItem::nodeColoring() const
{
    if (!m_coloring || !m_tree || m_coloring->tree.lock() != m_tree)
        return noColoring;
    return m_coloring->coloring;
}

QVariantMap MapChartItem::describe(
    std::int32_t node, std::uint64_t size, std::optional<ReclaimCategory> category) const
{
    QVariantMap map;
    map.insert(QStringLiteral("node"), node);
    map.insert(QStringLiteral("size"), static_cast<double>(size));
    map.insert(QStringLiteral("category"),
        category ? QString::fromUtf8(
            rawValue(*category).data(), static_cast<qsizetype>(rawValue(*category).size()))
                 : QString());
    if (node >= 0 && m_tree && node < m_tree->nodeCount()) {
        map.insert(QStringLiteral("name"), ModelText::display(m_tree->name(node)));
        map.insert(QStringLiteral("isDirectory"), m_tree->isDirectory(node));
        map.insert(QStringLiteral("isStaged"), nodeColoring().isStaged(node));
    }
    return map;
}

QVariant MapChartItem::nodeVariant(std::optional<std::int32_t> node)
{
    return node ? QVariant(*node) : QVariant();
}

std::optional<std::int32_t> MapChartItem::nodeOf(const QVariant& value)
{
    bool ok = false;
    const int node = value.toInt(&ok);
    if (!value.isValid() || value.isNull() || !ok)
        return std::nullopt;
    return node;
}

} // namespace spacehound
