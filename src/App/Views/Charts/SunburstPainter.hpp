#pragma once

#include <QSizeF>

#include <cstdint>
#include <optional>

#include "App/ViewCore/SunburstTransition.hpp"

class QPainter;

namespace spacehound {

struct ChartStyle;

// What one frame of the sunburst shows.
struct SunburstFrame {
    const SunburstLayout* layout = nullptr;
    SunburstTransition transition;
    double progress = 1;
    std::optional<std::int32_t> hovered;
    std::optional<std::int32_t> selected;
};

// Draws the rings of `frame` into a view of `size`; the hole stays empty for the centre's label.
void paintSunburst(QPainter& painter, QSizeF size, const SunburstFrame& frame, const ChartStyle& style);

} // namespace spacehound
