#pragma once

namespace spacehound {

// The keys that scroll a page or a sheet when its scroll area has the keyboard focus.
enum class ScrollKey { lineUp, lineDown, pageUp, pageDown, top, bottom };

// Where a scroll area's content stands and how much of it shows, in the area's own points.
struct ScrollView {
    double contentY = 0;
    // The content's first position (a list's origin may lie above 0).
    double originY = 0;
    double viewportHeight = 0;
    double contentHeight = 0;

    friend bool operator==(const ScrollView&, const ScrollView&) = default;
};

// The content position `key` moves `view` to, always within the content: a line is `lineStep` points, a
// page the viewport less one line, so the line that was at the edge stays in sight. Content shorter than
// the viewport does not move.
[[nodiscard]] double scrolledContentY(const ScrollView& view, ScrollKey key, double lineStep);

// The content position that brings a span of the content into view: `start` and `end` are where the span
// lies now, in points from the viewport's top. The span ends `margin` points clear of the edges where it
// fits, moving as little as possible; a span taller than that shows its start. Always within the content.
// The horizontal axis is the same sum over contentX, originX and the widths.
[[nodiscard]] double contentYShowing(const ScrollView& view, double start, double end, double margin);

} // namespace spacehound
