#pragma once

#include <span>
#include <vector>

#include "App/ViewCore/ChartGeometry.hpp"

namespace spacehound {

// The squarified treemap layout (Bruls, Huizing and van Wijk) with the values kept in the order given:
// one rectangle per value, in that order, together exactly filling `rect` when the values add up to more
// than 0. Values that are negative or not a number count as 0; when nothing is left above 0 every
// rectangle is the zero rectangle.
[[nodiscard]] std::vector<ChartRect> squarify(std::span<const double> values, ChartRect rect);

// The worse of a row's two extreme aspect ratios when its areas (summing to `rowSum`) are laid along a
// side of length `side`; +infinity for an empty row or when the sum, the side or the smallest area is
// not above 0.
[[nodiscard]] double worstAspectRatio(std::span<const double> row, double rowSum, double side);

} // namespace spacehound
