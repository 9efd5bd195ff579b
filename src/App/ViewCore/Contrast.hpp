#pragma once

#include "App/ViewCore/Palette.hpp"

namespace spacehound {

// How far apart two colours read: their contrast as the accessibility guidelines measure it (WCAG 2; text
// needs 4.5 : 1 against what lies behind it), and their difference as the eye sees it (CIELAB), for
// swatches of one hue that must be told apart.
namespace Contrast {

// The relative luminance of an sRGB colour, from 0 (black) to 1 (white).
[[nodiscard]] double luminance(Rgb colour);
// (lighter + 0.05) / (darker + 0.05): 1 for one colour, 21 for black on white.
[[nodiscard]] double ratio(Rgb first, Rgb second);
// `colour` drawn at `alpha` (0 to 1) over the opaque `background`, as the scene graph blends it.
[[nodiscard]] Rgb over(Rgb colour, double alpha, Rgb background);
// The distance of two colours in CIELAB (D65), CIE76: about 2 is the least difference the eye notices, 10
// and more sets two swatches clearly apart.
[[nodiscard]] double difference(Rgb first, Rgb second);

} // namespace Contrast

} // namespace spacehound
