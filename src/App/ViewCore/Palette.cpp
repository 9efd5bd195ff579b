/*
 * Holds the colours of the reclaim categories and picks the one value to draw for an appearance. A
 * category leads to a row of three colour specs, for its fill, its text and text upon the fill.
 * `appearanceFor` turns the user's setting and the desktop's preferences into an appearance, and
 * `Palette::resolve` then reduces a spec to a single RGB value.
 */
#include "App/ViewCore/Palette.hpp"

#include <cstddef>

namespace spacehound {

namespace {

struct CategoryColours {
    ColourSpec fill;
    ColourSpec text;
    ColourSpec onFill;
};

constexpr Rgb ink = 0x101828;
// The values go by position: dark, high-contrast dark, high-contrast light, light. Swapping two
// still compiles but shows the wrong colour.
constexpr ColourSpec inkOnFill { ink, {}, {}, ink };
// Dark text in both dark appearances, white in both light ones, since the empty high-contrast
// entries fall back.
constexpr ColourSpec whiteOnLightFill { ink, {}, {}, 0xFFFFFF };

// Indexed by the category's value, in declaration order.
constexpr std::array<CategoryColours, 10> categoryColours { {
    { { 0x55B6FF, {}, {}, 0x1E95EE }, { 0x55B6FF, 0x76C4FF, 0x0A5085, 0x0E6DB4 }, inkOnFill }, // caches
    { { 0xFFC24D, {}, {}, 0xEBA21A }, { 0xFFC24D, 0xFFD27F, 0x6D4A09, 0x92640D }, inkOnFill }, // logs
    { { 0x9384FF, {}, {}, 0x6A55F2 }, { 0x9384FF, 0xB7ADFF, 0x2F12EB, 0x6049F1 },
        whiteOnLightFill }, // developer
    { { 0x5BD38A, {}, {}, 0x2EAA5F }, { 0x5BD38A, 0x8AE2AC, 0x185831, 0x217A44 }, inkOnFill }, // oldDownloads
    { { 0xFF7AB0, {}, {}, 0xE5488C }, { 0xFF7AB0, 0xFF9BC4, 0x93154C, 0xC71C66 }, inkOnFill }, // duplicates
    { { 0xC98AF5, {}, {}, 0xA453DB }, { 0xC98AF5, 0xD7A9F8, 0x6F22A3, 0x9435D5 },
        whiteOnLightFill }, // appLeftovers
    { { 0x3FD2CC, {}, {}, 0x10A8A3 }, { 0x3FD2CC, 0x7EE2DE, 0x085754, 0x0B7774 }, inkOnFill }, // iosBackups
    { { 0xFF9259, {}, {}, 0xF2692C }, { 0xFF9259, 0xFFA678, 0x893008, 0xB9410B },
        inkOnFill }, // mailAttachments
    { { 0xA3AAB8, {}, {}, 0x8890A0 }, { 0xA3AAB8, 0xB7BDC8, 0x494F5B, 0x646C7D }, inkOnFill }, // trash
    { { 0xD6F23A, {}, {}, 0xB9DC12 }, Palette::stagedText, inkOnFill }, // userSelected
} };

// The index is not checked, so a new category needs a row at the matching position and a larger
// array size.
const CategoryColours& coloursOf(ReclaimCategory category)
{
    return categoryColours[static_cast<std::size_t>(category)];
}

} // namespace

ColourSpec Palette::categoryFill(ReclaimCategory category)
{
    return coloursOf(category).fill;
}

ColourSpec Palette::categoryText(ReclaimCategory category)
{
    return coloursOf(category).text;
}

ColourSpec Palette::textOnCategory(ReclaimCategory category)
{
    return coloursOf(category).onFill;
}

Rgb Palette::resolve(std::optional<Appearance> appearance, const ColourSpec& colour)
{
    if (!appearance)
        return colour.light;
    switch (*appearance) {
    case Appearance::dark:
        return colour.dark;
    case Appearance::highContrastDark:
        // The caches fill has no value of its own here and stays 0x55B6FF, while the caches text
        // changes to 0x76C4FF.
        return colour.highContrastDark.value_or(colour.dark);
    case Appearance::highContrastLight:
        return colour.highContrastLight.value_or(colour.light);
    case Appearance::light:
        break;
    }
    return colour.light;
}

Appearance appearanceFor(std::string_view setting, bool systemPrefersDark, bool highContrast)
{
    // The desktop's preference is the starting point, and only the two exact words override it.
    bool dark = systemPrefersDark;
    if (setting == "light")
        dark = false;
    else if (setting == "dark")
        dark = true;
    if (highContrast)
        return dark ? Appearance::highContrastDark : Appearance::highContrastLight;
    return dark ? Appearance::dark : Appearance::light;
}

} // namespace spacehound
