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

} // namespace spacehound
