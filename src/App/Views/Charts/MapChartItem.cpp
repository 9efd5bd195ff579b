#include "MapChartItem.hpp"

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/PaneGeometry.hpp"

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
            rebuild();
        });
        connect(m_scan, &ScanModel::overlayChanged, this, [this] { rebuild(); });
    }
    takeTree();
    Q_EMIT scanChanged();
    rebuild();
}

void MapChartItem::takeTree()
{
    ScanModel::Tree tree = m_scan ? m_scan->tree() : nullptr;
    if (tree == m_tree)
        return;
    m_tree = std::move(tree);
    // Node numbers of the earlier tree mean nothing in this one: start over at its root.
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
}

void MapChartItem::setColoring(const QVariant& coloring)
{
    auto shared = coloring.value<SharedColoring>();
    if (shared == m_coloring)
        return;
    m_coloring = std::move(shared);
    Q_EMIT coloringChanged();
    rebuild();
}

void MapChartItem::setHovered(const QVariant& node)
{
    change(m_hovered, nodeOf(node), [this] { Q_EMIT hoveredChanged(); });
}

void MapChartItem::setSelected(const QVariant& node)
{
    change(m_selected, nodeOf(node), [this] { Q_EMIT selectedChanged(); });
}

QPointF MapChartItem::tooltipCenter(double x, double y) const
{
    const ChartPoint center = PaneGeometry::tooltipCenter({ x, y }, width(), height());
    return { center.x, center.y };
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
