#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "App/ViewCore/ChartGeometry.hpp"

namespace spacehound {

// The stacked bar of a disk: one piece per segment (a group of the startup disk's breakdown, the part
// the program cannot see, ...) from the leading edge, each at least 2 wide with 2 between pieces, over a
// background that shows the free space.
namespace DiskBar {

inline constexpr double spacing = 2;
inline constexpr double minimumWidth = 2;
inline constexpr double cornerRadius = 6;
inline constexpr double dimmed = 0.35;

// The pieces' rectangles in a bar `width` x `height`. The bar's total is the larger of the capacity and
// the free space plus every segment, so the pieces and the free part fit together. When the 2-wide
// minimums of many small pieces would push the row past the bar, the wider pieces give up the excess;
// what still does not fit is cut at the bar's end (a piece wholly past it has zero width).
[[nodiscard]] std::vector<ChartRect> pieces(std::span<const std::uint64_t> bytes, std::uint64_t capacity,
    std::uint64_t used, double width, double height);

// The piece under `x`, or none (a gap, or the free part).
[[nodiscard]] std::optional<std::size_t> pieceAt(std::span<const ChartRect> pieces, ChartPoint point);

} // namespace DiskBar

} // namespace spacehound
