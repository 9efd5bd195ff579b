/*
 * Both totals of a group come from one sum over its copies, weighed by allocated size for one and
 * by logical size for the other.
 */
#include "Duplicates/DuplicateGroup.hpp"

#include <algorithm>

namespace spacehound {
namespace {

// What moving every copy but one frees, each copy weighing `weight` when moving it frees anything.
template <class Weight> std::uint64_t reclaimable(const std::vector<DuplicateFile>& files, Weight weight)
{
    if (files.size() < 2)
        return 0;
    std::uint64_t total = 0;
    std::uint64_t largest = 0;
    bool oneFreesNothing = false;
    for (const DuplicateFile& file : files) {
        if (!file.hasEveryName()) {
            oneFreesNothing = true;
            continue;
        }
        total += weight(file);
        largest = std::max(largest, weight(file));
    }
    // Leaving out the largest gives the least that can be freed: 8, 8 and 4 make 12. A copy that
    // frees nothing can be the one kept, so the others then count in full.
    return oneFreesNothing ? total : total - largest;
}

} // namespace

std::uint64_t DuplicateGroup::reclaimableBytes() const
{
    return reclaimable(files, [](const DuplicateFile& file) { return file.allocatedSize; });
}

std::uint64_t DuplicateGroup::reclaimableLogicalBytes() const
{
    return reclaimable(files, [](const DuplicateFile& file) { return file.size; });
}

} // namespace spacehound
