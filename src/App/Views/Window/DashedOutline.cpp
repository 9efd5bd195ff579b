/*
 * Paints a filled rounded rectangle with a dashed border kept inside the item's bounds; a line
 * width of zero or less leaves just the fill.
 */
#include "DashedOutline.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace spacehound {

DashedOutline::DashedOutline(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DashedOutline::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(), height());
    QPainterPath shape;
    shape.addRoundedRect(bounds, m_radius, m_radius);
    painter->fillPath(shape, m_fill);
    if (m_lineWidth <= 0)
        return;
    // Inside the edge: the stroke's centre line runs half a line width in.
    const qreal inset = m_lineWidth / 2;
    QPen pen(m_stroke, m_lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // With a dash of 6 and a line width of 2 the pattern entry is 3.
    pen.setDashPattern({ m_dash / m_lineWidth, m_gap / m_lineWidth }); // in line widths
    pen.setDashOffset(0);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The radius shrinks with the inset to keep both curves concentric: radius 8 and line width 2
    // give 7.
    painter->drawRoundedRect(
        bounds.adjusted(inset, inset, -inset, -inset), m_radius - inset, m_radius - inset);
}

} // namespace spacehound
