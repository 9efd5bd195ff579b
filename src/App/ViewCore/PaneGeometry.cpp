/*
 * Places the tooltip and centre label over a chart and times the zoom. The hole's test and the
 * label's size both take their radius from `SunburstGeometry::forSize` with the same ring count,
 * so they agree for a given pane size.
 */
#include "App/ViewCore/PaneGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "App/ViewCore/Spring.hpp"
#include "App/ViewCore/SunburstLayout.hpp"

namespace spacehound::PaneGeometry {

namespace {

// Half the assumed tooltip, plus the gap between pointer and tooltip.
constexpr double halfWidth = 110;
constexpr double halfHeight = 41;
constexpr double gapRight = 16;
constexpr double gapBelow = 18;
constexpr double labelShareOfHole = 1.7;
constexpr Spring zoom { 0.62, 0.9 };

} // namespace

ChartPoint tooltipCenter(ChartPoint pointer, double width, double height)
{
    const double across = gapRight + halfWidth;
    const double down = gapBelow + halfHeight;
    double x = pointer.x + across;
    double y = pointer.y + down;
    // The far edge decides the flip: in a pane 400 wide, a pointer at 300 would need 300 + 16 +
    // 220 = 536, so the centre moves to 300 - 126 = 174.
    if (pointer.x + gapRight + 2 * halfWidth > width)
        x = pointer.x - across;
    if (pointer.y + gapBelow + 2 * halfHeight > height)
        y = pointer.y - down;
    // Applied after the flip, which can push the centre past the top or left edge in a small pane.
    return { std::max(x, halfWidth), std::max(y, halfHeight) };
}

bool holeContains(ChartPoint point, double width, double height)
{
    const SunburstGeometry geometry = SunburstGeometry::forSize(width, height, SunburstLayout::rings);
    return std::hypot(point.x - geometry.center.x, point.y - geometry.center.y) < geometry.holeRadius;
}

double centerLabelSide(double width, double height)
{
    return SunburstGeometry::forSize(width, height, SunburstLayout::rings).holeRadius * labelShareOfHole;
}

double springProgress(double seconds)
{
    return zoom.progress(seconds);
}

} // namespace spacehound::PaneGeometry
