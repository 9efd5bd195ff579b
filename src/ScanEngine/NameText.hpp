#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spacehound {

// The text after the last "." of a name, when that dot is not the name's first byte (".zshrc" has no
// extension); it may be empty ("notes."). A "." byte never occurs inside a longer UTF-8 sequence, so
// looking for it in the bytes is looking for the character.
[[nodiscard]] std::optional<std::string_view> nameExtension(std::string_view name);

// True when every byte is below 0x80.
[[nodiscard]] bool isASCII(std::string_view bytes);

// A–Z lowered, every other byte kept.
[[nodiscard]] std::string lowercasedASCII(std::string_view bytes);

// Lower-cased for table look-ups: ASCII directly, anything else decoded (invalid bytes replaced) and
// lower-cased in full Unicode.
[[nodiscard]] std::string lowercasedExtension(std::string_view extension);

} // namespace spacehound
