#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "AppInventory/LeftoverLocation.hpp"
#include "SpacehoundCore/ItemStats.hpp"

namespace spacehound {

// One support file or folder in a Library location, tied to an installed application or, for an orphan,
// to no installed application at all. Identified by `path`.
struct Leftover {
    std::string path;
    LeftoverLocation location = LeftoverLocation::applicationSupport;
    // What tied it to its application: the application's bundle identifier as written in its Info.plist, the
    // application's name, or, for an orphan, the identifier derived from the entry's own name.
    std::string matchedIdentifier;
    // Absent when produced by matching (measuring fills it) and on an orphan that could not be measured.
    std::optional<ItemStats> stats;

    [[nodiscard]] std::optional<std::uint64_t> allocatedSize() const
    {
        return stats ? std::optional(stats->allocatedSize) : std::nullopt;
    }

    friend bool operator==(const Leftover&, const Leftover&) = default;
};

} // namespace spacehound
