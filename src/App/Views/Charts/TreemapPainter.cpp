/*
 * Paints the treemap in one pass over the tiles, later ones covering earlier ones. For each tile,
 * TreemapTileLook decides the shape, fills, label kind and label rectangle, and this code turns
 * them into Qt drawing, adding hover and selection from the frame. fitTileLabel() is separate from
 * the drawing and needs only font metrics; it decides how much of the name and size fits.
 */
#include "TreemapPainter.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/ChartColours.hpp"
#include "ChartStyle.hpp"
#include "SpacehoundCore/ByteFormat.hpp"

namespace spacehound {

namespace {

constexpr double hoveredOpacity = 0.7;
constexpr double selectionWidth = 2.5;
constexpr double sizeOpacity = 0.75;
// Used both to measure and to place the size; the two must agree or the size would run past the
// label's rectangle.
const QString labelGap = QStringLiteral("  ");

QRectF toQt(const ChartRect& rect)
{
    return { rect.x, rect.y, rect.width, rect.height };
}

// Scales the alpha that the colour already has instead of replacing it, so 0.8 at an opacity of
// 0.75 becomes 0.6.
QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

QColor labelColour(const TreemapTile& tile, const TreemapTileLook& look, const ChartStyle& style)
{
    switch (look.labelColor) {
    case TreemapTileLook::LabelColor::onCategory:
        // Relies on the look giving onCategory only to a tile that has a category, which is
        // dereferenced here.
        return style.colour(Palette::textOnCategory(*tile.category));
    case TreemapTileLook::LabelColor::onCategoryText:
        return style.colour(textOnFramingTile);
    case TreemapTileLook::LabelColor::primary:
        break;
    }
    return style.primaryText;
}

void paintLabel(
    QPainter& painter, const TreemapTile& tile, const TreemapTileLook& look, const ChartStyle& style)
{
    const bool withSize = look.label == TreemapTileLook::Label::nameAndSize;
    const QFont font = withSize ? style.caption() : style.caption2();
    const QFontMetricsF metrics(font);
    const QRectF rect = toQt(look.labelRect);
    const QString size = withSize
        ? QString::fromStdString(ByteFormat::string(tile.size, style.decimalSeparator.toStdString()))
        : QString();
    const TileLabel label = fitTileLabel(ModelText::display(tile.name), size, rect.width(), metrics);
    const QColor colour = labelColour(tile, look, style);
    painter.setFont(font);
    // This follows the kind of label, not what fitted: a name whose size was dropped for lack of
    // room keeps its full colour.
    painter.setPen(withSize ? colour : withOpacity(colour, sizeOpacity));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label.name);
    if (label.size.isEmpty())
        return;
    // The size starts right after the name as cut, plus the gap, and at the left edge when no name
    // is left.
    const double nameWidth = label.name.isEmpty() ? 0 : metrics.horizontalAdvance(label.name + labelGap);
    painter.setPen(withOpacity(colour, sizeOpacity));
    painter.drawText(
        rect.adjusted(nameWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label.size);
}

void paintTile(QPainter& painter, const TreemapTile& tile, const TreemapFrame& frame, const ChartStyle& style)
{
    const auto look = TreemapTileLook::of(tile);
    // A tile without a look is not drawn at all, not even when hovered or selected.
    if (!look)
        return;
    const bool hovered = frame.hovered && *frame.hovered == tile.node;
    const double opacity = hovered ? hoveredOpacity : 1;
    QPainterPath shape;
    shape.addRoundedRect(toQt(look->shape), look->cornerRadius, look->cornerRadius);
    painter.fillPath(shape, withOpacity(style.fill(look->fill), opacity));
    if (look->band) {
        QPainterPath band;
        band.addRect(toQt(*look->band));
        // Intersecting with the tile's shape keeps the band's square corners from sticking out of
        // the rounded ones.
        painter.fillPath(shape.intersected(band), withOpacity(style.fill(look->bandFill), opacity));
    }
    if (frame.selected && *frame.selected == tile.node)
        painter.strokePath(shape, QPen(style.colour(Palette::accent), selectionWidth));
    if (look->label != TreemapTileLook::Label::none)
        paintLabel(painter, tile, *look, style);
}

} // namespace

// Example: in a width of 100, a size that takes 40 with its gap leaves 60 for the name. If its
// first letter and ellipsis need 14, both parts stay and the name is cut to 60. In a width of 50
// only 10 is left, so the size goes and the name gets all 50, unless the whole name fits in 10.
// Room below zero fails both tests and also leaves the name alone.
TileLabel fitTileLabel(const QString& name, const QString& size, double width, const QFontMetricsF& metrics)
{
    if (size.isEmpty())
        return { metrics.elidedText(name, Qt::ElideRight, width), {} };
    const double sizeWidth = metrics.horizontalAdvance(labelGap + size);
    const double nameRoom = width - sizeWidth;
    const QString ellipsis = QStringLiteral("…");
    // The name keeps at least one letter and its ellipsis before the size is given up.
    if (nameRoom >= metrics.horizontalAdvance(name.left(1) + ellipsis)
        || metrics.horizontalAdvance(name) <= nameRoom)
        return { metrics.elidedText(name, Qt::ElideRight, nameRoom), size };
    return { metrics.elidedText(name, Qt::ElideRight, width), {} };
}

void paintTreemap(QPainter& painter, const TreemapFrame& frame, const ChartStyle& style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TreemapTile& tile : frame.tiles)
        paintTile(painter, tile, frame, style);
    painter.restore();
}

} // namespace spacehound
