/*
 * Turns a folder tree into the flat segment list of a sunburst and maps a point in the chart back
 * to a segment. The build seeds a span with the centre's size and category, then divides it among
 * the children and recurses, with every level appending to one shared vector. A hit test turns a
 * point into a ring and a fraction of a turn, and that pair is then looked up in the list. The
 * depth given to the hit test must match the one used for drawing, or the ring widths differ.
 */
#include "App/ViewCore/SunburstLayout.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "App/ViewCore/NodeColoring.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

namespace {

constexpr std::size_t reservedSegments = 1500;
constexpr double chartMargin = 6;
constexpr double smallestOuterRadius = 40;
constexpr double holeShare = 0.26;

// Running state for one folder: the cursor is where the next drawn segment starts. Folded children
// add bytes without moving it, so drawn segments stay contiguous.
struct Folding {
    double cursor = 0;
    std::uint64_t foldedBytes = 0;
};

void addFolded(Folding& folding, std::uint64_t bytes)
{
    // Saturates so that a huge sum cannot wrap round to a small one.
    folding.foldedBytes = saturatingAdd(folding.foldedBytes, bytes);
}

} // namespace

std::string SunburstSegment::id() const
{
    return std::to_string(node) + "-" + std::to_string(parent) + "-" + std::to_string(depth);
}

SunburstGeometry SunburstGeometry::forSize(double width, double height, int maxDepth)
{
    SunburstGeometry geometry;
    geometry.center = { width / 2, height / 2 };
    // For 400 by 300 points the outer radius is 150 - 6 = 144, the hole 37.44 and, with five
    // rings, each ring 21.312 wide.
    const double radius = std::min(width, height) / 2 - chartMargin;
    // Below the smallest size the chart keeps its smallest radii and may spill over the view.
    if (radius >= smallestOuterRadius) {
        geometry.outerRadius = radius;
        geometry.holeRadius = holeShare * radius;
    } else {
        geometry.outerRadius = smallestOuterRadius;
        geometry.holeRadius = holeShare * smallestOuterRadius;
    }
    geometry.ringWidth = (geometry.outerRadius - geometry.holeRadius) / std::max(maxDepth, 1);
    return geometry;
}

SunburstLayout SunburstLayout::build(
    std::int32_t center, const OverlaidTree& tree, const NodeColoring& coloring)
{
    SunburstLayout layout;
    layout.center = center;
    layout.centerSize = tree.effectiveSize(center);
    layout.centerCategory = coloring.inheritedCategory(center, tree.tree());
    layout.segments.reserve(reservedSegments);
    Span span;
    span.parent = center;
    span.parentSize = layout.centerSize;
    span.inheritedCategory = layout.centerCategory;
    appendSegments(span, tree, coloring, layout.segments);
    return layout;
}

