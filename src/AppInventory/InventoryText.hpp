#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers of the inventory: identifiers, names and the texts of feeds and tools.
namespace spacehound::InventoryText {

// Only ASCII letters are folded: bundle identifiers are ASCII, and a name that differs only in other
// letters then simply does not match.
[[nodiscard]] std::string lowercased(std::string_view text);

// The parts between dots, empty ones dropped ("a..b." gives "a", "b"). Views into `text`.
[[nodiscard]] std::vector<std::string_view> dotParts(std::string_view text);

// The text without any of `characters` at either end; by default white space and line breaks (ASCII).
[[nodiscard]] std::string_view trimmed(std::string_view text, std::string_view characters = " \t\n\r\v\f");

} // namespace spacehound::InventoryText
