#pragma once

#include <vector>

namespace spacehound {

struct PolylinePoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const PolylinePoint&, const PolylinePoint&) = default;
};

// The completion sheet's check mark in the rectangle (x, y, width, height): from the left edge just below
// the middle, down to the bottom edge at 36 % of the width, up to the top right corner.
[[nodiscard]] std::vector<PolylinePoint> checkmarkPoints(double x, double y, double width, double height);

// The start of `points` that covers `fraction` of its length (clamped to 0…1; not a number counts as 0):
// the points passed and one point part way along the segment reached. Fewer than two points when nothing
// is drawn.
[[nodiscard]] std::vector<PolylinePoint> trimmedPolyline(
    const std::vector<PolylinePoint>& points, double fraction);

} // namespace spacehound
