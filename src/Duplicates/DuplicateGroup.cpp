#include "Duplicates/DuplicateGroup.hpp"

#include <algorithm>

namespace spacehound {

std::uint64_t DuplicateGroup::reclaimableBytes() const
{
    if (files.size() < 2)
        return 0;
    std::uint64_t total = 0;
    std::uint64_t largest = 0;
    for (const DuplicateFile& file : files) {
        total += file.allocatedSize;
        largest = std::max(largest, file.allocatedSize);
    }
    return total - largest;
}

} // namespace spacehound
