#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spacehound::test {

// The words of a Mac that no text the program shows on Linux may hold: the Mac's own names, its apps and
// places, and its shortcut sign. Each is found as a word of its own ("Mac", not the "mac" of "machine").
// Empty when `text` holds none.
[[nodiscard]] std::vector<std::string> macWordsIn(std::string_view text);

} // namespace spacehound::test
