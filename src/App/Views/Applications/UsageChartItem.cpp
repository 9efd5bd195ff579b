/*
 * Draws one series of the usage model's history as a line chart and describes its latest value in
 * words. paint() turns the history into samples, measures the axis labels to reserve room on the
 * right, has UsageChart::layout() place everything, and then draws grid and labels, area and line
 * in that order. Nothing is cached between paints, so a change of the history needs no more than
 * update().
 */
#include "UsageChartItem.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/AppTexts.hpp"
#include "App/ViewCore/UsageChart.hpp"

namespace spacehound {

namespace {

// Labels stand this far from the plot's trailing edge.
constexpr double labelGap = 6;

QPointF toQt(ChartPoint point)
{
    return { point.x, point.y };
}

} // namespace

UsageChartItem::UsageChartItem(QQuickItem* parent)
    : ChartItem(parent)
{
}

void UsageChartItem::setUsage(AppUsageModel* usage)
{
    if (usage == m_usage)
        return;
    // Without this the former model would go on repainting the chart. A model that was destroyed
    // has already cleared the QPointer and dropped its connections.
    if (m_usage)
        disconnect(m_usage, nullptr, this, nullptr);
    m_usage = usage;
    if (m_usage) {
        connect(m_usage, &AppUsageModel::historyChanged, this, [this] {
            Q_EMIT pointsChanged();
            update();
        });
    }
    Q_EMIT usageChanged();
    Q_EMIT pointsChanged();
    update();
}

void UsageChartItem::setSeries(Series series)
{
    // The accessible value is read from the chosen series, so pointsChanged() goes out although
    // the history is the same.
    change(m_series, series, [this] {
        Q_EMIT seriesChanged();
        Q_EMIT pointsChanged();
    });
}

void UsageChartItem::setColor(const QColor& color)
{
    change(m_color, color, [this] { Q_EMIT colorChanged(); });
}

double UsageChartItem::valueOf(const AppUsageModel::Point& point) const
{
    return m_series == Series::cpu ? point.cpuPercent : static_cast<double>(point.memoryBytes);
}

int UsageChartItem::pointCount() const
{
    return m_usage ? static_cast<int>(m_usage->history().size()) : 0;
}

QString UsageChartItem::label(double value) const
{
    if (m_series == Series::cpu)
        return ModelText::display(AppTexts::cpuLabel(value));
    return ModelText::display(AppTexts::memoryLabel(value, ModelText::decimalSeparator()));
}

QString UsageChartItem::accessibleValue() const
{
    // back() on an empty history would be undefined, so this test has to come first.
    if (!m_usage || m_usage->history().empty())
        return {};
    return QStringLiteral("Now ") + label(valueOf(m_usage->history().back()));
}

void UsageChartItem::paint(QPainter* painter)
{
    if (!m_usage)
        return;
    const ChartStyle chartStyle = style();
    const QFont font = chartStyle.caption2();
    const QFontMetricsF metrics(font);
    std::vector<UsageChart::Sample> samples;
    samples.reserve(m_usage->history().size());
    for (const AppUsageModel::Point& point : m_usage->history())
        samples.push_back({ point.date.secondsSince1970, valueOf(point) });
    // Room on the right for the widest label the axis may need.
    double maximum = 0;
    // Starting from 0 means that an empty history still gives the axis a maximum to work with.
    for (const UsageChart::Sample& sample : samples)
        maximum = std::max(maximum, sample.value);
    // The plot's width depends on the label width, so the labels are measured before the layout.
    // axisValues() and layout() must get the same tick settings, or the reserved room may not fit
    // the labels drawn.
    double labelWidth = 0;
    for (const double value : UsageChart::axisValues(maximum, desiredTicks, 1))
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label(value)));
    const UsageChart::Frame frame
        = UsageChart::layout(samples, { 0, 0, width(), height() }, labelWidth + labelGap, desiredTicks, 1);

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font);
    for (const UsageChart::Tick& tick : frame.ticks) {
        painter->setPen(QPen(chartStyle.quaternaryText, 1));
        painter->drawLine(QPointF(frame.plot.minX(), tick.y), QPointF(frame.plot.maxX(), tick.y));
        painter->setPen(chartStyle.secondaryText);
        // Centres the label on its grid line: with a text height of 12 and a tick at y = 40, the
        // box runs from 34 to 46.
        const QRectF box(
            frame.plot.maxX() + labelGap, tick.y - metrics.height() / 2, labelWidth, metrics.height());
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label(tick.value));
    }
    if (!frame.area.empty()) {
        QPainterPath area;
        area.moveTo(toQt(frame.area.front()));
        for (std::size_t at = 1; at < frame.area.size(); ++at)
            area.lineTo(toQt(frame.area[at]));
        area.closeSubpath();
        QColor fill = m_color;
        // Scales the colour's own alpha instead of replacing it: an opaque colour is filled at
        // 0.18, a half transparent one at 0.09.
        fill.setAlphaF(static_cast<float>(areaOpacity * m_color.alphaF()));
        painter->fillPath(area, fill);
    }
    // A single reading makes no line, so at least two points are needed. The line comes after the
    // area so that it lies on top.
    if (frame.line.size() >= 2) {
        QPainterPath line;
        line.moveTo(toQt(frame.line.front()));
        for (std::size_t at = 1; at < frame.line.size(); ++at)
            line.lineTo(toQt(frame.line[at]));
        painter->setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(line);
    }
}

} // namespace spacehound
