#pragma once

#include <string>
#include <string_view>

namespace spacehound::SearchFolding {

// Names and typed text folded alike so that case, diacritics and character width do not matter:
// "Résumé" and "ＲＥＳＵＭＥ" both become "resume". Bytes that are not UTF-8 are first decoded with
// replacement characters. Text of ASCII bytes only is lowered directly (the same result, much faster).
[[nodiscard]] std::string fold(std::string_view bytes);

// The text without Unicode white space (spaces, tabs, line breaks …) at either end.
[[nodiscard]] std::string_view trimmed(std::string_view text);

} // namespace spacehound::SearchFolding
