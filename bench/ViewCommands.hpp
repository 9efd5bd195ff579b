#pragma once

// What spacehound-bench and spacehound-bench-views both say of the view commands.
namespace spacehound::bench {

inline constexpr const char* layoutUsage = "ROOT [--size WxH] (milliseconds: the medians of 21 runs)";
inline constexpr const char* mapZoomUsage
    = "ROOT [--size WxH] [--zooms N] (milliseconds: medians, 95th percentiles and maxima)";

} // namespace spacehound::bench
