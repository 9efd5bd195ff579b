/*
 * Checks which palette colour each chart fill resolves to. Every fill in the table is turned into
 * a colour spec and resolved for the light and the dark appearance, so a fill that works in one
 * only is noticed. The text colour on framing tiles is checked in the two high-contrast
 * appearances.
 */
#include <gtest/gtest.h>

#include <limits>

#include "App/ViewCore/ChartColours.hpp"

namespace spacehound {
namespace {

TEST(ChartColours, FillsNameTheirPaletteColours)
{
    struct Case {
        ChartFill fill;
        Rgb light;
        Rgb dark;
    };
    // Negative shade numbers are valid input. The smallest int is included because it has no
    // positive counterpart in int, so simply negating it would overflow; it gives the same colours
    // as shade 0.
    const std::vector<Case> cases {
        { ChartFill::ofKind(ChartFill::Kind::purgeable), 0xE1E5EE, 0x283149 }, // smaller items
        { ChartFill::ofKind(ChartFill::Kind::folderTile), 0x9FA9BC, 0x4A5878 },
        { ChartFill::neutral(0), 0xC4CCDA, 0x2B3550 },
        { ChartFill::neutral(-5), 0xD8DEE8, 0x3A4664 },
        { ChartFill::neutral(std::numeric_limits<int>::min()), 0xC4CCDA, 0x2B3550 },
        { ChartFill::ofCategory(ReclaimCategory::userSelected), 0xB9DC12, 0xD6F23A },
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Palette::resolve(Appearance::light, colourSpec(each.fill)), each.light);
        EXPECT_EQ(Palette::resolve(Appearance::dark, colourSpec(each.fill)), each.dark);
    }
    EXPECT_EQ(colourSpec({ ChartFill::Kind::categoryText, ReclaimCategory::caches, 0 }),
        Palette::categoryText(ReclaimCategory::caches));
    EXPECT_EQ(Palette::resolve(Appearance::highContrastLight, textOnFramingTile), 0xFFFFFFu);
    EXPECT_EQ(Palette::resolve(Appearance::highContrastDark, textOnFramingTile), 0x101828u);
}

} // namespace
} // namespace spacehound
