#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <plist/plist.h>

// Typed reads from a parsed property list (XML or binary) for the disk tool readers. A key counts as
// absent when it is missing or holds a value of another type than the one asked for.
namespace spacehound::PropertyList {

using Document = std::unique_ptr<void, decltype(&plist_free)>;

// The parsed list, or a null document when the bytes are not a property list.
[[nodiscard]] Document parse(std::string_view bytes);

[[nodiscard]] bool isDictionary(plist_t node);
[[nodiscard]] std::optional<std::string> text(plist_t dictionary, const char* key);
// The dictionaries of the array under `key`, in order. Nothing when the key holds no array or the array
// holds anything else.
[[nodiscard]] std::optional<std::vector<plist_t>> dictionaries(plist_t dictionary, const char* key);
// The texts of the array under `key`, in order; nothing as above.
[[nodiscard]] std::optional<std::vector<std::string>> texts(plist_t dictionary, const char* key);
// A number read as a signed 64-bit integer; absent, not a number, zero or negative all give 0.
[[nodiscard]] std::uint64_t byteCount(plist_t dictionary, const char* key);

} // namespace spacehound::PropertyList
