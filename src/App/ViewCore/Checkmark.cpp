/*
 * Lays out a three-point check mark inside a rectangle and cuts any polyline to a leading fraction
 * of its length. The two functions share only the PolylinePoint type and keep no state.
 */
#include "App/ViewCore/Checkmark.hpp"

#include <algorithm>
#include <cmath>

namespace spacehound {

std::vector<PolylinePoint> checkmarkPoints(double x, double y, double width, double height)
{
    return { { x, y + height / 2 + 0.05 * height }, { x + 0.36 * width, y + height }, { x + width, y } };
}

std::vector<PolylinePoint> trimmedPolyline(const std::vector<PolylinePoint>& points, double fraction)
{
    // The NaN test has to come first: clamp would let NaN through, and `wanted <= 0` is false for
    // it.
    const double wanted = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    if (points.size() < 2 || wanted <= 0)
        return {};
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    double left = total * wanted;
    std::vector<PolylinePoint> trimmed { points.front() };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PolylinePoint& from = points[i - 1];
        const PolylinePoint& to = points[i];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        // With segments of 3 and 4 and a fraction of 0.5, `left` starts at 3.5; the first segment
        // leaves 0.5, so the cut falls at 0.5 / 4 = 0.125 of the second.
        if (length >= left) {
            // A zero length gets here only when all points coincide, and would divide 0 by 0.
            const double share = length > 0 ? left / length : 0;
            trimmed.push_back({ from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share });
            return trimmed;
        }
        trimmed.push_back(to);
        left -= length;
    }
    // Reached when rounding leaves a trace of `left` after the last segment; the whole line is
    // then the answer.
    return trimmed;
}

} // namespace spacehound
