/*
 * Computes the radii, arcs, bracket and highlight looks of a ring chart, without drawing. Values
 * become fractions of one total, laid end to end as segments that remember the index of their
 * slice. The bracket is then found from those segments and the slice ids, so ids and values must
 * come from the same list in the same order.
 */
#include "App/ViewCore/RingChart.hpp"

#include <algorithm>
#include <cmath>

namespace spacehound {

RingGeometry RingGeometry::of(ChartRect frame, const Style& style)
{
    RingGeometry geometry;
    geometry.center = { frame.x + frame.width / 2, frame.y + frame.height / 2 };
    const double frameRadius = std::max(std::min(frame.width, frame.height) / 2, 0.0);
    // With the default style in a 200 x 200 frame, the inset is 12 + 4 = 16, so the arcs span
    // radii 54 to 84 and the bracket's stroke, centred at 94, spans 88 to 100.
    const double inset = style.hasBracketed ? style.bracketWidth + style.bracketGap : 0;
    geometry.outerRadius = std::max(frameRadius - inset, 0.0);
    geometry.innerRadius = std::max(geometry.outerRadius - style.thickness, 0.0);
    geometry.bracketRadius = std::max(frameRadius - style.bracketWidth / 2, 0.0);
    return geometry;
}

namespace RingChart {

namespace {

bool drawsArc(double value)
{
    // Not-a-number and infinite values get no arc: they would make every fraction not-a-number.
    return value > 0 && std::isfinite(value);
}

} // namespace

double total(std::span<const double> values)
{
    double sum = 0;
    for (const double value : values) {
        if (drawsArc(value))
            sum += value;
    }
    // The lower limit also keeps the division in `segments` from dividing by zero when no value
    // counts.
    return std::max(sum, 1.0);
}

std::vector<RingSegment> segments(std::span<const double> values, double gap)
{
    const double sum = total(values);
    std::vector<RingSegment> out;
    double cursor = 0;
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Skipped values still use up an index, so `slice` keeps pointing into the caller's full
        // list.
        if (!drawsArc(values[index]))
            continue;
        const double fraction = values[index] / sum;
        const double next = cursor + fraction;
        // Values 3 and 1 with a gap of 0.01 give 0 to 0.74 and 0.75 to 0.99. Narrow arcs keep
        // their full width, or the gap would eat much of them.
        const double end = 3 * gap < fraction ? next - gap : next;
        out.push_back({ index, cursor, std::max(end, cursor) });
        // Moves on by the full fraction, not the shortened end, so gaps do not shift later arcs.
        cursor = next;
    }
    return out;
}

std::optional<RingBracket> bracketRange(std::span<const RingSegment> segments,
    std::span<const std::string> ids, const std::set<std::string, std::less<>>& bracketed)
{
    std::optional<RingBracket> range;
    for (const RingSegment& segment : segments) {
        // The index is checked first, so a list of ids shorter than the slices is never read past
        // its end.
        if (segment.slice >= ids.size() || !bracketed.contains(ids[segment.slice]))
            continue;
        if (!range)
            range = RingBracket { segment.start, segment.end };
        // One span covers everything bracketed, including other slices that lie between.
        range->low = std::min(range->low, segment.start);
        range->high = std::max(range->high, segment.end);
    }
    // An arc too thin to have any width leaves nothing to draw.
    if (range && !(range->high > range->low))
        return std::nullopt;
    return range;
}

RingEmphasis arcEmphasis(const std::string& id, const std::optional<std::string>& highlighted)
{
    if (!highlighted)
        return {};
    return *highlighted == id ? RingEmphasis { 1, enlarged } : RingEmphasis { dimmed, 1 };
}

double bracketOpacity(
    const std::optional<std::string>& highlighted, const std::set<std::string, std::less<>>& bracketed)
{
    return !highlighted || bracketed.contains(*highlighted) ? 1.0 : dimmed;
}

RingEmphasis blend(RingEmphasis from, RingEmphasis to, double mix)
{
    return { from.opacity + (to.opacity - from.opacity) * mix, from.scale + (to.scale - from.scale) * mix };
}

std::vector<double> valuesOf(std::span<const RingSlice> slices)
{
    std::vector<double> values;
    values.reserve(slices.size());
    for (const RingSlice& slice : slices)
        values.push_back(slice.value);
    return values;
}

std::vector<std::string> idsOf(std::span<const RingSlice> slices)
{
    std::vector<std::string> ids;
    ids.reserve(slices.size());
    for (const RingSlice& slice : slices)
        ids.push_back(slice.id);
    return ids;
}

} // namespace RingChart

} // namespace spacehound
