/*
 * Reads typed fields from JSON objects, and parses and writes whole documents. The getters find a
 * value through required() or optional() and then check its type, so an optional field of the
 * wrong type throws rather than passing as absent. Inside JSONField failures travel as
 * JSONDecodeError, while parseJSON returns the parser's failures in a Result. A path that is not
 * valid UTF-8 takes two keys, one to read and one with its exact bytes in hexadecimal.
 */
#include "SpacehoundCore/JSON.hpp"

#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace JSONField {
namespace {

[[noreturn]] void wrongType(std::string_view key, std::string_view expected)
{
    throw JSONDecodeError("key \"" + std::string(key) + "\" is not " + std::string(expected));
}

std::string bytesKey(std::string_view key)
{
    return std::string(key) + "Bytes";
}

std::string toHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A char may be signed; without the cast a byte such as 0xE9 could give a negative index.
        // Here it gives "e9".
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

std::string fromHex(std::string_view hex, std::string_view key)
{
    if (hex.size() % 2 != 0)
        wrongType(key, "hexadecimal bytes");
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = Text::hexDigitValue(hex[i]);
        const int low = Text::hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            wrongType(key, "hexadecimal bytes");
        // The digits "6" and "1" give 6 * 16 + 1 = 97, the byte of "a".
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace

const JSON& required(const JSON& object, std::string_view key)
{
    if (!object.is_object())
        throw JSONDecodeError("expected an object with key \"" + std::string(key) + "\"");
    const auto found = object.find(key);
    if (found == object.end())
        throw JSONDecodeError("missing key \"" + std::string(key) + "\"");
    return *found;
}

const JSON* optional(const JSON& object, std::string_view key)
{
    if (!object.is_object())
        throw JSONDecodeError("expected an object with key \"" + std::string(key) + "\"");
    const auto found = object.find(key);
    // A null value counts as absent, unlike in required(), which returns it and leaves the type
    // check to refuse it.
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

bool boolean(const JSON& object, std::string_view key)
{
    const JSON& value = required(object, key);
    if (!value.is_boolean())
        wrongType(key, "a boolean");
    return value.get<bool>();
}

static std::uint64_t asUnsigned(const JSON& value, std::string_view key)
{
    // The parser stores non-negative integers as unsigned, while values built in code from signed
    // integers may be stored as signed, so both forms are accepted. 3.0 is a float and is refused.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    wrongType(key, "an unsigned integer");
}

static std::int64_t asInteger(const JSON& value, std::string_view key)
{
    // Tested first because is_number_integer() is also true for unsigned values: 2^63 would
    // otherwise skip the range check and turn negative.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            wrongType(key, "a 64-bit integer");
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    wrongType(key, "an integer");
}

static double asNumber(const JSON& value, std::string_view key)
{
    if (!value.is_number())
        wrongType(key, "a number");
    // Integers pass too; beyond 2^53 they may be rounded.
    return value.get<double>();
}

static std::string asString(const JSON& value, std::string_view key)
{
    if (!value.is_string())
        wrongType(key, "a string");
    return value.get<std::string>();
}

static std::vector<std::string> asStringList(const JSON& value, std::string_view key)
{
    if (!value.is_array())
        wrongType(key, "a list of strings");
    std::vector<std::string> list;
    list.reserve(value.size());
    // An element of the wrong type fails the whole list, under the list's key.
    for (const JSON& element : value)
        list.push_back(asString(element, key));
    return list;
}

std::uint64_t unsignedInteger(const JSON& object, std::string_view key)
{
    return asUnsigned(required(object, key), key);
}

std::int64_t integer(const JSON& object, std::string_view key)
{
    return asInteger(required(object, key), key);
}

double number(const JSON& object, std::string_view key)
{
    return asNumber(required(object, key), key);
}

std::string string(const JSON& object, std::string_view key)
{
    return asString(required(object, key), key);
}

Date date(const JSON& object, std::string_view key)
{
    return Date { number(object, key) };
}

std::optional<std::int64_t> optionalInteger(const JSON& object, std::string_view key)
{
    const JSON* value = optional(object, key);
    return value ? std::optional(asInteger(*value, key)) : std::nullopt;
}

std::optional<std::uint64_t> optionalUnsignedInteger(const JSON& object, std::string_view key)
{
    const JSON* value = optional(object, key);
    return value ? std::optional(asUnsigned(*value, key)) : std::nullopt;
}

std::optional<std::string> optionalString(const JSON& object, std::string_view key)
{
    const JSON* value = optional(object, key);
    return value ? std::optional(asString(*value, key)) : std::nullopt;
}

std::optional<Date> optionalDate(const JSON& object, std::string_view key)
{
    const JSON* value = optional(object, key);
    return value ? std::optional(Date { asNumber(*value, key) }) : std::nullopt;
}

std::vector<std::string> stringList(const JSON& object, std::string_view key)
{
    return asStringList(required(object, key), key);
}

std::vector<std::string> optionalStringList(const JSON& object, std::string_view key)
{
    const JSON* value = optional(object, key);
    return value ? asStringList(*value, key) : std::vector<std::string> {};
}

std::string elementLabel(const JSON& element, std::size_t index)
{
    // Counts from 1 for people: index 2 with the id "a" gives: element 3 ("a").
    std::string label = "element " + std::to_string(index + 1);
    if (element.is_object()) {
        const auto id = element.find("id");
        if (id != element.end() && id->is_string())
            label += " (\"" + id->get<std::string>() + "\")";
    }
    return label;
}

void putPath(JSON& object, std::string_view key, std::string_view path)
{
    if (Text::isValidUtf8(path)) {
        object[std::string(key)] = std::string(path);
        return;
    }
    // Bytes that are not UTF-8 cannot be kept as JSON text unchanged, so the plain key holds a
    // readable form and the second the exact bytes: "a" followed by 0xFF under "path" adds
    // "pathBytes" with "61ff".
    object[std::string(key)] = Text::displayString(path);
    object[bytesKey(key)] = toHex(path);
}

std::optional<std::string> optionalPath(const JSON& object, std::string_view key)
{
    const std::string exactKey = bytesKey(key);
    // The exact bytes come first, since the plain key next to them holds only the display form. A
    // malformed value throws instead of falling back to it.
    if (const JSON* exact = optional(object, exactKey))
        return fromHex(asString(*exact, exactKey), exactKey);
    return optionalString(object, key);
}

std::string path(const JSON& object, std::string_view key)
{
    if (auto value = optionalPath(object, key))
        return *std::move(value);
    throw JSONDecodeError("missing key \"" + std::string(key) + "\"");
}

} // namespace JSONField

namespace {

// Whether the lists and objects of the text nest deeper than `limit`, counted outside strings. The text need
// not be valid: the parser judges that afterwards, in bounded depth.
bool nestsDeeperThan(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[" passes and a third "[" stops the scan.
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 does not get here, where it would wrap the
            // unsigned counter.
            --depth;
        }
    }
    return false;
}

} // namespace

Result<JSON> parseJSON(std::string_view text)
{
    // Checked before parsing because copying and dumping a JSON value recurse once per level, so
    // depth costs stack.
    if (nestsDeeperThan(text, maximumJSONDepth))
        return failure(Error::invalidData(
            "The JSON nests lists and objects more than " + std::to_string(maximumJSONDepth) + " deep"));
    try {
        return JSON::parse(text);
    } catch (const nlohmann::json::exception& error) {
        return failure(Error::invalidData(error.what()));
    }
}

std::string dumpJSON(const JSON& value)
{
    // Compact, with non-ASCII text left unescaped. Invalid UTF-8 becomes U+FFFD; the default
    // handler would throw.
    return value.dump(-1, ' ', false, JSON::error_handler_t::replace);
}

} // namespace spacehound
