#include "StorageBreakdown/StorageGroup.hpp"

#include <limits>

namespace spacehound {

std::uint64_t addingBytes(std::uint64_t total, std::uint64_t more)
{
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    return more > limit - total ? limit : total + more;
}

std::uint64_t StorageGroup::total() const
{
    std::uint64_t sum = 0;
    for (const StorageItem& item : items)
        sum = addingBytes(sum, item.bytes.value_or(0));
    return sum;
}

void to_json(JSON& json, const StorageGroup& group)
{
    json = { { "id", group.id }, { "title", group.title }, { "explanation", group.explanation },
        { "items", group.items } };
}

} // namespace spacehound
