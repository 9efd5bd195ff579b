/*
 * Copies the elements of a chart into rows and reads them again whenever the chart signals a
 * change. setChart moves the signal connection from the old chart to the new one, and refresh
 * compares the new elements with the stored copy before it resets the model.
 */
#include "ChartElementsModel.hpp"

namespace spacehound {

ChartElementsModel::ChartElementsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ChartElementsModel::setChart(QQuickItem* item)
{
    // An item of another type casts to null and is treated like no chart, which leaves the list
    // empty.
    auto* chart = qobject_cast<MapChartItem*>(item);
    if (m_chart == chart)
        return;
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart)
        connect(m_chart, &MapChartItem::elementsChanged, this, &ChartElementsModel::refresh);
    // Refreshing before chartChanged lets its listeners find the rows of the new chart.
    refresh();
    Q_EMIT chartChanged();
}

void ChartElementsModel::refresh()
{
    std::vector<ChartElement> elements = m_chart ? m_chart->elements() : std::vector<ChartElement> {};
    // A resize lays the tiles out anew with the same items: the buttons stay.
    if (elements == m_elements)
        return;
    beginResetModel();
    m_elements = std::move(elements);
    endResetModel();
}

int ChartElementsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_elements.size());
}

QVariant ChartElementsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ChartElement& element = m_elements[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NodeRole:
        return element.node;
    case NameRole:
        return element.name;
    case ValueRole:
        return element.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChartElementsModel::roleNames() const
{
    return { { NodeRole, "node" }, { NameRole, "name" }, { ValueRole, "value" } };
}

} // namespace spacehound
