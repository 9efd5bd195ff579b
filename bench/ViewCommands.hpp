/*
 * Gives each view command its usage text: the arguments first, then the unit and kind of the
 * figures it prints. The constants are inline, so several source files of one program can include
 * them without defining them twice.
 */
#pragma once

// What spacehound-bench and spacehound-bench-views both say of the view commands.
namespace spacehound::bench {

inline constexpr const char* layoutUsage = "ROOT [--size WxH] (milliseconds: the medians of 21 runs)";
inline constexpr const char* mapZoomUsage
    = "ROOT [--size WxH] [--zooms N] (milliseconds: medians, 95th percentiles and maxima)";

inline constexpr const char* findTypingUsage
    = "ROOT [--query TEXT] [--rounds N] [--size WxH] (milliseconds: medians, 95th percentiles and maxima)";
// Leaves out --frames, which parseScrollOptions takes only when the command's defaults hold a
// frame count; without one the scroll runs to the end.
inline constexpr const char* duplicatesScrollUsage
    = "[--groups N] [--size WxH] [--step PX] (milliseconds: medians, 95th percentiles and maxima)";

inline constexpr const char* historyScrollUsage = "[--cleanups N] [--size WxH] [--frames N] [--step PX] "
                                                  "(milliseconds: medians, 95th percentiles and maxima)";

inline constexpr const char* updatesCheckUsage
    = "[--apps N] [--size WxH] (milliseconds: medians, 95th percentiles and maxima)";

inline constexpr const char* suggestionsScrollUsage
    = "[--candidates N] [--size WxH] [--frames N] [--step PX] "
      "(milliseconds: medians, 95th percentiles and maxima)";

} // namespace spacehound::bench
