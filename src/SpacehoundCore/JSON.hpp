#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

using JSON = nlohmann::json;

// Thrown by the field readers below while a record is decoded; decode() turns it (and nlohmann's own
// exceptions) into an Error at the module's edge.
class JSONDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Typed access to the keys of a JSON object, with messages that name the key. Required readers throw
// JSONDecodeError when the key is missing or has the wrong type; optional readers treat a missing key and
// null alike as absent and still throw on a wrong type. Unknown keys are never looked at.
namespace JSONField {

[[nodiscard]] const JSON& required(const JSON& object, std::string_view key);
[[nodiscard]] const JSON* optional(const JSON& object, std::string_view key);

[[nodiscard]] bool boolean(const JSON& object, std::string_view key);
[[nodiscard]] std::uint64_t unsignedInteger(const JSON& object, std::string_view key);
[[nodiscard]] std::int64_t integer(const JSON& object, std::string_view key);
[[nodiscard]] double number(const JSON& object, std::string_view key);
[[nodiscard]] std::string string(const JSON& object, std::string_view key);
[[nodiscard]] Date date(const JSON& object, std::string_view key);

[[nodiscard]] std::optional<std::int64_t> optionalInteger(const JSON& object, std::string_view key);
[[nodiscard]] std::optional<std::uint64_t> optionalUnsignedInteger(const JSON& object, std::string_view key);
[[nodiscard]] std::optional<std::string> optionalString(const JSON& object, std::string_view key);
[[nodiscard]] std::optional<Date> optionalDate(const JSON& object, std::string_view key);

// A list whose elements are all strings; the optional form gives an empty list for a missing key or null.
[[nodiscard]] std::vector<std::string> stringList(const JSON& object, std::string_view key);
[[nodiscard]] std::vector<std::string> optionalStringList(const JSON& object, std::string_view key);

// Every element of the list under `key`, each read with T's from_json. The error of an element that cannot
// be read names its position in the list, and its "id" when it has one.
template <class T> [[nodiscard]] std::vector<T> list(const JSON& object, std::string_view key);

// Paths are bytes and JSON text is UTF-8. A path that is valid UTF-8 is written as a plain string under
// `key`; any other path is written lossily under `key` (for people and other readers) and exactly, in
// hexadecimal, under `key` + "Bytes". Reading prefers the exact form.
void putPath(JSON& object, std::string_view key, std::string_view path);
[[nodiscard]] std::string path(const JSON& object, std::string_view key);
[[nodiscard]] std::optional<std::string> optionalPath(const JSON& object, std::string_view key);

// How a decoding error names the element at `index` of a list: its position from 1, and its "id" if any.
[[nodiscard]] std::string elementLabel(const JSON& element, std::size_t index);

template <class T> std::vector<T> list(const JSON& object, std::string_view key)
{
    const JSON& value = required(object, key);
    if (!value.is_array())
        throw JSONDecodeError("key \"" + std::string(key) + "\" is not a list");
    std::vector<T> elements;
    elements.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            elements.push_back(value[i].get<T>());
        } catch (const JSONDecodeError& error) {
            throw JSONDecodeError(elementLabel(value[i], i) + ": " + error.what());
        } catch (const nlohmann::json::exception& error) {
            throw JSONDecodeError(elementLabel(value[i], i) + ": " + error.what());
        }
    }
    return elements;
}

} // namespace JSONField

// Converts a JSON value with T's from_json, catching every decoding failure into an Error.
template <class T> [[nodiscard]] Result<T> decode(const JSON& value)
{
    try {
        return value.get<T>();
    } catch (const JSONDecodeError& error) {
        return failure(Error::invalidData(error.what()));
    } catch (const nlohmann::json::exception& error) {
        return failure(Error::invalidData(error.what()));
    }
}

// The deepest nesting of lists and objects that parseJSON accepts. No file or reply this program reads comes
// near it, and the library copies, compares and writes values by recursion: a value nested a million deep,
// which a file of a few kilobytes can hold, would overflow the stack of whichever thread touched it.
inline constexpr std::size_t maximumJSONDepth = 128;

// Parses JSON text; a syntax error, or lists and objects nested deeper than maximumJSONDepth, becomes an
// Error.
[[nodiscard]] Result<JSON> parseJSON(std::string_view text);

// Compact UTF-8 text of a value (strings that are not UTF-8 are replaced, never thrown on).
[[nodiscard]] std::string dumpJSON(const JSON& value);

} // namespace spacehound
