#pragma once

#include <algorithm>

namespace spacehound {

// A point in a chart's own coordinates: origin at the top left corner, y growing downward, in
// device-independent pixels.
struct ChartPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A rectangle in a chart's coordinates. Charts never make one with a negative width or height.
struct ChartRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double minX() const { return x; }
    [[nodiscard]] double minY() const { return y; }
    [[nodiscard]] double maxX() const { return x + width; }
    [[nodiscard]] double maxY() const { return y + height; }
    // Minimum edges inside, maximum edges outside, so two rectangles sharing an edge never both hold a
    // point.
    [[nodiscard]] bool contains(ChartPoint point) const
    {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    // Shrunk by `by` on every side; never below zero size.
    [[nodiscard]] ChartRect inset(double by) const
    {
        return { x + by, y + by, std::max(width - 2 * by, 0.0), std::max(height - 2 * by, 0.0) };
    }

    friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

} // namespace spacehound
