/*
 * Turns byte counts into rectangles laid side by side and maps a point back to one of them. Widths
 * start in proportion to the bytes, are raised to the minimum, and shrink together if the row
 * overruns the bar. The layout then walks from the left and clamps at the bar's end. Rectangles
 * keep the order of the byte counts, so a hit's index is also the segment's index.
 */
#include "App/ViewCore/DiskBar.hpp"

#include <algorithm>
#include <numeric>

namespace spacehound::DiskBar {

namespace {

// Takes `excess` off the widths above the minimum, in proportion to how far above it each one is.
void giveUpExcess(std::vector<double>& widths, double excess)
{
    // Widths 2, 12 and 22 with an excess of 6 have 30 to spare, so each gives up a fifth of its
    // surplus and they become 2, 10 and 18. Capping the share at 1 keeps widths from dropping
    // below the minimum.
    double spare = 0;
    for (const double width : widths)
        spare += width - minimumWidth;
    if (!(spare > 0))
        return;
    const double share = std::min(excess / spare, 1.0);
    for (double& width : widths)
        width -= (width - minimumWidth) * share;
}

} // namespace

std::vector<ChartRect> pieces(std::span<const std::uint64_t> bytes, std::uint64_t capacity,
    std::uint64_t used, double width, double height)
{
    const double barWidth = std::max(width, 0.0);
    // Clamping first matters because the subtraction is unsigned and would wrap if more were used
    // than the capacity.
    const double freeBytes = static_cast<double>(capacity - std::min(used, capacity));
    double segmentBytes = 0;
    for (const std::uint64_t each : bytes)
        segmentBytes += static_cast<double>(each);
    double total = std::max(static_cast<double>(capacity), freeBytes + segmentBytes);
    if (!(total > 0))
        total = 1;

    std::vector<double> widths;
    widths.reserve(bytes.size());
    // The gap comes out of the piece's own share: 25 of 100 bytes in a bar 200 wide gives 50 - 2 =
    // 48.
    for (const std::uint64_t each : bytes)
        widths.push_back(std::max(static_cast<double>(each) * barWidth / total - spacing, minimumWidth));
    const double row = std::accumulate(widths.begin(), widths.end(), 0.0)
        + spacing * static_cast<double>(std::max<std::size_t>(bytes.size(), 1) - 1);
    if (row > barWidth)
        giveUpExcess(widths, row - barWidth);

    std::vector<ChartRect> out;
    out.reserve(widths.size());
    double x = 0;
    for (const double each : widths) {
        // A piece starting past the end gets start = barWidth, so its width comes out as 0 and not
        // negative.
        const double start = std::min(x, barWidth);
        out.push_back({ start, 0, std::min(x + each, barWidth) - start, std::max(height, 0.0) });
        x += each + spacing;
    }
    return out;
}

std::optional<std::size_t> pieceAt(std::span<const ChartRect> pieces, ChartPoint point)
{
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (pieces[index].contains(point))
            return index;
    }
    return std::nullopt;
}

} // namespace spacehound::DiskBar
