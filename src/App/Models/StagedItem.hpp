#pragma once

#include <optional>
#include <string>

#include "SpacehoundCore/ItemStats.hpp"
#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// One path waiting in the cleanup tray, identified by its path.
struct StagedItem {
    std::string path;
    ReclaimCategory category = ReclaimCategory::userSelected;
    // Measured when the item was suggested or staged; the Trash service compares it once more before the
    // move.
    ItemStats stats;
    std::string source; // where it was staged from: "Suggestions", "Duplicates", "Map", ...
    std::optional<std::string> note; // one line shown with the item, such as a suggestion's detail

    friend bool operator==(const StagedItem&, const StagedItem&) = default;
};

// The form of one entry of "tray.json.lzfse": "path", "category", "stats", "source" and, when there is
// one, "note". Reading requires all but "note" and fails on a category outside the ten raw values.
void to_json(JSON& json, const StagedItem& item);
void from_json(const JSON& json, StagedItem& item);

} // namespace spacehound
