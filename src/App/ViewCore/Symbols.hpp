#pragma once

#include <span>
#include <string_view>

namespace spacehound {

// The program's symbol names (the names pages give their symbols, e.g. "chart.pie", "tray.full") mapped to
// glyphs of the Material Icons font, the one icon font the views draw symbols with.
namespace Symbols {

struct Glyph {
    std::string_view name; // the program's symbol name
    std::string_view material; // the icon's name in the font, for people reading the table
    char32_t codePoint = 0;
};

// Drawn for a name the table does not know, so an unknown symbol shows a plain ring, never an empty box.
inline constexpr Glyph neutral { "", "radio_button_unchecked", 0xE836 };

// Every entry, sorted by name.
[[nodiscard]] std::span<const Glyph> all();

// The glyph of `name`, or `neutral` when the table has none.
[[nodiscard]] const Glyph& glyph(std::string_view name);
[[nodiscard]] bool contains(std::string_view name);

} // namespace Symbols

} // namespace spacehound
