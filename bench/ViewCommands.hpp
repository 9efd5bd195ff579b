#pragma once

// What spacehound-bench and spacehound-bench-views both say of the view commands.
namespace spacehound::bench {

inline constexpr const char* layoutUsage = "ROOT [--size WxH] (milliseconds: the medians of 21 runs)";

} // namespace spacehound::bench
