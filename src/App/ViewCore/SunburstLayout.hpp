#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "App/ViewCore/ChartGeometry.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

class OverlaidTree;
struct NodeColoring;

// One segment of a sunburst ring: an item below the centre, or (node -1) the folded smaller items of
// one folder.
struct SunburstSegment {
    std::int32_t node = -1;
    std::int32_t parent = -1; // the folder whose children the segment divides
    int depth = 1; // ring number, 1 for the centre's children
    double start = 0; // fractions of a turn, 0 at twelve o'clock, clockwise; end > start
    double end = 0;
    std::uint64_t size = 0; // bytes after the overlay; for smaller items the folded sum
    std::optional<ReclaimCategory> category; // own, else inherited
    int tone = 0; // picks the neutral colour of an uncategorised segment
    bool isDirectory = false;

    [[nodiscard]] bool isSmallerItems() const { return node < 0; }
    // "node-parent-depth", e.g. "-1-7-2" for the smaller items of folder 7 on ring 2.
    [[nodiscard]] std::string id() const;

    friend bool operator==(const SunburstSegment&, const SunburstSegment&) = default;
};

// The radii of a sunburst drawn in a view of a given size; drawing and hit-testing share them.
struct SunburstGeometry {
    ChartPoint center;
    double outerRadius = 0;
    double holeRadius = 0;
    double ringWidth = 0;

    [[nodiscard]] static SunburstGeometry forSize(double width, double height, int maxDepth);
    [[nodiscard]] double innerRadius(int ring) const { return holeRadius + (ring - 1) * ringWidth; }
};

// The ring and the fraction of a turn under a point.
struct SunburstHit {
    int ring = 1;
    double fraction = 0; // 0 <= fraction < 1

    friend bool operator==(const SunburstHit&, const SunburstHit&) = default;
};

// The rings of a sunburst around one centre folder, built once per change of centre, overlay or
// colouring (never per frame). Segments are in depth-first pre-order: each segment is followed by its
// subtree, and a folder's smaller-items segment comes after its other children.
struct SunburstLayout {
    static constexpr int rings = 5;
    // Items narrower than this share of a turn are folded into their folder's smaller-items segment,
    // which is drawn only when it reaches half of it.
    static constexpr double foldBelow = 0.0035;
    static constexpr double smallerItemsMinimum = 0.00175;

    std::int32_t center = 0;
    int maxDepth = rings;
    std::vector<SunburstSegment> segments;
    std::uint64_t centerSize = 0;
    std::optional<ReclaimCategory> centerCategory;

    // What `appendSegments` lays out: the children of `parent` over the span `start` ... `end`.
    struct Span {
        std::int32_t parent = 0;
        std::uint64_t parentSize = 0;
        int depth = 1;
        std::optional<ReclaimCategory> inheritedCategory;
        int toneBase = 0;
        int maxDepth = rings;
        double start = 0;
        double end = 1;
    };

    [[nodiscard]] static SunburstLayout build(
        std::int32_t center, const OverlaidTree& tree, const NodeColoring& coloring);
    // Appends the segments below one folder and recurses into its unfolded subfolders.
    static void appendSegments(const Span& span, const OverlaidTree& tree, const NodeColoring& coloring,
        std::vector<SunburstSegment>& segments);

    // The ring and fraction under `point` in a chart of `width` x `height`; none in the hole or outside
    // the rings (both edges count as inside).
    [[nodiscard]] static std::optional<SunburstHit> hitTest(
        ChartPoint point, double width, double height, int maxDepth);

    // The first segment of `node`, or null. Points into `segments`.
    [[nodiscard]] const SunburstSegment* segment(std::int32_t node) const;
    // The first segment on the hit's ring that holds its fraction, or null (a gap).
    [[nodiscard]] const SunburstSegment* segmentAt(const SunburstHit& hit) const;

    friend bool operator==(const SunburstLayout&, const SunburstLayout&) = default;
};

} // namespace spacehound
