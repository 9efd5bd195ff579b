#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "App/ViewCore/RingChart.hpp"

class QPainter;

namespace spacehound {

struct ChartStyle;

// What one frame of a ring chart shows.
struct RingFrame {
    struct Slice {
        std::string id;
        double value = 0;
        QColor color;
    };

    std::vector<Slice> slices;
    double thickness = 30;
    double gap = 0.004;
    std::optional<std::string> highlighted;
    std::set<std::string, std::less<>> bracketed;
    double bracketWidth = 12;
    double bracketGap = 4;
    double progress = 1; // the appear sweep: arcs and bracket are scaled by it, the track is not
    // A change of highlight under way: how each arc (by slice id) and the bracket looked as it began, and
    // how far it has gone, 1 when none is under way.
    std::map<std::string, RingEmphasis, std::less<>> emphasisBefore;
    double bracketOpacityBefore = 1;
    double highlightProgress = 1;
};

// How the arc of slice `id` and the bracket look in `frame`, a change of highlight included.
[[nodiscard]] RingEmphasis shownEmphasis(const RingFrame& frame, const std::string& id);
[[nodiscard]] double shownBracketOpacity(const RingFrame& frame);

// Draws the track, the arcs and the bracket centred in `frame`; the middle is left for the caller.
void paintRing(QPainter& painter, QRectF bounds, const RingFrame& frame, const ChartStyle& style);

} // namespace spacehound
