#pragma once

#include <QColor>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace spacehound {

struct ChartStyle;

// What one frame of the disk bar shows.
struct DiskBarFrame {
    struct Segment {
        std::string id;
        std::uint64_t bytes = 0;
        QColor color;
    };

    std::vector<Segment> segments;
    std::uint64_t capacity = 0;
    std::uint64_t used = 0;
    std::optional<std::string> highlighted;
};

// Draws the bar over its free-space background, clipped to its rounded shape.
void paintDiskBar(QPainter& painter, QSizeF size, const DiskBarFrame& frame, const ChartStyle& style);

} // namespace spacehound
