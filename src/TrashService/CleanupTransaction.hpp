#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Time.hpp"
#include "SpacehoundCore/UUID.hpp"
#include "TrashService/SkippedItem.hpp"
#include "TrashService/TrashedItem.hpp"

namespace spacehound {

// One cleanup run: what moved, in the order it moved, and what was skipped, in the order it was handled.
// Putting items back replaces items in place; nothing is ever reordered, added or removed.
struct CleanupTransaction {
    UUID id;
    Date date; // when the run finished
    std::string source; // where the items were staged from, as the caller said
    std::vector<TrashedItem> items;
    std::vector<SkippedItem> skipped;

    // Every item's size, put back or not (saturating).
    [[nodiscard]] std::uint64_t totalBytes() const;
    // Items put back.
    [[nodiscard]] int restoredCount() const;
    // Items exist and every one was put back; false without items.
    [[nodiscard]] bool isFullyRestored() const;

    friend bool operator==(const CleanupTransaction&, const CleanupTransaction&) = default;
};

// JSON form: "id", "date", "source", "items", "skipped", all written and all required.
void to_json(JSON& json, const CleanupTransaction& transaction);
void from_json(const JSON& json, CleanupTransaction& transaction);

} // namespace spacehound
