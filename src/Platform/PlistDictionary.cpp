/*
 * Wraps a libplist tree so that entries can be fetched by key and expected type. Bytes from a file
 * or from memory go through one parser, and the root is accepted only if it is a dictionary. Each
 * value holds a shared reference to the whole tree plus a borrowed pointer to its own node, so
 * nested dictionaries keep the tree alive without copying it. The look-ups fetch a node, check its
 * type before reading it, and copy the result out.
 */
#include "Platform/PlistDictionary.hpp"

#include <cmath>
#include <limits>

#include <plist/plist.h>

#include "Platform/PseudoFiles.hpp"

namespace spacehound {
namespace {

std::optional<std::string> stringValue(plist_t node)
{
    // The type is checked first because libplist's getters expect a node of their own type.
    if (!node || ::plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    std::uint64_t length = 0;
    const char* text = ::plist_get_string_ptr(node, &length);
    if (!text)
        return std::nullopt;
    // Copied by length, since the text belongs to the node; a NUL inside it would not end the
    // copy.
    return std::string(text, static_cast<std::size_t>(length));
}

// The elements of a list when every one has the type, else nothing.
std::optional<std::vector<plist_t>> elementsOfType(plist_t node, plist_type type)
{
    // The returned nodes still belong to the list and must not be freed. An empty list gives an
    // empty vector, which differs from nothing.
    if (!node || ::plist_get_node_type(node) != PLIST_ARRAY)
        return std::nullopt;
    std::vector<plist_t> elements;
    const std::uint32_t count = ::plist_array_get_size(node);
    for (std::uint32_t index = 0; index < count; ++index) {
        plist_t element = ::plist_array_get_item(node, index);
        if (!element || ::plist_get_node_type(element) != type)
            return std::nullopt;
        elements.push_back(element);
    }
    return elements;
}

// Casting a double outside the target range is undefined, so the limits are handled before the
// cast. For values in range the cast drops the fraction: -2.7 gives -2.
std::optional<std::int64_t> truncatedReal(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The largest 64-bit integer is 2^63 - 1, which a double cannot hold exactly, so the test is
    // against 2^63 itself. -2^63 does fit, hence the strict comparison below.
    if (value >= 0x1p63)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -0x1p63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

} // namespace

// Runs when the last dictionary sharing the tree is gone; freeing the root frees every node in it.
void PlistDictionary::Free::operator()(void* node) const
{
    ::plist_free(static_cast<plist_t>(node));
}

std::optional<PlistDictionary> PlistDictionary::read(const std::string& path)
{
    const auto contents = Platform::readRegularFile(path, sizeLimit);
    if (!contents)
        return std::nullopt;
    return parse(*contents);
}

std::optional<PlistDictionary> PlistDictionary::parse(std::string_view bytes)
{
    // libplist takes a 32-bit length, so a larger size would be cut by the cast below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    ::plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    // The root stays null when parsing fails, and that is what is tested next.
    return fromRoot(root);
}

std::optional<PlistDictionary> PlistDictionary::fromRoot(void* root)
{
    // Takes ownership before any check, so a root of another type is freed on the early return.
    std::shared_ptr<void> document(root, Free {});
    if (!root || ::plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    return PlistDictionary(std::move(document), root);
}

// The node is borrowed from the tree, and null when the key is missing. Both places that construct
// a dictionary have checked that its node is one.
void* PlistDictionary::entry(const std::string& key) const
{
    return ::plist_dict_get_item(static_cast<plist_t>(m_node), key.c_str());
}

std::optional<std::string> PlistDictionary::string(const std::string& key) const
{
    return stringValue(entry(key));
}

std::optional<bool> PlistDictionary::boolean(const std::string& key) const
{
    plist_t node = entry(key);
    // Only a real boolean counts; an integer 1 reads as nothing.
    if (!node || ::plist_get_node_type(node) != PLIST_BOOLEAN)
        return std::nullopt;
    std::uint8_t value = 0;
    ::plist_get_bool_val(node, &value);
    return value != 0;
}

std::optional<std::int64_t> PlistDictionary::integer(const std::string& key) const
{
    plist_t node = entry(key);
    if (!node)
        return std::nullopt;
    if (::plist_get_node_type(node) == PLIST_UINT) {
        std::uint64_t value = 0;
        ::plist_get_uint_val(node, &value);
        // The format keeps integers as 64-bit two's complement, so a large unsigned value is a negative one.
        return static_cast<std::int64_t>(value);
    }
    if (::plist_get_node_type(node) == PLIST_REAL) {
        double value = 0;
        ::plist_get_real_val(node, &value);
        return truncatedReal(value);
    }
    return std::nullopt;
}

std::optional<std::vector<PlistDictionary>> PlistDictionary::dictionaryArray(const std::string& key) const
{
    const auto elements = elementsOfType(entry(key), PLIST_DICT);
    if (!elements)
        return std::nullopt;
    // Each element takes its own reference to the document, not just a pointer into it.
    std::vector<PlistDictionary> dictionaries;
    for (plist_t element : *elements)
        dictionaries.push_back(PlistDictionary(m_document, element));
    return dictionaries;
}

std::optional<std::vector<std::string>> PlistDictionary::stringArray(const std::string& key) const
{
    const auto elements = elementsOfType(entry(key), PLIST_STRING);
    if (!elements)
        return std::nullopt;
    std::vector<std::string> strings;
    for (plist_t element : *elements) {
        auto text = stringValue(element);
        // One unreadable element discards the whole list, so the result never has gaps.
        if (!text)
            return std::nullopt;
        strings.push_back(std::move(*text));
    }
    return strings;
}

bool PlistDictionary::isDictionary(const std::string& key) const
{
    plist_t node = entry(key);
    return node && ::plist_get_node_type(node) == PLIST_DICT;
}

std::optional<Date> PlistDictionary::date(const std::string& key) const
{
    plist_t node = entry(key);
    if (!node || ::plist_get_node_type(node) != PLIST_DATE)
        return std::nullopt;
    // Both parts are added as seconds: 10 and 500000 give 10.5.
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
    ::plist_get_date_val(node, &seconds, &microseconds);
    // Property-list dates count from 2001-01-01 UTC.
    return Date::fromSecondsSince2001(static_cast<double>(seconds) + microseconds / 1e6);
}

} // namespace spacehound
