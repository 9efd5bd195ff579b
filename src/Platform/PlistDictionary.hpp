#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// A property-list dictionary, XML or binary alike (libplist), with typed look-ups of its entries: the one
// reader of property lists, for a file (an application's Info.plist, a launch job) or for what a system
// tool printed. It stands in for reading a dictionary on the platform the program was designed for:
// anything that is not such a dictionary reads as nothing, and an entry of another type than the one asked
// for reads as absent. Immutable once read; a value may be moved between threads.
class PlistDictionary {
public:
    // Property lists read here are a few kilobytes; a file beyond this is not read.
    static constexpr std::size_t sizeLimit = std::size_t { 8 } << 20;

    // The regular file at the path (a final symbolic link is followed), parsed as a property list whose
    // root is a dictionary; nothing when it is missing, unreadable, not a regular file, larger than
    // `sizeLimit`, damaged or not a dictionary.
    [[nodiscard]] static std::optional<PlistDictionary> read(const std::string& path);
    // Bytes parsed as a property list whose root is a dictionary; nothing when they are empty, damaged or
    // not a dictionary.
    [[nodiscard]] static std::optional<PlistDictionary> parse(std::string_view bytes);

    // The entry under `key` when it has that type, else nothing.
    [[nodiscard]] std::optional<std::string> string(const std::string& key) const;
    [[nodiscard]] std::optional<bool> boolean(const std::string& key) const;
    // A number, integer or real, as a signed 64-bit integer (a real is cut toward zero and held within
    // the range); nothing when the entry is not a number or is an infinite or undefined real.
    [[nodiscard]] std::optional<std::int64_t> integer(const std::string& key) const;
    // Nothing unless the entry is a list whose every element is a dictionary. They share this dictionary's
    // parsed list, so they stay valid when this value is gone.
    [[nodiscard]] std::optional<std::vector<PlistDictionary>> dictionaryArray(const std::string& key) const;
    // Nothing unless the entry is a list whose every element is a string.
    [[nodiscard]] std::optional<std::vector<std::string>> stringArray(const std::string& key) const;
    [[nodiscard]] bool isDictionary(const std::string& key) const;
    [[nodiscard]] std::optional<Date> date(const std::string& key) const;

private:
    struct Free {
        void operator()(void* node) const;
    };

    PlistDictionary(std::shared_ptr<void> document, void* node)
        : m_document(std::move(document))
        , m_node(node)
    {
    }
    [[nodiscard]] static std::optional<PlistDictionary> fromRoot(void* root);
    [[nodiscard]] void* entry(const std::string& key) const;

    std::shared_ptr<void> m_document; // the whole parsed list, shared by the dictionaries inside it
    void* m_node = nullptr; // this dictionary within it
};

} // namespace spacehound
