#pragma once

#include "App/ViewCore/ChartGeometry.hpp"

// Where the map's chart panes put what they lay over a chart, and how the sunburst's zoom moves.
namespace spacehound::PaneGeometry {

// The centre of a tooltip for the pointer at `pointer` in a pane of `width` x `height`: below and to the
// right of the pointer, flipped to the other side near the right or bottom edge, and never closer than
// half an assumed tooltip (220 x 82) to the top left corner.
[[nodiscard]] ChartPoint tooltipCenter(ChartPoint pointer, double width, double height);

// True when `point` lies strictly inside the sunburst's hole (a point on its edge lies in the first ring).
[[nodiscard]] bool holeContains(ChartPoint point, double width, double height);

// The side of the square the centre label fills: 1.7 times the hole's radius.
[[nodiscard]] double centerLabelSide(double width, double height);

// How long a zoom moves: until the spring below has settled to a thousandth.
inline constexpr double zoomSeconds = 0.76;

// The zoom's progress `seconds` after it began: a spring with a response of 0.62 s and a damping
// fraction of 0.9 moving from 0 to 1 (it may pass 1 by a little before it settles; the chart clamps).
[[nodiscard]] double springProgress(double seconds);

} // namespace spacehound::PaneGeometry
