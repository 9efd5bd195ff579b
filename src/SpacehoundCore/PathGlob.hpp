#pragma once

#include <string_view>

// Shell-style patterns matched one path component at a time. Matching is byte-wise, case-sensitive, and a
// leading "." is matched only by a literal "." (fnmatch with FNM_PERIOD, under the "C" locale).
namespace spacehound::PathGlob {

// The pattern ("~" and "~/" expanded with home) and the path are split into components; they match when
// the pattern is absolute, both have as many components, and every component matches. "**" is no more
// than "*": one pattern component always stands for exactly one path component.
[[nodiscard]] bool matches(std::string_view path, std::string_view pattern, std::string_view home);

// The pattern against a single name.
[[nodiscard]] bool matchesName(std::string_view name, std::string_view pattern);

} // namespace spacehound::PathGlob
