#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "App/Models/StagedItem.hpp"
#include "Duplicates/DuplicateSelection.hpp"
#include "SpacehoundCore/FreedSpace.hpp"
#include "TrashService/TrashRequest.hpp"

namespace spacehound {

// What moving the cleanup tray to the Trash will do, decided once and then both shown by the review and
// carried out by the move, so that the two never differ: the items that move, in tray order, each with
// the space its move frees and the copies of duplicates its move relies on; and the items that stay
// because one copy of every duplicate does. A plain value.
struct CleanupPlan {
    struct Move {
        StagedItem item;
        FreedSpace::ItemShare freed;
        std::vector<KeptCopy> keptCopies;

        friend bool operator==(const Move&, const Move&) = default;
    };

    std::vector<Move> moves;
    std::vector<StagedItem> kept; // in tray order

    // The plan for the tray's `items` once the paths in `released` stay, each move relying on the kept
    // copies listed for its path. Names of one file share what their move frees (FreedSpace).
    [[nodiscard]] static CleanupPlan make(const std::vector<StagedItem>& items, const PathSelection& released,
        const std::unordered_map<std::string, std::vector<KeptCopy>>& keptCopies);

    [[nodiscard]] std::uint64_t freedBytes() const;

    friend bool operator==(const CleanupPlan&, const CleanupPlan&) = default;
};

} // namespace spacehound
