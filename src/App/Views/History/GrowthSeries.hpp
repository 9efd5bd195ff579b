#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

#include "Persistence/SnapshotSummary.hpp"

namespace spacehound {

// The points of the growth chart: one row per snapshot of one folder, oldest first, with the snapshot's
// date (column 0, milliseconds since 1970, as the chart's date axis takes it) and its total size in
// decimal gigabytes (column 1); and the axes' ranges: the dates from the first to the last snapshot (a
// minute from the first when all were taken at once) with a small margin either side, the sizes from 0 to
// a round value at or above the largest. A chart's mapper reads the columns. Made by the
// history presenter; main thread only.
class GrowthSeries : public QAbstractTableModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime firstDate READ firstDate NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime lastDate READ lastDate NOTIFY rangeChanged)
    Q_PROPERTY(double top READ top NOTIFY rangeChanged)
    Q_PROPERTY(QString dateFormat READ dateFormat NOTIFY rangeChanged)

public:
    struct Point {
        double milliseconds = 0;
        double gigabytes = 0;

        friend bool operator==(const Point&, const Point&) = default;
    };

    explicit GrowthSeries(QObject* parent = nullptr);

    // `history` holds one folder's snapshots, oldest first.
    void setHistory(const std::vector<SnapshotSummary>& history);

    [[nodiscard]] const std::vector<Point>& points() const { return m_points; }
    [[nodiscard]] int count() const { return static_cast<int>(m_points.size()); }
    [[nodiscard]] QDateTime firstDate() const;
    [[nodiscard]] QDateTime lastDate() const;
    [[nodiscard]] double top() const { return m_top; }
    // The date axis's label format for the span of the snapshots.
    [[nodiscard]] QString dateFormat() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    void rangeChanged();

private:
    // The date axis's ends in milliseconds since 1970; there is at least one point.
    [[nodiscard]] std::pair<double, double> dateRange() const;

    std::vector<Point> m_points;
    double m_top = 1;
};

} // namespace spacehound
