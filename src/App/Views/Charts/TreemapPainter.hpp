#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

#include "App/ViewCore/TreemapTile.hpp"

class QFontMetricsF;
class QPainter;

namespace spacehound {

struct ChartStyle;

// What one frame of the treemap shows.
struct TreemapFrame {
    std::span<const TreemapTile> tiles;
    std::optional<std::int32_t> hovered;
    std::optional<std::int32_t> selected;
};

// Draws the tiles in order, each over those before it.
void paintTreemap(QPainter& painter, const TreemapFrame& frame, const ChartStyle& style);

// The label's two parts cut to `width` with an ellipsis: the name gives way first, then the size, so
// the text never leaves its rectangle. `size` may be empty (a label of the name alone).
struct TileLabel {
    QString name;
    QString size;
};
[[nodiscard]] TileLabel fitTileLabel(
    const QString& name, const QString& size, double width, const QFontMetricsF& metrics);

} // namespace spacehound
