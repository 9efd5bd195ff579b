/*
 * Clamps both factors before multiplying and applies the height floor last, so even a zero width
 * yields the height.
 */
#include "App/ViewCore/SizeBarFill.hpp"

#include <algorithm>

namespace spacehound {

double sizeBarFillWidth(double fraction, double width, double height)
{
    const double clamped = fraction > 0 ? std::min(fraction, 1.0) : 0.0; // NaN compares false
    const double offered = width > 0 ? width : 0.0;
    return std::max(offered * clamped, height > 0 ? height : 0.0);
}

} // namespace spacehound
