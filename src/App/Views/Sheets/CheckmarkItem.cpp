/*
 * Strokes a check mark cut to a share of its length: each setter stores its value, signals it and
 * schedules a repaint, and paint() fits the whole mark to the item's current size before trimming
 * it.
 */
#include "CheckmarkItem.hpp"

#include <QPainter>
#include <QPainterPath>

#include "App/ViewCore/Checkmark.hpp"

namespace spacehound {

CheckmarkItem::CheckmarkItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CheckmarkItem::setDrawn(double drawn)
{
    // An unchanged value costs neither a signal nor a repaint.
    if (drawn == m_drawn)
        return;
    m_drawn = drawn;
    Q_EMIT drawnChanged();
    update();
}

void CheckmarkItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void CheckmarkItem::setLineWidth(double width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    Q_EMIT lineWidthChanged();
    update();
}

void CheckmarkItem::paint(QPainter* painter)
{
    // The stroke's round ends stay inside the item.
    const double inset = m_lineWidth / 2;
    // With the default width of 7 the inset is 3.5, so an item 100 wide leaves 93 for the points.
    const auto points
        = trimmedPolyline(checkmarkPoints(inset, inset, width() - 2 * inset, height() - 2 * inset), m_drawn);
    // A line needs two points, and front() below must not be called on an empty result.
    if (points.size() < 2)
        return;
    QPainterPath path({ points.front().x, points.front().y });
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(path, pen);
}

} // namespace spacehound
