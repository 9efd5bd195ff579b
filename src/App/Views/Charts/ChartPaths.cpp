/*
 * Builds ring outlines as Qt paths, turning clockwise fractions of a turn into Qt's angles, which
 * run the other way.
 */
#include "ChartPaths.hpp"

#include <QRectF>

namespace spacehound {

namespace {

QRectF circle(QPointF center, double radius)
{
    return { center.x() - radius, center.y() - radius, 2 * radius, 2 * radius };
}

// Qt counts degrees counter-clockwise from three o'clock; a fraction of a turn runs clockwise from twelve.
double qtDegrees(double fraction)
{
    // Fraction 0 gives 90 (twelve o'clock), 0.25 gives 0 (three o'clock) and 0.5 gives -90 (six
    // o'clock).
    return 90 - 360 * fraction;
}

} // namespace

QPainterPath ringSector(QPointF center, double innerRadius, double outerRadius, double start, double end)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Written as negated comparisons so that a not-a-number argument also yields the empty path.
    if (!(end > start) || !(outerRadius > 0))
        return path;
    const double from = qtDegrees(start);
    // A negative sweep runs clockwise: from 0 to 0.25 it is -90 degrees, starting at 90.
    const double sweep = -360 * (end - start);
    path.arcMoveTo(circle(center, outerRadius), from);
    path.arcTo(circle(center, outerRadius), from, sweep);
    // arcTo first draws a line from the current point to the arc's start, which makes the sector's
    // straight edge; the reversed sweep then leads back to the starting angle.
    if (innerRadius > 0)
        path.arcTo(circle(center, innerRadius), from + sweep, -sweep);
    else
        path.lineTo(center);
    path.closeSubpath();
    return path;
}

QPainterPath ringArc(QPointF center, double radius, double start, double end)
{
    QPainterPath path;
    if (!(end > start) || !(radius > 0))
        return path;
    path.arcMoveTo(circle(center, radius), qtDegrees(start));
    path.arcTo(circle(center, radius), qtDegrees(start), -360 * (end - start));
    return path;
}

} // namespace spacehound
