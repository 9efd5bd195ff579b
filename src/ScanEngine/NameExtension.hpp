#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spacehound {

// The text after the last "." of a name, when that dot is not the name's first byte (".zshrc" has no
// extension); it may be empty ("notes."). A "." byte never occurs inside a longer UTF-8 sequence, so
// looking for it in the bytes is looking for the character.
[[nodiscard]] std::optional<std::string_view> nameExtension(std::string_view name);

// Lower-cased for table look-ups: ASCII directly, anything else decoded (invalid bytes replaced) and
// lower-cased in full Unicode.
[[nodiscard]] std::string lowercasedExtension(std::string_view extension);

} // namespace spacehound
