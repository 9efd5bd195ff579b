#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "App/Models/AppUsageModel.hpp"
#include "App/Views/Charts/ChartItem.hpp"

namespace spacehound {

// One series of the usage card: the shown application's processor or memory readings over time as a line
// with the area under it at 18 % of the line's colour, no time axis, and about three round values on the
// trailing edge with their grid lines ("13%"; "45 MB", "0"). Reads the usage model's history itself and
// repaints when it changes. GUI thread only.
class UsageChartItem : public spacehound::ChartItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(UsageChart)
    Q_PROPERTY(spacehound::AppUsageModel* usage READ usage WRITE setUsage NOTIFY usageChanged)
    Q_PROPERTY(Series series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // "Now 13%", the latest value as the axis writes it; "" without readings.
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY pointsChanged)
    Q_PROPERTY(int pointCount READ pointCount NOTIFY pointsChanged)

public:
    enum class Series { cpu, memory };
    Q_ENUM(Series)

    static constexpr int desiredTicks = 3;
    static constexpr double areaOpacity = 0.18;

    explicit UsageChartItem(QQuickItem* parent = nullptr);

    [[nodiscard]] AppUsageModel* usage() const { return m_usage; }
    void setUsage(AppUsageModel* usage);
    [[nodiscard]] Series series() const { return m_series; }
    void setSeries(Series series);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] QString accessibleValue() const;
    [[nodiscard]] int pointCount() const;

    // The axis's text of a value in this series.
    [[nodiscard]] QString label(double value) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void usageChanged();
    void seriesChanged();
    void colorChanged();
    void pointsChanged();

private:
    [[nodiscard]] double valueOf(const AppUsageModel::Point& point) const;

    QPointer<AppUsageModel> m_usage;
    Series m_series = Series::cpu;
    QColor m_color;
};

} // namespace spacehound
