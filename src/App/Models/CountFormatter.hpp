#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Counts as people read them, the counterpart of the size texts: the digits grouped as the current default
// locale groups them (QLocale(): "12,345", "12.345", "12,34,567"; none in the C locale), and a count with
// its noun in the right number ("1 item", "2 items"). The models' and presenters' one way to write a count;
// views that bind to such a text also read SizeFormatter's revision, which changes with the locale.
namespace spacehound::CountFormatter {

[[nodiscard]] std::string grouped(std::int64_t count);

// The grouped count, a space, and `one` when the count is 1, else `many`.
[[nodiscard]] std::string counted(std::int64_t count, std::string_view one, std::string_view many);

// "1 item", "0 items", "1,204 items".
[[nodiscard]] inline std::string items(std::int64_t count)
{
    return counted(count, "item", "items");
}

} // namespace spacehound::CountFormatter
