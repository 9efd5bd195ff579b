/*
 * Paints one frame of the ring chart. The geometry is derived once from the view's size and the
 * layout's depth, then each segment is placed for the frame's transition and progress, filled,
 * outlined and, if selected, marked. Nothing is kept between calls, so the frame carries all
 * changing state and its layout must outlive the call.
 */
#include "SunburstPainter.hpp"

#include <QPainter>
#include <QPen>

#include "ChartPaths.hpp"
#include "ChartStyle.hpp"

namespace spacehound {

namespace {

constexpr double hoveredOpacity = 0.78;
constexpr double outlineWidth = 1;
constexpr double selectionInset = 1.5;
constexpr double selectionWidth = 2.5;

void paintSelection(
    QPainter& painter, QPointF center, const DrawnSegment& drawn, double holeRadius, const ChartStyle& style)
{
    // A stroke is centred on its path, so 2.5 reaches 1.25 to either side, and the inset of 1.5
    // keeps it within the segment's own radii.
    const QPainterPath outline = ringSector(center, std::max(drawn.innerRadius + selectionInset, holeRadius),
        drawn.outerRadius - selectionInset, drawn.start, drawn.end);
    painter.strokePath(outline, QPen(style.colour(Palette::accent), selectionWidth));
}

} // namespace

void paintSunburst(QPainter& painter, QSizeF size, const SunburstFrame& frame, const ChartStyle& style)
{
    if (!frame.layout || frame.layout->segments.empty())
        return;
    const SunburstLayout& layout = *frame.layout;
    const SunburstGeometry geometry = SunburstGeometry::forSize(size.width(), size.height(), layout.maxDepth);
    const QPointF center(geometry.center.x, geometry.center.y);
    const QPen outline(style.windowBackground, outlineWidth);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const SunburstSegment& segment : layout.segments) {
        const auto drawn = drawnSegment(segment, frame.transition, frame.progress, geometry, layout.maxDepth);
        // No value means that the segment has nothing to show at this point of the transition.
        if (!drawn)
            continue;
        QColor colour = style.fill(sunburstFill(segment));
        double opacity = drawn->opacity;
        if (frame.hovered && *frame.hovered == segment.node)
            opacity *= hoveredOpacity;
        // Opacities multiply: a hovered segment that the transition draws at 0.5 gets 0.5 × 0.78 =
        // 0.39 of its fill's alpha, while its outline stays at full strength.
        colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
        const QPainterPath path
            = ringSector(center, drawn->innerRadius, drawn->outerRadius, drawn->start, drawn->end);
        painter.fillPath(path, colour);
        painter.strokePath(path, outline);
        // Smaller items have no node of their own to select.
        if (frame.selected && *frame.selected == segment.node && !segment.isSmallerItems())
            paintSelection(painter, center, *drawn, geometry.holeRadius, style);
    }
    painter.restore();
}

} // namespace spacehound
