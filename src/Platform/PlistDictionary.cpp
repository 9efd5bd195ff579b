#include "Platform/PlistDictionary.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <plist/plist.h>

#include "Platform/UniqueFd.hpp"

namespace spacehound {
namespace {

// The whole regular file, or nothing. O_NONBLOCK keeps a FIFO put in the file's place from blocking the
// open; it is then refused as not a regular file.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit)
{
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file)
        return std::nullopt;
    struct stat status { };
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t count = retryOnInterrupt([&] { return ::read(file.get(), buffer, sizeof buffer); });
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return contents;
        contents.append(buffer, static_cast<std::size_t>(count));
        if (contents.size() > limit)
            return std::nullopt;
    }
}

std::optional<std::string> stringValue(plist_t node)
{
    if (!node || ::plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    std::uint64_t length = 0;
    const char* text = ::plist_get_string_ptr(node, &length);
    if (!text)
        return std::nullopt;
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace

void PlistDictionary::Free::operator()(void* node) const
{
    ::plist_free(static_cast<plist_t>(node));
}

std::optional<PlistDictionary> PlistDictionary::read(const std::string& path)
{
    const auto contents = readRegularFile(path, sizeLimit);
    if (!contents || contents->empty())
        return std::nullopt;
    plist_t root = nullptr;
    ::plist_from_memory(contents->data(), static_cast<std::uint32_t>(contents->size()), &root);
    PlistDictionary list(root);
    if (!root || ::plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    return list;
}

void* PlistDictionary::entry(const std::string& key) const
{
    return ::plist_dict_get_item(static_cast<plist_t>(m_root.get()), key.c_str());
}

std::optional<std::string> PlistDictionary::string(const std::string& key) const
{
    return stringValue(entry(key));
}

std::optional<bool> PlistDictionary::boolean(const std::string& key) const
{
    plist_t node = entry(key);
    if (!node || ::plist_get_node_type(node) != PLIST_BOOLEAN)
        return std::nullopt;
    std::uint8_t value = 0;
    ::plist_get_bool_val(node, &value);
    return value != 0;
}

std::optional<std::vector<std::string>> PlistDictionary::stringArray(const std::string& key) const
{
    plist_t node = entry(key);
    if (!node || ::plist_get_node_type(node) != PLIST_ARRAY)
        return std::nullopt;
    std::vector<std::string> strings;
    const std::uint32_t count = ::plist_array_get_size(node);
    for (std::uint32_t index = 0; index < count; ++index) {
        auto text = stringValue(::plist_array_get_item(node, index));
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

} // namespace spacehound
