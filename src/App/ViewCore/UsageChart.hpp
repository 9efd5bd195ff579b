#pragma once

#include <vector>

#include "App/ViewCore/ChartGeometry.hpp"

// The geometry of the applications page's usage charts: one series over time as a line with the area
// under it, time along the width (no time axis), values up from 0 with a few round values on the
// trailing edge, each with a grid line. Pure functions.
namespace spacehound::UsageChart {

// One reading: seconds (any origin) and the value.
struct Sample {
    double time = 0;
    double value = 0;

    friend bool operator==(const Sample&, const Sample&) = default;
};

// Round values from 0 up to the first at or above `maximum`, about `desired` + 1 of them, one apart by 1,
// 2 or 5 times a power of ten, never less than `minimumStep` apart. A maximum of 0 or less (or not a
// number) gives 0 and `minimumStep`.
[[nodiscard]] std::vector<double> axisValues(double maximum, int desired, double minimumStep);

struct Tick {
    double value = 0;
    double y = 0;

    friend bool operator==(const Tick&, const Tick&) = default;
};

struct Frame {
    ChartRect plot; // where the marks are drawn; labels sit to its right
    std::vector<ChartPoint> line; // one point per sample, oldest at the leading edge
    std::vector<ChartPoint> area; // the line closed along the plot's bottom edge; empty for fewer than 2
    std::vector<Tick> ticks; // bottom (0) to top

    friend bool operator==(const Frame&, const Frame&) = default;
};

// Lays out `samples` (oldest first) in `bounds`, leaving `labelWidth` on the right for the value labels.
// The oldest sample is at the plot's leading edge and the newest at its trailing edge; a single sample,
// or samples at one time, sit at the trailing edge.
[[nodiscard]] Frame layout(const std::vector<Sample>& samples, ChartRect bounds, double labelWidth,
    int desiredTicks, double minimumStep);

} // namespace spacehound::UsageChart
