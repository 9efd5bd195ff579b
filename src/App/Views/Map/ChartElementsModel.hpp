#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "App/Views/Charts/MapChartItem.hpp"

namespace spacehound {

// The elements a map chart shows assistive technologies: one row per ring-1 segment of the sunburst or
// depth-1 tile of the treemap, as the chart lays them out now. A pane makes one button per row. Follows
// the chart; the rows are replaced only when what they say changes. Main thread only.
class ChartElementsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // A SunburstChart or a TreemapChart; anything else gives no rows.
    Q_PROPERTY(QQuickItem* chart READ chart WRITE setChart NOTIFY chartChanged)

public:
    enum Role {
        NodeRole = Qt::UserRole + 1,
        NameRole,
        ValueRole, // "1.2 MB, 30%, reclaimable Caches" in the sunburst, the size in the treemap
    };

    explicit ChartElementsModel(QObject* parent = nullptr);

    [[nodiscard]] QQuickItem* chart() const { return m_chart; }
    void setChart(QQuickItem* item);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void chartChanged();

private:
    void refresh();

    QPointer<MapChartItem> m_chart;
    std::vector<ChartElement> m_elements;
};

} // namespace spacehound
