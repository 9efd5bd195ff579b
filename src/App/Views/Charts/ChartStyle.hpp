#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "App/ViewCore/ChartFill.hpp"
#include "App/ViewCore/Palette.hpp"

namespace spacehound {

class Typography;
class ViewPalette;

// What the chart painters need of the palette and the type, resolved for one appearance. Painted items
// make one from the "AppPalette" and "Typography" singletons before each paint; the bench makes one without
// an engine.
struct ChartStyle {
    Appearance appearance = Appearance::light;
    QColor primaryText;
    QColor secondaryText;
    QColor quaternaryText;
    QColor windowBackground; // the outlines between sunburst segments
    QString family;
    QString decimalSeparator = QStringLiteral(".");

    [[nodiscard]] QColor colour(const ColourSpec& spec) const;
    [[nodiscard]] QColor fill(const ChartFill& fill) const;
    // The caption (semibold) and caption-2 styles, 10 px.
    [[nodiscard]] QFont caption() const;
    [[nodiscard]] QFont caption2() const;

    // From the singletons; either may be null (then light and the desktop's sans-serif).
    [[nodiscard]] static ChartStyle of(const ViewPalette* palette, const Typography* typography);
};

} // namespace spacehound
