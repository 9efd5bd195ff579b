#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "StorageBreakdown/StorageItem.hpp"

namespace spacehound {

// One heading of the breakdown ("macos", "apps", "your-files", "library", "shared") with its rows in the
// order its builder made them.
struct StorageGroup {
    std::string id;
    std::string title;
    std::string explanation;
    std::vector<StorageItem> items;

    // The items' bytes, an absent size counting as 0; parts are never added.
    [[nodiscard]] std::uint64_t total() const;
    // The same less the items' bytes on other volumes than the startup volume.
    [[nodiscard]] std::uint64_t totalOnVolume() const;

    friend bool operator==(const StorageGroup&, const StorageGroup&) = default;
};

void to_json(JSON& json, const StorageGroup& group);

} // namespace spacehound