void SunburstLayout::appendSegments(const Span& span, const OverlaidTree& tree, const NodeColoring& coloring,
    std::vector<SunburstSegment>& segments)
{
    // Ends the recursion past the last ring and keeps the share below from dividing by zero.
    if (span.depth > span.maxDepth || span.parentSize == 0)
        return;
    std::vector<std::int32_t> scratch;
    const auto children = tree.visibleChildren(span.parent, scratch);
    const double width = span.end - span.start;
    const auto parentSize = static_cast<double>(span.parentSize);
    Folding folding { span.start, 0 };
    int position = -1;
    for (const std::int32_t child : children) {
        // Counted before the skips, so a child skipped here still uses up a position and its later
        // siblings keep their tones.
        ++position;
        if (tree.isHidden(child))
            continue;
        const std::uint64_t bytes = tree.effectiveSize(child);
        if (bytes == 0)
            continue;
        // A tree whose children add up to more than their folder (a saturated total) must still keep
        // every segment inside the folder's span.
        const double share = static_cast<double>(bytes) * width / parentSize;
        const double segmentSpan = std::min(share, span.end - folding.cursor);
        // A child with no room left is folded as well, so its bytes still count in the folder's
        // folded sum.
        if (share < foldBelow || segmentSpan <= 0) {
            addFolded(folding, bytes);
            continue;
        }
        SunburstSegment segment;
        segment.node = child;
        segment.parent = span.parent;
        segment.depth = span.depth;
        segment.start = folding.cursor;
        segment.end = folding.cursor + segmentSpan;
        segment.size = bytes;
        segment.category = coloring.category(child);
        if (!segment.category)
            segment.category = span.inheritedCategory;
        // The centre's children set the tone base by position and pass it down, so a branch moves
        // one tone per ring: position 3 gives tone 4 on ring 1 and 5 on ring 2.
        const int toneBase = span.depth == 1 ? position : span.toneBase;
        segment.tone = span.depth + toneBase;
        segment.isDirectory = tree.tree().isDirectory(child);
        segments.push_back(segment);
        if (segment.isDirectory) {
            Span inner { child, bytes, span.depth + 1, segment.category, toneBase, span.maxDepth,
                segment.start, segment.end };
            // Recursing straight after the push gives the pre-order. The segment is a local copy,
            // so growth of the vector during the recursion leaves it valid.
            appendSegments(inner, tree, coloring, segments);
        }
        folding.cursor = segment.end;
    }
    if (folding.foldedBytes == 0)
        return;
    const double foldedSpan
        = std::min(width * static_cast<double>(folding.foldedBytes) / parentSize, span.end - folding.cursor);
    // Over a full turn, 10 bytes folded out of 10,000 come to 0.001 and leave a gap; 20 come to
    // 0.002 and are drawn.
    if (foldedSpan < smallerItemsMinimum)
        return;
    SunburstSegment smaller;
    smaller.node = -1;
    smaller.parent = span.parent;
    smaller.depth = span.depth;
    smaller.start = folding.cursor;
    smaller.end = folding.cursor + foldedSpan;
    smaller.size = folding.foldedBytes;
    smaller.category = span.inheritedCategory;
    smaller.tone = span.toneBase;
    segments.push_back(smaller);
}

std::optional<SunburstHit> SunburstLayout::hitTest(
    ChartPoint point, double width, double height, int maxDepth)
{
    const SunburstGeometry geometry = SunburstGeometry::forSize(width, height, maxDepth);
    const double dx = point.x - geometry.center.x;
    const double dy = point.y - geometry.center.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Negated so that a NaN distance also counts as a miss.
    if (!(distance >= geometry.holeRadius && distance <= geometry.outerRadius))
        return std::nullopt;
    // Exactly on the outer edge this can give one ring too many, which the clamp in the return
    // brings back.
    const int ring = static_cast<int>(std::floor((distance - geometry.holeRadius) / geometry.ringWidth)) + 1;
    // With y growing downwards, these arguments put 0 at twelve o'clock and turn clockwise: a
    // point straight to the right gives a fraction of 0.25.
    double angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    // atan2 of a point a hair left of twelve o'clock can round to a full turn.
    const double fraction = std::min(angle / (2 * std::numbers::pi), std::nextafter(1.0, 0.0));
    return SunburstHit { std::clamp(ring, 1, std::max(maxDepth, 1)), fraction };
}

const SunburstSegment* SunburstLayout::segment(std::int32_t node) const
{
    const auto found
        = std::find_if(segments.begin(), segments.end(), [&](const auto& each) { return each.node == node; });
    return found == segments.end() ? nullptr : &*found;
}

const SunburstSegment* SunburstLayout::segmentAt(const SunburstHit& hit) const
{
    // The end is exclusive, so a fraction on a shared boundary belongs to the later neighbour.
    const auto found = std::find_if(segments.begin(), segments.end(), [&](const auto& each) {
        return each.depth == hit.ring && each.start <= hit.fraction && hit.fraction < each.end;
    });
    return found == segments.end() ? nullptr : &*found;
}

} // namespace spacehound
