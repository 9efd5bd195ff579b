/*
 * Resolves the colour a chart fill names to its palette entry; only the category and neutral kinds
 * read a further field.
 */
#include "App/ViewCore/ChartColours.hpp"

namespace spacehound {

ColourSpec colourSpec(const ChartFill& fill)
{
    using Kind = ChartFill::Kind;
    switch (fill.kind) {
    case Kind::categoryFill:
        return Palette::categoryFill(fill.category);
    case Kind::categoryText:
        return Palette::categoryText(fill.category);
    case Kind::neutralTone:
        // The tone is reduced again here, so a fill built by hand stays within the four: -6 gives
        // 2.
        return Palette::neutralTones[static_cast<std::size_t>(ChartFill::neutral(fill.tone).tone)];
    case Kind::kept:
        return Palette::kept;
    case Kind::purgeable:
        return Palette::purgeable;
    case Kind::free:
        return Palette::free;
    case Kind::folderTile:
        return Palette::folderTile;
    case Kind::accent:
        return Palette::accent;
    }
    return Palette::kept;
}

} // namespace spacehound
