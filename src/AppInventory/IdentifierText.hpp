#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers for bundle identifiers and support-file names.
namespace spacehound::IdentifierText {

// Only ASCII letters are folded: bundle identifiers are ASCII, and a name that differs only in other
// letters then simply does not match.
[[nodiscard]] std::string lowercased(std::string_view text);

// The parts between dots, empty ones dropped ("a..b." gives "a", "b"). Views into `text`.
[[nodiscard]] std::vector<std::string_view> dotParts(std::string_view text);

} // namespace spacehound::IdentifierText
