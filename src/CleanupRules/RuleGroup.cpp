#include "CleanupRules/RuleGroup.hpp"

namespace spacehound {

std::vector<CleanupCandidate> RuleGroup::candidates() const
{
    std::vector<CleanupCandidate> all;
    for (const RuleResult& result : results)
        all.insert(all.end(), result.candidates.begin(), result.candidates.end());
    return all;
}

std::uint64_t RuleGroup::totalBytes() const
{
    std::vector<const CleanupCandidate*> all;
    for (const RuleResult& result : results) {
        for (const CleanupCandidate& candidate : result.candidates)
            all.push_back(&candidate);
    }
    // A folder and something inside it, both suggested, free the folder's bytes once.
    std::uint64_t total = 0;
    for (const CleanupCandidate* candidate : outermostCandidates(all))
        total += candidate->stats.allocatedSize;
    return total;
}

} // namespace spacehound
