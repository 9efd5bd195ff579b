#include "GrowthSeries.hpp"

#include <algorithm>
#include <cmath>

#include "App/ViewCore/HistoryTexts.hpp"

namespace spacehound {

namespace {

// Snapshots taken at one moment still get an axis that spans some time.
constexpr double shortestSpanMs = 60'000;
// The share of the span the date axis reaches past the first and the last snapshot.
constexpr double axisMargin = 0.02;

} // namespace

GrowthSeries::GrowthSeries(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void GrowthSeries::setHistory(const std::vector<SnapshotSummary>& history)
{
    std::vector<Point> points;
    double largest = 0;
    for (const SnapshotSummary& summary : history) {
        points.push_back(
            { summary.date.secondsSince1970 * 1000.0, HistoryTexts::gigabytes(summary.totalAllocated) });
        largest = std::max(largest, points.back().gigabytes);
    }
    if (points == m_points)
        return;
    beginResetModel();
    m_points = std::move(points);
    m_top = HistoryTexts::scaleTop(largest);
    endResetModel();
    Q_EMIT rangeChanged();
}

// The date axis reaches a little past the first and the last snapshot, whole milliseconds outward, so
// that their point marks are drawn whole: a snapshot's date has a fraction of a millisecond, and a mark
// past the axis's end is not drawn at all.
std::pair<double, double> GrowthSeries::dateRange() const
{
    const double first = m_points.front().milliseconds;
    const double last
        = m_points.back().milliseconds > first ? m_points.back().milliseconds : first + shortestSpanMs;
    const double margin = (last - first) * axisMargin;
    return { std::floor(first - margin), std::ceil(last + margin) };
}

QDateTime GrowthSeries::firstDate() const
{
    return m_points.empty() ? QDateTime()
                            : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(dateRange().first));
}

QDateTime GrowthSeries::lastDate() const
{
    return m_points.empty() ? QDateTime()
                            : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(dateRange().second));
}

QString GrowthSeries::dateFormat() const
{
    const double spanMs = m_points.empty() ? 0 : m_points.back().milliseconds - m_points.front().milliseconds;
    return QString::fromStdString(HistoryTexts::growthDateFormat(spanMs / 1000));
}

int GrowthSeries::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int GrowthSeries::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant GrowthSeries::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Point& point = m_points[static_cast<std::size_t>(index.row())];
    return index.column() == 0 ? point.milliseconds : point.gigabytes;
}

} // namespace spacehound
