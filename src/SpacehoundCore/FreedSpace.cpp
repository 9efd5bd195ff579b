/*
 * Works out how many bytes each item gives back when a set of them goes together, and adds those
 * up. A first pass gives each item its own size and groups hard links by device and inode; a
 * second takes the size away from names that must not carry it.
 */
#include "SpacehoundCore/FreedSpace.hpp"

#include <map>
#include <utility>

#include "SpacehoundCore/Saturating.hpp"

namespace spacehound::FreedSpace {

std::vector<ItemShare> shares(const std::vector<ItemStats>& items)
{
    // Per file with several names: the positions of its names among the items.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::size_t>> namesOfFile;
    std::vector<ItemShare> result(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const ItemStats& item = items[index];
        result[index] = { item.allocatedSize, Share::whole };
        if (item.links && item.links->count >= 2)
            namesOfFile[{ item.links->device, item.links->inode }].push_back(index);
    }
    for (const auto& [file, positions] : namesOfFile) {
        // With a link count of 2 and 4,096 bytes, both names among the items give 4,096 and 0; one
        // alone gives 0.
        const bool everyName = positions.size() >= items[positions.front()].links->count;
        for (const std::size_t position : positions) {
            if (!everyName)
                result[position] = { 0, Share::anotherNameStays };
            else if (position != positions.front())
                result[position] = { 0, Share::countedAtAnotherName };
        }
    }
    return result;
}

std::uint64_t total(const std::vector<ItemShare>& shares)
{
    std::uint64_t bytes = 0;
    for (const ItemShare& share : shares)
        bytes = saturatingAdd(bytes, share.bytes);
    return bytes;
}

} // namespace spacehound::FreedSpace
