#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// A 24-bit sRGB value written 0xRRGGBB; alpha is always opaque.
using Rgb = std::uint32_t;

// The four appearances a colour has values for.
enum class Appearance {
    light,
    dark,
    highContrastLight,
    highContrastDark,
};

// One colour of the palette: its value per appearance. A high-contrast value that is absent falls back to
// the ordinary value of the same lightness.
struct ColourSpec {
    Rgb dark = 0;
    std::optional<Rgb> highContrastDark;
    std::optional<Rgb> highContrastLight;
    Rgb light = 0;

    friend constexpr bool operator==(const ColourSpec&, const ColourSpec&) = default;
};

// The program's one set of colours, as data: views take every colour from here (through the QML
// singleton) and resolve it for the appearance they are drawn in, so a change of appearance recolours
// everything at once. Holds no state.
struct Palette {
    static constexpr ColourSpec accent { 0x5974FF, 0x899CFF, 0x1A3CF4, 0x2D4DF5 };
    static constexpr ColourSpec prominent { 0x3D5CFF, 0x2D4DF5, 0x1A3CF4, 0x2D4DF5 };
    static constexpr ColourSpec staged { 0xD6F23A, {}, {}, 0xD6F23A };
    static constexpr ColourSpec onStaged { 0x1B2400, {}, {}, 0x1B2400 };
    static constexpr ColourSpec stagedText { 0xD6F23A, {}, 0x435600, 0x5F7A00 };
    static constexpr ColourSpec limeLine { 0xD6F23A, {}, {}, 0xB9DC12 };
    static constexpr ColourSpec pageBackground { 0x080C18, {}, {}, 0xFFFFFF };
    static constexpr ColourSpec cardBackground { 0x10172A, {}, {}, 0xFFFFFF };
    static constexpr ColourSpec cardStroke { 0x1C2640, 0x4A5878, 0xA9B1C2, 0xE6EAF2 };
    static constexpr ColourSpec good { 0x4ADE80, 0x86EFAC, 0x10502B, 0x146738 };
    static constexpr ColourSpec warning { 0xFBBF24, 0xFCD34D, 0x6C3B03, 0x8A4B04 };
    static constexpr ColourSpec green { 0x4ADE80, 0x86EFAC, 0x178841, 0x1DAB52 };
    static constexpr ColourSpec destructive { 0xD82323, 0xA31B1B, 0xA31B1B, 0xD82323 };
    static constexpr ColourSpec kept { 0x3A4562, {}, {}, 0xCBD1DD };
    static constexpr ColourSpec purgeable { 0x283149, {}, {}, 0xE1E5EE };
    static constexpr ColourSpec free { 0x1A2238, {}, {}, 0xF1F3F8 };
    static constexpr ColourSpec folderTile { 0x4A5878, {}, {}, 0x9FA9BC };

    // The text of a chart's axes: opaque, because a chart draws its text into a picture of its own, where a
    // translucent label colour comes out far fainter than elsewhere (2.5 : 1 for the secondary text on a
    // dark card); at least 4.5 : 1 against a card.
    static constexpr ColourSpec chartText { 0x9AA1B2, 0xC3C8D4, 0x4A4F57, 0x6B6F76 };

    // The breakdown's groups in report order, strongest first, in the accent's hue: each reads apart from
    // every other, the "Can't see" grey and the free space.
    static constexpr std::array<ColourSpec, 6> groupFills {
        ColourSpec { 0xBFC9FF, 0xD1D8FF, 0x1A3CF4, 0x2D4DF5 },
        ColourSpec { 0x94A6FF, 0xA6B5FF, 0x4C67F6, 0x5B74F7 },
        ColourSpec { 0x6D84FF, 0x8092F0, 0x768AF8, 0x8194F9 },
        ColourSpec { 0x4D65DC, 0x6575C0, 0x98A7FA, 0xA0AFFA },
        ColourSpec { 0x3C4FAB, 0x505D9A, 0xB6C1FB, 0xBCC6FC },
        ColourSpec { 0x2D3D80, 0x3D4979, 0xD1D8FD, 0xD5DBFD },
    };

    // For chart segments and tiles without a category; each chart picks an entry by its own index rule.
    static constexpr std::array<ColourSpec, 4> neutralTones {
        ColourSpec { 0x2B3550, {}, {}, 0xC4CCDA },
        ColourSpec { 0x3A4664, {}, {}, 0xD8DEE8 },
        ColourSpec { 0x232C44, {}, {}, 0xB6BFCF },
        ColourSpec { 0x34405D, {}, {}, 0xCED5E1 },
    };

    // The category's fill: its chart segments, tiles, bars and swatches.
    [[nodiscard]] static ColourSpec categoryFill(ReclaimCategory category);
    // The category's colour for text and symbols on the page or a card; `userSelected` gives `stagedText`.
    [[nodiscard]] static ColourSpec categoryText(ReclaimCategory category);
    // Text drawn on the category's fill.
    [[nodiscard]] static ColourSpec textOnCategory(ReclaimCategory category);

    // The value of `colour` in `appearance`; an appearance that is none of the four (nothing) gets the
    // light value.
    [[nodiscard]] static Rgb resolve(std::optional<Appearance> appearance, const ColourSpec& colour);
};

// The appearance views are drawn in, from the appearance setting ("system", "light" or "dark"; any other
// text counts as "system"), the desktop's own dark preference and its high-contrast preference, which
// applies whichever lightness the setting picks.
[[nodiscard]] Appearance appearanceFor(std::string_view setting, bool systemPrefersDark, bool highContrast);

[[nodiscard]] constexpr bool isDark(Appearance appearance)
{
    return appearance == Appearance::dark || appearance == Appearance::highContrastDark;
}

} // namespace spacehound
