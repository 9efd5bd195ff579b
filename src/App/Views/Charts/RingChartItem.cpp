#include "RingChartItem.hpp"

#include <QColor>
#include <QPainter>

namespace spacehound {

RingChartItem::RingChartItem(QQuickItem* parent)
    : ChartItem(parent)
{
}

void RingChartItem::setSlices(const QVariantList& slices)
{
    if (slices == m_slices)
        return;
    m_slices = slices;
    m_frame.slices.clear();
    for (const QVariant& entry : slices) {
        const QVariantMap slice = entry.toMap();
        m_frame.slices.push_back({ slice.value(QStringLiteral("id")).toString().toStdString(),
            slice.value(QStringLiteral("value")).toDouble(),
            slice.value(QStringLiteral("color")).value<QColor>() });
    }
    Q_EMIT slicesChanged();
    update();
}

void RingChartItem::setStyleValue(double& field, double value)
{
    change(field, value, [this] { Q_EMIT styleChanged(); });
}

void RingChartItem::setThickness(double thickness)
{
    setStyleValue(m_frame.thickness, thickness);
}

void RingChartItem::setGap(double gap)
{
    setStyleValue(m_frame.gap, gap);
}

void RingChartItem::setBracketWidth(double width)
{
    setStyleValue(m_frame.bracketWidth, width);
}

void RingChartItem::setBracketGap(double gap)
{
    setStyleValue(m_frame.bracketGap, gap);
}

QString RingChartItem::highlighted() const
{
    return textOf(m_frame.highlighted);
}

void RingChartItem::setHighlighted(const QString& id)
{
    change(m_frame.highlighted, idOf(id), [this] { Q_EMIT highlightedChanged(); });
}

QStringList RingChartItem::bracketed() const
{
    QStringList ids;
    for (const std::string& id : m_frame.bracketed)
        ids.append(QString::fromStdString(id));
    return ids;
}

void RingChartItem::setBracketed(const QStringList& ids)
{
    std::set<std::string, std::less<>> value;
    for (const QString& id : ids)
        value.insert(id.toStdString());
    change(m_frame.bracketed, std::move(value), [this] { Q_EMIT styleChanged(); });
}

void RingChartItem::setProgress(double progress)
{
    change(m_frame.progress, progress, [this] { Q_EMIT progressChanged(); });
}

void RingChartItem::paint(QPainter* painter)
{
    paintRing(*painter, QRectF(0, 0, width(), height()), m_frame, style());
}

} // namespace spacehound
