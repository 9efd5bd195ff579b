#pragma once

namespace spacehound {

// The width of a size bar's fill: the offered width times the fraction clamped to 0…1 (not a number counts
// as 0), but never narrower than the bar is high, so an empty bar still shows a dot at its leading end.
[[nodiscard]] double sizeBarFillWidth(double fraction, double width, double height);

} // namespace spacehound
