#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spacehound::Text {

// Paths and names are bytes. These turn bytes into valid UTF-8 for people, replacing each invalid
// sequence with U+FFFD; the result is for display only and never goes back to the file system.
[[nodiscard]] std::string displayString(std::string_view bytes);
[[nodiscard]] bool isValidUtf8(std::string_view bytes);

// The first `limit` bytes of a name or text, fewer when that would cut a UTF-8 sequence of valid UTF-8 in
// two; bytes that are not UTF-8 are cut at the limit.
[[nodiscard]] std::string_view prefixWithin(std::string_view bytes, std::size_t limit);

// The characters of a fixed C character array up to its first NUL (all of it when there is none),
// decoded for display as above.
[[nodiscard]] std::string fromNulTerminated(const char* characters, std::size_t capacity);

// Characters as people count them, approximated by UTF-8 code points (bytes that do not continue one).
[[nodiscard]] std::size_t characterCount(std::string_view text);

// The value of one hexadecimal digit (either case), or -1 for any other character.
[[nodiscard]] int hexDigitValue(char c);

} // namespace spacehound::Text
