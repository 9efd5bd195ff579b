/*
 * Copies colours, font family and decimal separator out of the palette and typography into a plain
 * value, from which painters then take resolved colours and fonts without touching either object
 * again.
 */
#include "ChartStyle.hpp"

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/ChartColours.hpp"
#include "Typography.hpp"
#include "ViewPalette.hpp"

namespace spacehound {

namespace {

constexpr int captionPixels = 10;

QFont fontOf(const QString& family, QFont::Weight weight)
{
    QFont font(family.isEmpty() ? QStringLiteral("sans-serif") : family);
    // Sized in pixels, not points, so the caption's height in item coordinates does not vary with
    // the screen's DPI.
    font.setPixelSize(captionPixels);
    font.setWeight(weight);
    return font;
}

} // namespace

QColor ChartStyle::colour(const ColourSpec& spec) const
{
    return ViewPalette::colour(appearance, spec);
}

QColor ChartStyle::fill(const ChartFill& fill) const
{
    return colour(colourSpec(fill));
}

QFont ChartStyle::caption() const
{
    return fontOf(family, QFont::DemiBold);
}

QFont ChartStyle::caption2() const
{
    return fontOf(family, QFont::Normal);
}

ChartStyle ChartStyle::of(const ViewPalette* palette, const Typography* typography)
{
    // Declared at function scope because `source` may refer to it until the last colour is read;
    // the returned style holds only copies.
    ViewPalette fallback;
    const ViewPalette& source = palette ? *palette : fallback;
    ChartStyle style;
    style.appearance = source.appearance();
    style.primaryText = source.primaryText();
    style.secondaryText = source.secondaryText();
    style.quaternaryText = source.quaternaryText();
    style.windowBackground = source.windowBackground();
    if (typography)
        style.family = typography->family();
    style.decimalSeparator = QString::fromStdString(ModelText::decimalSeparator());
    return style;
}

} // namespace spacehound
