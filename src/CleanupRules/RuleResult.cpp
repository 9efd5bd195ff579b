/*
 * Adds up the allocated bytes of a rule's candidates, either all of them or just the preselected
 * ones, through one helper that takes the choice as a predicate.
 */
#include "CleanupRules/RuleResult.hpp"

namespace spacehound {
namespace {

template <class Predicate>
std::uint64_t allocatedSize(const std::vector<CleanupCandidate>& candidates, Predicate counts)
{
    std::vector<const CleanupCandidate*> counted;
    for (const CleanupCandidate& candidate : candidates) {
        if (counts(candidate))
            counted.push_back(&candidate);
    }
    std::uint64_t total = 0;
    // Nesting is resolved among the chosen candidates alone, so a preselected one inside an
    // unselected one still counts.
    for (const CleanupCandidate* candidate : outermostCandidates(counted))
        total += candidate->stats.allocatedSize;
    return total;
}

} // namespace

std::uint64_t RuleResult::totalSize() const
{
    return allocatedSize(candidates, [](const CleanupCandidate&) { return true; });
}

std::uint64_t RuleResult::preselectedSize() const
{
    return allocatedSize(candidates, [](const CleanupCandidate& candidate) { return candidate.preselected; });
}

} // namespace spacehound
