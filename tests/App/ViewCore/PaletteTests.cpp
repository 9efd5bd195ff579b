/*
 * Checks the colour table and the contrast arithmetic used to judge it. A ColourSpec is resolved
 * for one of four appearances, light and dark each with a high-contrast form, and a form without a
 * value of its own falls back to the ordinary one of the same lightness. Some tests pin exact
 * values, so changing a colour means changing them here too. Others state relations that must
 * survive any such change, such as text being darker than its fill, readable on a card, or
 * swatches staying distinct. Those last two measure with Contrast, which has its own test against
 * known figures.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "App/ViewCore/Contrast.hpp"
#include "App/ViewCore/Palette.hpp"

namespace spacehound {
namespace {

// Short names keep each table row on one line.
constexpr Appearance light = Appearance::light;
constexpr Appearance dark = Appearance::dark;
constexpr Appearance hcLight = Appearance::highContrastLight;
constexpr Appearance hcDark = Appearance::highContrastDark;

// One row of the table below: a colour and what it must resolve to in each appearance. The name is
// there only to label a failure.
struct Expected {
    const char* name;
    ColourSpec colour;
    Rgb light, dark, hcLight, hcDark;
};

TEST(Palette, ResolvesEveryAppearanceWithHighContrastFallbacks)
{
    const Expected cases[] = {
        // No high-contrast values: the ordinary value of the same lightness.
        { "kept", Palette::kept, 0xCBD1DD, 0x3A4562, 0xCBD1DD, 0x3A4562 },
        // Its high-contrast dark value equals its light value, not its dark one.
        { "prominent", Palette::prominent, 0x2D4DF5, 0x3D5CFF, 0x1A3CF4, 0x2D4DF5 },
        // A high-contrast light value but none for high-contrast dark.
        { "stagedText", Palette::stagedText, 0x5F7A00, 0xD6F23A, 0x435600, 0xD6F23A },
        { "destructive", Palette::destructive, 0xD82323, 0xD82323, 0xA31B1B, 0xA31B1B },
        { "accent", Palette::accent, 0x2D4DF5, 0x5974FF, 0x1A3CF4, 0x899CFF },
        { "cardStroke", Palette::cardStroke, 0xE6EAF2, 0x1C2640, 0xA9B1C2, 0x4A5878 },
    };
    for (const Expected& c : cases) {
        // Names the row in a failure message, since the four comparisons look alike for every
        // colour.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Palette::resolve(light, c.colour), c.light);
        EXPECT_EQ(Palette::resolve(dark, c.colour), c.dark);
        EXPECT_EQ(Palette::resolve(hcLight, c.colour), c.hcLight);
        EXPECT_EQ(Palette::resolve(hcDark, c.colour), c.hcDark);
    }
}

TEST(Palette, AnAppearanceMatchingNoneOfTheFourGetsTheLightValue)
{
    // An unknown appearance is passed as an empty optional, and the fallback must be the ordinary
    // light value, not a high-contrast one.
    EXPECT_EQ(Palette::resolve(std::nullopt, Palette::accent), 0x2D4DF5u);
    EXPECT_EQ(Palette::resolve(std::nullopt, Palette::pageBackground), 0xFFFFFFu);
}

TEST(Palette, TextOnCategoryIsWhiteOnlyOnTheLightFillsOfDeveloperAndAppLeftovers)
{
    for (ReclaimCategory category : ReclaimCategories::allCases) {
        SCOPED_TRACE(std::string(rawValue(category)));
        // Going through every category means that a new one is expected to take the dark text
        // until it is named here.
        const bool white
            = category == ReclaimCategory::developer || category == ReclaimCategory::appLeftovers;
        const ColourSpec onFill = Palette::textOnCategory(category);
        EXPECT_EQ(Palette::resolve(light, onFill), white ? 0xFFFFFFu : 0x101828u);
        EXPECT_EQ(Palette::resolve(hcLight, onFill), white ? 0xFFFFFFu : 0x101828u);
        // In both dark appearances the text is dark on every fill, the two exceptions included.
        EXPECT_EQ(Palette::resolve(dark, onFill), 0x101828u);
        EXPECT_EQ(Palette::resolve(hcDark, onFill), 0x101828u);
    }
}

TEST(Palette, CategoryTextEqualsTheFillInDarkAndIsDarkerInLight)
{
    for (ReclaimCategory category : ReclaimCategories::allCases) {
        SCOPED_TRACE(std::string(rawValue(category)));
        const Rgb fillLight = Palette::resolve(light, Palette::categoryFill(category));
        const Rgb textLight = Palette::resolve(light, Palette::categoryText(category));
        EXPECT_EQ(Palette::resolve(dark, Palette::categoryText(category)),
            Palette::resolve(dark, Palette::categoryFill(category)));
        // A rough integer brightness with weights 3, 6 and 1 for red, green and blue, from 0 to
        // 2550. It serves only to order two colours and isn't the luminance Contrast works with.
        const auto luma = [](Rgb v) { return ((v >> 16) & 0xFF) * 3 + ((v >> 8) & 0xFF) * 6 + (v & 0xFF); };
        EXPECT_LT(luma(textLight), luma(fillLight));
        // The fills have no high-contrast values of their own.
        EXPECT_EQ(Palette::resolve(hcLight, Palette::categoryFill(category)), fillLight);
    }
}

TEST(Palette, YourPicksShareTheStagedColours)
{
    // The whole specs are compared here, so the text colours agree in all four appearances. The
    // fill below is compared with limeLine only in light and dark.
    EXPECT_EQ(Palette::categoryText(ReclaimCategory::userSelected), Palette::stagedText);
    EXPECT_EQ(Palette::resolve(hcDark, Palette::categoryText(ReclaimCategory::userSelected)), 0xD6F23Au);
    const ColourSpec fill = Palette::categoryFill(ReclaimCategory::userSelected);
    EXPECT_EQ(Palette::resolve(light, fill), Palette::resolve(light, Palette::limeLine));
    EXPECT_EQ(Palette::resolve(dark, fill), Palette::resolve(dark, Palette::limeLine));
}

TEST(Palette, CategoryColoursFollowTheTable)
{
    // Single entries picked across fills, texts and neutral tones, so that a swapped row or column
    // in the table shows up as a wrong literal.
    EXPECT_EQ(Palette::resolve(light, Palette::categoryFill(ReclaimCategory::caches)), 0x1E95EEu);
    EXPECT_EQ(Palette::resolve(hcDark, Palette::categoryText(ReclaimCategory::caches)), 0x76C4FFu);
    EXPECT_EQ(Palette::resolve(hcLight, Palette::categoryText(ReclaimCategory::trash)), 0x494F5Bu);
    EXPECT_EQ(Palette::resolve(dark, Palette::categoryFill(ReclaimCategory::mailAttachments)), 0xFF9259u);
    EXPECT_EQ(Palette::resolve(dark, Palette::neutralTones[2]), 0x232C44u);
    EXPECT_EQ(Palette::resolve(hcLight, Palette::neutralTones[3]), 0xCED5E1u);
}

TEST(Palette, AppearanceFollowsTheSettingThenTheDesktop)
{
    struct Case {
        const char* setting;
        bool systemDark;
        bool highContrast;
        Appearance expected;
    };
    // An explicit light or dark setting beats the desktop, while high contrast applies on top of
    // whichever lightness won: "light" on a dark desktop with high contrast gives the
    // high-contrast light form. The match is exact, so "Dark" counts as unknown.
    const Case cases[] = {
        { "system", false, false, light },
        { "system", true, false, dark },
        { "light", true, false, light },
        { "dark", false, false, dark },
        { "dark", false, true, hcDark },
        { "light", true, true, hcLight },
        { "system", true, true, hcDark },
        // Not one of the three stored values (wrong case included): follows the system.
        { "Dark", false, false, light },
        { "", true, false, dark },
    };
    for (const Case& c : cases) {
        // The setting alone wouldn't identify a row, as several share it; the two flags are added
        // to the trace.
        SCOPED_TRACE(
            std::string(c.setting) + (c.systemDark ? " system dark" : "") + (c.highContrast ? " hc" : ""));
        EXPECT_EQ(appearanceFor(c.setting, c.systemDark, c.highContrast), c.expected);
    }
}

TEST(Contrast, RatiosBlendsAndDifferencesAsTheGuidelinesGiveThem)
{
    // Black on white gives the largest possible ratio, (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // on itself gives 1.
    EXPECT_DOUBLE_EQ(Contrast::ratio(0x000000, 0xFFFFFF), 21);
    EXPECT_DOUBLE_EQ(Contrast::ratio(0x777777, 0x777777), 1);
    EXPECT_NEAR(Contrast::ratio(0x767676, 0xFFFFFF), 4.54, 0.01);
    // White at half opacity over black is 127.5 per channel, which must round up to 128, or 0x80.
    // At full opacity the colour beneath has no effect.
    EXPECT_EQ(Contrast::over(0xFFFFFF, 0.5, 0x000000), 0x808080u);
    EXPECT_EQ(Contrast::over(0x2D4DF5, 1, 0x10172A), 0x2D4DF5u);
    // Fixes the scale of difference: black to white is 100 and equal colours are 0. The threshold
    // of 10 for the legend's swatches below is read on this scale.
    EXPECT_NEAR(Contrast::difference(0x000000, 0xFFFFFF), 100, 0.01);
    EXPECT_NEAR(Contrast::difference(0xFF0000, 0xFF0000), 0, 1e-9);
}

// Shared by the two tests below, which must hold in every appearance; a new one has to be added
// here to be covered.
constexpr std::array<Appearance, 4> appearances { light, dark, hcLight, hcDark };

// A chart's axis text reads on a card, 4.5 : 1 at least, in every appearance.
TEST(Palette, ChartTextReadsOnACard)
{
    for (const Appearance appearance : appearances) {
        SCOPED_TRACE(static_cast<int>(appearance));
        EXPECT_GE(Contrast::ratio(Palette::resolve(appearance, Palette::chartText),
                      Palette::resolve(appearance, Palette::cardBackground)),
            4.5);
    }
}

// Every swatch of the breakdown's legend (its groups, "Can't see" and the free space) reads apart from
// every other, in every appearance.
TEST(Palette, TheBreakdownsSwatchesAreToldApart)
{
    for (const Appearance appearance : appearances) {
        std::vector<Rgb> swatches;
        // The order matters only for reading a failure: the groups come first by index, then kept,
        // then free.
        for (const ColourSpec& fill : Palette::groupFills)
            swatches.push_back(Palette::resolve(appearance, fill));
        swatches.push_back(Palette::resolve(appearance, Palette::kept));
        swatches.push_back(Palette::resolve(appearance, Palette::free));
        for (std::size_t first = 0; first < swatches.size(); ++first) {
            // Starting one past first compares each pair once and never a swatch with itself,
            // which would differ by 0 and fail.
            for (std::size_t second = first + 1; second < swatches.size(); ++second)
                EXPECT_GE(Contrast::difference(swatches[first], swatches[second]), 10)
                    << "appearance " << static_cast<int>(appearance) << ", swatches " << first << " and "
                    << second;
        }
    }
}

} // namespace
} // namespace spacehound
