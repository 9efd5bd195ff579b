#pragma once

#include <cstdint>
#include <vector>

#include "SpacehoundCore/ItemStats.hpp"

namespace spacehound {

// What moving items to the Trash frees, counted as a cleanup counts it: a file with several names (hard
// links) frees its space only when every name goes, and then once. The review of a cleanup and the Trash
// service both count this way, so what the review promises is what the move reports. Pure.
namespace FreedSpace {

enum class Share {
    whole, // the item's own allocated size
    countedAtAnotherName, // another name of the same file among the items carries its size
    anotherNameStays, // a name of the file is not among the items: moving these frees nothing
};

struct ItemShare {
    std::uint64_t bytes = 0;
    Share share = Share::whole;

    friend bool operator==(const ItemShare&, const ItemShare&) = default;
};

// One share per item, in the items' order. Names of one file are told apart by their `links`; the first
// of them carries the file's size when all of its names are among the items.
[[nodiscard]] std::vector<ItemShare> shares(const std::vector<ItemStats>& items);

[[nodiscard]] std::uint64_t total(const std::vector<ItemShare>& shares);

} // namespace FreedSpace
} // namespace spacehound
