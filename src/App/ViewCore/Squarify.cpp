#include "App/ViewCore/Squarify.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spacehound {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

double ratioOf(double rowSum, double side, double smallest, double largest)
{
    if (!(rowSum > 0) || !(side > 0) || !(smallest > 0))
        return infinity;
    const double sumSquared = rowSum * rowSum;
    const double sideSquared = side * side;
    return std::max(sumSquared / (sideSquared * smallest), sideSquared * largest / sumSquared);
}

// One row of items from `first` on, laid along `side`; returns the index after its last item.
std::size_t rowEnd(std::span<const double> areas, std::size_t first, double side, double& rowSum)
{
    rowSum = areas[first];
    double smallest = areas[first];
    double largest = areas[first];
    double worst = ratioOf(rowSum, side, smallest, largest);
    std::size_t next = first + 1;
    for (; next < areas.size(); ++next) {
        const double candidateSum = rowSum + areas[next];
        const double candidateSmallest = std::min(smallest, areas[next]);
        const double candidateLargest = std::max(largest, areas[next]);
        const double candidate = ratioOf(candidateSum, side, candidateSmallest, candidateLargest);
        // An equal ratio joins; an infinite one joins only a row that is already infinite.
        if (candidate > worst)
            break;
        rowSum = candidateSum;
        smallest = candidateSmallest;
        largest = candidateLargest;
        worst = candidate;
    }
    return next;
}

// Lays the row along the remaining rectangle's shorter side. Rounding never lets the tiles spill over or
// fall short of the edges: the row's last item ends exactly at the side's end and, when `closesLayout`
// (nothing with area follows), the row takes all that remains.
void placeRow(std::span<const double> areas, std::size_t first, std::size_t end, double rowSum,
    bool closesLayout, ChartRect& remaining, std::vector<ChartRect>& out)
{
    const bool column = remaining.width >= remaining.height;
    const double side = column ? remaining.height : remaining.width;
    const double extent = column ? remaining.width : remaining.height;
    double thickness = side > 0 ? std::min(rowSum / side, extent) : 0;
    if (closesLayout && thickness > 0)
        thickness = extent;
    double offset = 0;
    for (std::size_t index = first; index < end; ++index) {
        double length = thickness > 0 ? areas[index] / thickness : 0;
        if (index + 1 == end && thickness > 0)
            length = std::max(side - offset, 0.0);
        out[index] = column ? ChartRect { remaining.x, remaining.y + offset, thickness, length }
                            : ChartRect { remaining.x + offset, remaining.y, length, thickness };
        offset += length;
    }
    if (column)
        remaining = { remaining.x + thickness, remaining.y, std::max(remaining.width - thickness, 0.0),
            remaining.height };
    else
        remaining = { remaining.x, remaining.y + thickness, remaining.width,
            std::max(remaining.height - thickness, 0.0) };
}

} // namespace

double worstAspectRatio(std::span<const double> row, double rowSum, double side)
{
    if (row.empty())
        return infinity;
    const auto [smallest, largest] = std::minmax_element(row.begin(), row.end());
    return ratioOf(rowSum, side, *smallest, *largest);
}

std::vector<ChartRect> squarify(std::span<const double> values, ChartRect rect)
{
    std::vector<ChartRect> out(values.size());
    double sum = 0;
    for (const double value : values) {
        if (value > 0)
            sum += value;
    }
    if (!(sum > 0) || !std::isfinite(sum))
        return out;
    const double scale = rect.width * rect.height / sum;
    std::vector<double> areas;
    areas.reserve(values.size());
    for (const double value : values)
        areas.push_back(value > 0 ? value * scale : 0);

    std::size_t afterLastArea = areas.size();
    while (afterLastArea > 0 && !(areas[afterLastArea - 1] > 0))
        --afterLastArea;
    ChartRect remaining = rect;
    std::size_t next = 0;
    while (next < areas.size()) {
        const double side = std::min(remaining.width, remaining.height);
        double rowSum = 0;
        const std::size_t end = rowEnd(areas, next, side, rowSum);
        placeRow(areas, next, end, rowSum, end >= afterLastArea, remaining, out);
        next = end;
    }
    return out;
}

} // namespace spacehound
