/*
 * Lays the segments out with DiskBar::pieces and paints them as plain rectangles over the rounded
 * background, leaving the painter's state as it found it.
 */
#include "DiskBarPainter.hpp"

#include <QPainter>
#include <QPainterPath>

#include "App/ViewCore/DiskBar.hpp"
#include "ChartStyle.hpp"

namespace spacehound {

void paintDiskBar(QPainter& painter, QSizeF size, const DiskBarFrame& frame, const ChartStyle& style)
{
    std::vector<std::uint64_t> bytes;
    for (const DiskBarFrame::Segment& segment : frame.segments)
        bytes.push_back(segment.bytes);
    const auto pieces = DiskBar::pieces(bytes, frame.capacity, frame.used, size.width(), size.height());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), DiskBar::cornerRadius, DiskBar::cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, style.colour(Palette::free));
    // The pieces have square corners; the clip cuts those at the bar's ends to the rounded
    // outline. The restore below lifts it again.
    painter.setClipPath(shape);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const DiskBarFrame::Segment& segment = frame.segments[index];
        QColor colour = segment.color;
        // Dimming scales the segment's own alpha, so a colour that is already translucent stays
        // proportionally so. A highlighted id that matches no segment dims them all.
        if (frame.highlighted && *frame.highlighted != segment.id)
            colour.setAlphaF(static_cast<float>(colour.alphaF() * DiskBar::dimmed));
        const ChartRect& piece = pieces[index];
        painter.fillRect(QRectF(piece.x, piece.y, piece.width, piece.height), colour);
    }
    painter.restore();
}

} // namespace spacehound
