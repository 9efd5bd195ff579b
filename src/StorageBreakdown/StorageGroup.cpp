/*
 * Adds up a group's rows, with sums that stop at the largest value instead of wrapping, and writes
 * the group as JSON.
 */
#include "StorageBreakdown/StorageGroup.hpp"

#include <algorithm>

#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

std::uint64_t StorageGroup::total() const
{
    std::uint64_t sum = 0;
    for (const StorageItem& item : items)
        sum = saturatingAdd(sum, item.bytes.value_or(0));
    return sum;
}

std::uint64_t StorageGroup::totalOnVolume() const
{
    std::uint64_t sum = 0;
    for (const StorageItem& item : items) {
        const std::uint64_t bytes = item.bytes.value_or(0);
        // The cap keeps the subtraction from wrapping: 10 bytes with 4 elsewhere add 6, with 12
        // elsewhere 0.
        sum = saturatingAdd(sum, bytes - std::min(item.bytesOnOtherVolumes, bytes));
    }
    return sum;
}

void to_json(JSON& json, const StorageGroup& group)
{
    json = { { "id", group.id }, { "title", group.title }, { "explanation", group.explanation },
        { "items", group.items } };
}

} // namespace spacehound
