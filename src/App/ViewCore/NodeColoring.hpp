#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

class ScanTree;

// How much categorised space a folder holds below it, and the category with the most of it.
struct ReclaimableInside {
    std::uint64_t bytes = 0;
    ReclaimCategory category = ReclaimCategory::userSelected;

    friend bool operator==(const ReclaimableInside&, const ReclaimableInside&) = default;
};

// Which nodes of one scan tree carry a reclaim category (suggested by the analysis or waiting in the
// cleanup tray), which are staged, and how much categorised space each folder above them holds. Built
// by the map when the analysis or the tray changes and read by both charts, the children list and the
// inspector. A plain value; it means nothing for another tree.
struct NodeColoring {
    // A path (bytes) with the category it was suggested or staged under.
    using CategorisedPath = std::pair<std::string, ReclaimCategory>;

    std::unordered_map<std::int32_t, ReclaimCategory> categories;
    std::unordered_set<std::int32_t> staged;
    // Only for folders that are not categorised themselves and hold categorised items.
    std::unordered_map<std::int32_t, ReclaimableInside> reclaimableInside;

    // Candidates first, then the tray's items, whose category wins for a node both name. Paths outside
    // the tree are ignored. Of categories with equal bytes inside a folder, the first in declaration
    // order is chosen, so the choice is the same on every build.
    [[nodiscard]] static NodeColoring build(const ScanTree& tree,
        const std::vector<CategorisedPath>& candidates, const std::vector<CategorisedPath>& trayItems);

    [[nodiscard]] std::optional<ReclaimCategory> category(std::int32_t node) const;
    // The node's category, else that of its nearest categorised ancestor, else none.
    [[nodiscard]] std::optional<ReclaimCategory> inheritedCategory(
        std::int32_t node, const ScanTree& tree) const;
    [[nodiscard]] std::optional<ReclaimableInside> reclaimable(std::int32_t node) const;
    [[nodiscard]] bool isStaged(std::int32_t node) const { return staged.contains(node); }

    friend bool operator==(const NodeColoring&, const NodeColoring&) = default;
};

} // namespace spacehound
