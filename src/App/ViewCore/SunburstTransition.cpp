/*
 * Works out how the chart moves when its centre changes and where a segment stands at a moment of
 * that move. The transition records the one segment that links the old and new layouts. Each
 * segment of the new layout is then interpolated from its place in the old picture to its own, and
 * only afterwards converted to radii. At progress 1 both zooms end on the segment's own ring and
 * span at full opacity.
 */
#include "App/ViewCore/SunburstTransition.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ScanEngine/ScanTree.hpp"

namespace spacehound {

namespace {

constexpr double ringSlack = 0.001;
constexpr double thinnest = 0.0002;
constexpr double epsilon = 0.000000001;
constexpr double dimmedAtZoomIn = 0.35;

struct Placement {
    double ring = 0;
    double start = 0;
    double end = 0;
    double opacity = 1;
};

Placement zoomIn(const SunburstSegment& segment, const SunburstTransition& transition, double p)
{
    const auto move = [&](double a) {
        // At p 0 the new layout is squeezed into the segment its centre had before: with a span of
        // 0.25 to 0.5, a fraction of 0.5 starts at 0.375.
        const double from = transition.start + (transition.end - transition.start) * a;
        return from + (a - from) * p;
    };
    return { segment.depth + (1 - p) * transition.depth, move(segment.start), move(segment.end),
        dimmedAtZoomIn + (1 - dimmedAtZoomIn) * p };
}

Placement zoomOut(const SunburstSegment& segment, const SunburstTransition& transition, double p)
{
    const double width = std::max(transition.end - transition.start, epsilon);
    const auto move = [&](double a) {
        // The inverse of the zoom in: at p 0 the old centre's span fills the turn, so with 0.25 to
        // 0.5 a fraction of 0.375 starts at 0.5. Segments wholly outside the span clamp to zero
        // width.
        const double from = (a - transition.start) / width;
        return std::clamp(from + (a - from) * p, 0.0, 1.0);
    };
    // Segments below the old centre were part of the old picture and stay opaque; the others fade
    // in. The tolerance absorbs rounding at the span's edges.
    const bool insideOldCentre = segment.depth > transition.depth
        && transition.start - epsilon <= segment.start && segment.end <= transition.end + epsilon;
    return { (segment.depth - transition.depth) + p * transition.depth, move(segment.start),
        move(segment.end), insideOldCentre ? 1.0 : p };
}

} // namespace

SunburstTransition SunburstTransition::between(
    const SunburstLayout* previous, const SunburstLayout& next, const ScanTree& tree)
{
    if (!previous)
        return {};
    // Ancestry alone is not enough: a folder that was folded or lies beyond the last ring has no
    // segment, and then nothing animates.
    if (tree.isAncestor(previous->center, next.center)) {
        if (const SunburstSegment* segment = previous->segment(next.center))
            return { Kind::zoomIn, segment->start, segment->end, segment->depth };
    }
    if (tree.isAncestor(next.center, previous->center)) {
        if (const SunburstSegment* segment = next.segment(previous->center))
            return { Kind::zoomOut, segment->start, segment->end, segment->depth };
    }
    return {};
}

std::optional<DrawnSegment> drawnSegment(const SunburstSegment& segment, const SunburstTransition& transition,
    double progress, const SunburstGeometry& geometry, int maxDepth)
{
    // NaN would pass through the clamp, so it is taken as a finished transition.
    const double p = std::isnan(progress) ? 1.0 : std::clamp(progress, 0.0, 1.0);
    Placement placement { static_cast<double>(segment.depth), segment.start, segment.end, 1 };
    if (transition.kind == SunburstTransition::Kind::zoomIn)
        placement = zoomIn(segment, transition, p);
    else if (transition.kind == SunburstTransition::Kind::zoomOut)
        placement = zoomOut(segment, transition, p);
    // Rings are fractional while moving: zooming out from depth 2, a ring 1 segment starts at -1
    // and shows only as p reaches about 1.
    if (placement.ring < 1 - ringSlack || placement.ring > maxDepth + ringSlack)
        return std::nullopt;
    if (!(placement.end - placement.start > thinnest))
        return std::nullopt;
    const double inner = geometry.holeRadius + (placement.ring - 1) * geometry.ringWidth;
    // The slack admits rings a hair below 1, so the inner edge is held at the hole.
    return DrawnSegment { std::max(inner, geometry.holeRadius), inner + geometry.ringWidth, placement.start,
        placement.end, placement.opacity };
}

ChartFill sunburstFill(const SunburstSegment& segment)
{
    if (segment.category)
        return ChartFill::ofCategory(*segment.category);
    if (segment.isSmallerItems())
        return ChartFill::ofKind(ChartFill::Kind::purgeable);
    return ChartFill::neutral(segment.tone);
}

double turnAngle(double fraction)
{
    return fraction * 2 * std::numbers::pi - std::numbers::pi / 2;
}

} // namespace spacehound
