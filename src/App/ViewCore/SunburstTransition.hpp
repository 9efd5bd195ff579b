#pragma once

#include <optional>

#include "App/ViewCore/ChartFill.hpp"
#include "App/ViewCore/SunburstLayout.hpp"

namespace spacehound {

class ScanTree;

// How a sunburst layout came from the one before it, so the chart can animate between them. For a zoom
// in, the values are the new centre's segment in the old layout; for a zoom out, the old centre's
// segment in the new layout.
struct SunburstTransition {
    enum class Kind { none, zoomIn, zoomOut };

    Kind kind = Kind::none;
    double start = 0;
    double end = 0;
    int depth = 0;

    // Zooming in when the new centre lies below the old one and had a segment there; zooming out when
    // the old centre lies below the new one and has a segment in the new layout; else no animation.
    [[nodiscard]] static SunburstTransition between(
        const SunburstLayout* previous, const SunburstLayout& next, const ScanTree& tree);

    friend bool operator==(const SunburstTransition&, const SunburstTransition&) = default;
};

// Where one segment is drawn at a moment of a transition.
struct DrawnSegment {
    double innerRadius = 0;
    double outerRadius = 0;
    double start = 0; // fractions of a turn
    double end = 0;
    double opacity = 1;
};

// The segment as drawn at `progress` (clamped to 0 ... 1), or none when it lies outside the rings or is
// too thin to see at that moment.
[[nodiscard]] std::optional<DrawnSegment> drawnSegment(const SunburstSegment& segment,
    const SunburstTransition& transition, double progress, const SunburstGeometry& geometry, int maxDepth);

// The fill of a segment: its category's colour, the smaller-items colour, or a neutral tone.
[[nodiscard]] ChartFill sunburstFill(const SunburstSegment& segment);

// The angle on screen of a fraction of a turn: 0 at twelve o'clock, growing clockwise with y pointing
// down, in radians.
[[nodiscard]] double turnAngle(double fraction);

} // namespace spacehound
