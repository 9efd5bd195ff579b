#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AppInventory/LeftoverLocation.hpp"

namespace spacehound {

// The direct entries of every support-file location, listed once per load of the applications page and only
// read afterwards, so any number of threads may match against one index at once.
struct LeftoverIndex {
    struct Entry {
        std::string path;
        std::string name; // the file name inside the location folder, as listed
        LeftoverLocation location = LeftoverLocation::applicationSupport;
        std::optional<std::string> identifier; // derived from `name` by `identifier`

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Grouped by location in declaration order, each group in listing order.
    std::vector<Entry> entries;
    // Locations whose folder exists but cannot be listed, in declaration order.
    std::vector<LeftoverLocation> blockedLocations;

    // The reverse-domain identifier a support file's name carries ("com.example.Editor" from
    // "com.example.Editor.plist"), or nothing when the name carries none. A Flatpak or Snap data folder's
    // name is its application's id or name; the XDG folders' names carry none.
    [[nodiscard]] static std::optional<std::string> identifier(
        std::string_view name, LeftoverLocation location);

    friend bool operator==(const LeftoverIndex&, const LeftoverIndex&) = default;
};

} // namespace spacehound
