#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace spacehound {

// A property-list dictionary read from a file, XML or binary alike (libplist), with typed
// look-ups of its top-level entries. It stands in for reading a dictionary from a file on the platform the
// program was designed for: anything that is not such a dictionary reads as nothing. Immutable once read;
// a value may be moved between threads.
class PlistDictionary {
public:
    // Property lists read here are a few kilobytes; a file beyond this is not read.
    static constexpr std::size_t sizeLimit = std::size_t { 8 } << 20;

    // The regular file at the path (a final symbolic link is followed), parsed as a property list whose
    // root is a dictionary; nothing when it is missing, unreadable, not a regular file, larger than
    // `sizeLimit`, damaged or not a dictionary.
    [[nodiscard]] static std::optional<PlistDictionary> read(const std::string& path);

    // The entry under `key` when it has that type, else nothing.
    [[nodiscard]] std::optional<std::string> string(const std::string& key) const;
    [[nodiscard]] std::optional<bool> boolean(const std::string& key) const;
    // Nothing unless the entry is a list whose every element is a string.
    [[nodiscard]] std::optional<std::vector<std::string>> stringArray(const std::string& key) const;
    [[nodiscard]] bool isDictionary(const std::string& key) const;

private:
    struct Free {
        void operator()(void* node) const;
    };

    explicit PlistDictionary(void* root)
        : m_root(root)
    {
    }
    [[nodiscard]] void* entry(const std::string& key) const;

    std::unique_ptr<void, Free> m_root;
};

} // namespace spacehound
