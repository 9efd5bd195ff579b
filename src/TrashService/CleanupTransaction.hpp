#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // The run was cut short (the program stopped while it moved items) and was recorded at a later start
    // from its journal: `items` are the ones found in the Trash then.
    bool cutShort = false;

    // Every item's size, put back or not (saturating).
    [[nodiscard]] std::uint64_t totalBytes() const;
    // Items put back.
    [[nodiscard]] int restoredCount() const;
    // Items exist and every one was put back; false without items.
    [[nodiscard]] bool isFullyRestored() const;

    friend bool operator==(const CleanupTransaction&, const CleanupTransaction&) = default;
};

// JSON form: "id", "date", "source", "items", "skipped", all written and all required; "cutShort": true only
// for a run cut short (absent reads as false).
void to_json(JSON& json, const CleanupTransaction& transaction);
void from_json(const JSON& json, CleanupTransaction& transaction);

// A transaction read as far as it can be: nothing when its own fields cannot be read; otherwise with every
// item and skipped entry that can be read, the number of those that cannot added to `unreadable`.
[[nodiscard]] std::optional<CleanupTransaction> salvageTransaction(const JSON& json, std::size_t& unreadable);

} // namespace spacehound
