#pragma once

#include <QPainterPath>
#include <QPointF>

namespace spacehound {

// The outline of a ring sector between two radii and two fractions of a turn (0 at twelve o'clock,
// clockwise on screen): the outer arc from start to end, then the inner arc back. An inner radius of 0
// gives a pie wedge. Empty when end is not after start.
[[nodiscard]] QPainterPath ringSector(
    QPointF center, double innerRadius, double outerRadius, double start, double end);

// An open arc along one radius from `start` to `end` (fractions of a turn, clockwise), for strokes.
[[nodiscard]] QPainterPath ringArc(QPointF center, double radius, double start, double end);

} // namespace spacehound
