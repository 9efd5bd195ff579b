#pragma once

#include "App/ViewCore/ChartFill.hpp"
#include "App/ViewCore/Palette.hpp"

namespace spacehound {

// The palette colour a chart fill names.
[[nodiscard]] ColourSpec colourSpec(const ChartFill& fill);

// Text on a framing treemap tile of a category: white in light appearances, #101828 in dark ones.
inline constexpr ColourSpec textOnFramingTile { 0x101828, {}, {}, 0xFFFFFF };

} // namespace spacehound
