#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "App/ViewCore/ChartFill.hpp"
#include "App/ViewCore/ChartGeometry.hpp"
#include "App/ViewCore/Spring.hpp"

namespace spacehound {

// One slice of a ring chart. Two slices are equal when every field is; a value that is not a number is
// never equal.
struct RingSlice {
    std::string id;
    std::string label; // for accessibility
    double value = 0; // only values above 0 get an arc
    ChartFill color;
    std::string detail; // for accessibility, e.g. the size in words

    friend bool operator==(const RingSlice&, const RingSlice&) = default;
};

// The arc of one slice, as fractions of a turn from twelve o'clock, clockwise.
struct RingSegment {
    std::size_t slice = 0; // index into the slices
    double start = 0;
    double end = 0;

    friend bool operator==(const RingSegment&, const RingSegment&) = default;
};

struct RingBracket {
    double low = 0;
    double high = 0;

    friend bool operator==(const RingBracket&, const RingBracket&) = default;
};

// The radii of a ring chart drawn in a frame.
struct RingGeometry {
    ChartPoint center;
    double outerRadius = 0; // of the arcs
    double innerRadius = 0; // 0 draws pie wedges
    double bracketRadius = 0; // the middle of the bracket's stroke

    struct Style {
        double thickness = 30;
        double bracketWidth = 12;
        double bracketGap = 4;
        bool hasBracketed = false; // the ring leaves room for the bracket whenever anything is bracketed
    };
    // Centred in the largest square that fits the frame.
    [[nodiscard]] static RingGeometry of(ChartRect frame, const Style& style);
};

// How a slice's arc and the bracket look under a highlight.
struct RingEmphasis {
    double opacity = 1;
    double scale = 1;

    friend bool operator==(const RingEmphasis&, const RingEmphasis&) = default;
};

// The maths of the ring chart, which draws any list of values as consecutive arcs of one ring.
namespace RingChart {

inline constexpr double dimmed = 0.35;
inline constexpr double enlarged = 1.025;

// The sweep that opens the ring clockwise as it comes on screen, after a short wait, and the fade and
// growth that follow each change of highlight. Reduced motion skips both.
inline constexpr Spring appearSpring { 1.1, 0.9 };
inline constexpr double appearDelaySeconds = 0.1;
inline constexpr Spring highlightSpring { 0.45, 0.86 };

// The sum of the values clamped below at 0 (not-a-number as 0), but at least 1, so values summing to
// less than 1 fill only that share of the ring.
[[nodiscard]] double total(std::span<const double> values);
// One segment per value above 0, in order; `gap` is cut from the end of every arc wider than three gaps.
[[nodiscard]] std::vector<RingSegment> segments(std::span<const double> values, double gap);
// From the smallest start to the largest end of the bracketed slices' segments; none when none has one.
[[nodiscard]] std::optional<RingBracket> bracketRange(std::span<const RingSegment> segments,
    std::span<const std::string> ids, const std::set<std::string, std::less<>>& bracketed);
[[nodiscard]] RingEmphasis arcEmphasis(const std::string& id, const std::optional<std::string>& highlighted);
[[nodiscard]] double bracketOpacity(
    const std::optional<std::string>& highlighted, const std::set<std::string, std::less<>>& bracketed);
// A look `mix` of the way from `from` to `to`; a spring may carry `mix` a little past 1.
[[nodiscard]] RingEmphasis blend(RingEmphasis from, RingEmphasis to, double mix);

[[nodiscard]] std::vector<double> valuesOf(std::span<const RingSlice> slices);
[[nodiscard]] std::vector<std::string> idsOf(std::span<const RingSlice> slices);

} // namespace RingChart

} // namespace spacehound
