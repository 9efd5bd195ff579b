/*
 * Reads typed values out of property lists through libplist. parse builds the tree and returns a
 * Document that owns it; the other functions look up a key in a dictionary node and check the type
 * before reading. Strings are returned as copies, but the nodes from dictionaries still belong to
 * the tree and must not outlive the Document.
 */
#include "StorageBreakdown/PropertyList.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace spacehound::PropertyList {
namespace {

// A null node, a node that is no dictionary, a missing key and a value of another type all give
// null, so callers need a single check.
plist_t valueOfType(plist_t dictionary, const char* key, plist_type type)
{
    if (!isDictionary(dictionary))
        return nullptr;
    plist_t value = plist_dict_get_item(dictionary, key);
    return value && plist_get_node_type(value) == type ? value : nullptr;
}

std::string stringValue(plist_t node)
{
    char* value = nullptr;
    // The library allocates this string and the caller has to free it, hence the copy into result
    // before the free.
    plist_get_string_val(node, &value);
    std::string result = value ? value : "";
    std::free(value);
    return result;
}

// One element of the wrong type rejects the whole array rather than being skipped. An empty array
// gives an empty vector, which callers can tell from the nothing of a missing key.
template <class Element, class Read>
std::optional<std::vector<Element>> arrayOf(plist_t dictionary, const char* key, plist_type type, Read read)
{
    plist_t array = valueOfType(dictionary, key, PLIST_ARRAY);
    if (!array)
        return std::nullopt;
    std::vector<Element> elements;
    const std::uint32_t count = plist_array_get_size(array);
    for (std::uint32_t index = 0; index < count; ++index) {
        plist_t element = plist_array_get_item(array, index);
        if (!element || plist_get_node_type(element) != type)
            return std::nullopt;
        elements.push_back(read(element));
    }
    return elements;
}

// Expects an integer or a real node, which byteCount ensures by its lookups.
std::int64_t signedValue(plist_t node)
{
    if (plist_get_node_type(node) == PLIST_UINT) {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The format keeps integers as 64-bit two's complement, so a large unsigned value is a negative one.
        return static_cast<std::int64_t>(value);
    }
    double value = 0;
    plist_get_real_val(node, &value);
    // NaN and infinities are caught here, before the cast below, for which they have no defined
    // result.
    if (!std::isfinite(value) || value < 1)
        return 0;
    // The limit lies just under 2^63, about 9.223e18, so each value that reaches the cast fits in
    // 64 signed bits.
    if (value >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

} // namespace

Document parse(std::string_view bytes)
{
    // Stays null for input that is empty, too long for the library's 32-bit length, or not
    // parseable. isDictionary accepts null, so lookups on such a root find nothing.
    plist_t root = nullptr;
    if (!bytes.empty() && bytes.size() <= std::numeric_limits<std::uint32_t>::max())
        plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    return Document(root, &plist_free);
}

bool isDictionary(plist_t node)
{
    return node && plist_get_node_type(node) == PLIST_DICT;
}

std::optional<std::string> text(plist_t dictionary, const char* key)
{
    plist_t value = valueOfType(dictionary, key, PLIST_STRING);
    if (!value)
        return std::nullopt;
    return stringValue(value);
}

std::optional<std::vector<plist_t>> dictionaries(plist_t dictionary, const char* key)
{
    return arrayOf<plist_t>(dictionary, key, PLIST_DICT, [](plist_t element) { return element; });
}

std::optional<std::vector<std::string>> texts(plist_t dictionary, const char* key)
{
    return arrayOf<std::string>(dictionary, key, PLIST_STRING, stringValue);
}

std::uint64_t byteCount(plist_t dictionary, const char* key)
{
    plist_t value = valueOfType(dictionary, key, PLIST_UINT);
    if (!value)
        value = valueOfType(dictionary, key, PLIST_REAL);
    if (!value)
        return 0;
    const std::int64_t count = signedValue(value);
    // Negative counts become 0: a stored 2^64 - 1 reads as -1 and so gives 0, not a huge size.
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

} // namespace spacehound::PropertyList
