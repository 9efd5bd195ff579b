/*
 * Paints a ring from its RingFrame alone: the track, then the arcs, then the bracket, each over
 * the one before. Angles are shares of a full turn, and the sweep multiplies those of arcs and
 * bracket. shownEmphasis() and shownBracketOpacity() give the looks within a change of highlight,
 * both for painting here and for RingChartItem to record where the next change sets off.
 */
#include "RingPainter.hpp"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "App/ViewCore/RingChart.hpp"
#include "ChartPaths.hpp"
#include "ChartStyle.hpp"

namespace spacehound {

namespace {

constexpr double trackOpacity = 0.35;

void paintArcs(QPainter& painter, const RingGeometry& geometry, const RingFrame& frame, double progress)
{
    std::vector<double> values;
    for (const RingFrame::Slice& slice : frame.slices)
        values.push_back(slice.value);
    const QPointF center(geometry.center.x, geometry.center.y);
    for (const RingSegment& segment : RingChart::segments(values, frame.gap)) {
        // The segments are made from values, which has one entry per slice in the same order, so
        // their index fits frame.slices too.
        const RingFrame::Slice& slice = frame.slices[segment.slice];
        const RingEmphasis emphasis = shownEmphasis(frame, slice.id);
        QColor colour = slice.color;
        // The emphasis weakens the slice's own alpha and does not replace it. setAlphaF() takes 0
        // to 1 only, hence the clamp.
        colour.setAlphaF(static_cast<float>(colour.alphaF() * std::clamp(emphasis.opacity, 0.0, 1.0)));
        // Both ends are scaled, so the arcs open together and keep their proportions: at progress
        // 0.5 an arc from 0.4 to 0.6 is drawn from 0.2 to 0.3. The scale applies to both radii, so
        // at 1.1 radii of 70 and 100 become 77 and 110, and the arc grows thicker too.
        const QPainterPath path = ringSector(center, geometry.innerRadius * emphasis.scale,
            geometry.outerRadius * emphasis.scale, segment.start * progress, segment.end * progress);
        painter.fillPath(path, colour);
    }
}

void paintBracket(QPainter& painter, const RingGeometry& geometry, const RingFrame& frame, double progress,
    const ChartStyle& style)
{
    std::vector<double> values;
    std::vector<std::string> ids;
    for (const RingFrame::Slice& slice : frame.slices) {
        values.push_back(slice.value);
        ids.push_back(slice.id);
    }
    const auto range = RingChart::bracketRange(RingChart::segments(values, frame.gap), ids, frame.bracketed);
    if (!range)
        return;
    QColor colour = style.colour(Palette::limeLine);
    colour.setAlphaF(static_cast<float>(std::clamp(shownBracketOpacity(frame), 0.0, 1.0)));
    // The stroke lies half to each side of the bracket radius: a width of 12 reaches 6 inwards and
    // 6 outwards, and the round caps go 6 past each end.
    QPen pen(colour, frame.bracketWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(ringArc(QPointF(geometry.center.x, geometry.center.y), geometry.bracketRadius,
                           range->low * progress, range->high * progress),
        pen);
}

} // namespace

RingEmphasis shownEmphasis(const RingFrame& frame, const std::string& id)
{
    const RingEmphasis target = RingChart::arcEmphasis(id, frame.highlighted);
    const auto before = frame.emphasisBefore.find(id);
    // A slice added since the change began has no recorded look and takes its target at once. A
    // spring that overshoots to 1.03 shows the target too, not something beyond it.
    if (frame.highlightProgress >= 1 || before == frame.emphasisBefore.end())
        return target;
    return RingChart::blend(before->second, target, frame.highlightProgress);
}

double shownBracketOpacity(const RingFrame& frame)
{
    const double target = RingChart::bracketOpacity(frame.highlighted, frame.bracketed);
    if (frame.highlightProgress >= 1)
        return target;
    // The blend works on a whole emphasis, so the bracket passes a scale of 1 on both sides and
    // only the opacity changes.
    return RingChart::blend({ frame.bracketOpacityBefore, 1 }, { target, 1 }, frame.highlightProgress)
        .opacity;
}

void paintRing(QPainter& painter, QRectF bounds, const RingFrame& frame, const ChartStyle& style)
{
    const RingGeometry geometry
        = RingGeometry::of({ bounds.x(), bounds.y(), bounds.width(), bounds.height() },
            { frame.thickness, frame.bracketWidth, frame.bracketGap, !frame.bracketed.empty() });
    // The spring passes 1 a little; at 1.05 an arc ending at the full turn would run over the
    // first one. std::clamp would let NaN through, so NaN is caught first and shows the whole
    // ring.
    const double progress = std::isnan(frame.progress) ? 1.0 : std::clamp(frame.progress, 0.0, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = style.quaternaryText;
    // Multiplied with the text colour's own alpha: 0.5 becomes 0.175.
    track.setAlphaF(static_cast<float>(track.alphaF() * trackOpacity));
    painter.fillPath(ringSector(QPointF(geometry.center.x, geometry.center.y), geometry.innerRadius,
                         geometry.outerRadius, 0, 1),
        track);
    paintArcs(painter, geometry, frame, progress);
    paintBracket(painter, geometry, frame, progress, style);
    painter.restore();
}

} // namespace spacehound
