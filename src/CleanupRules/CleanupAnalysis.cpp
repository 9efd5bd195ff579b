/*
 * Answers questions about one engine run by going through its results in order on each call;
 * nothing is cached.
 */
#include "CleanupRules/CleanupAnalysis.hpp"

namespace spacehound {

std::vector<CleanupCandidate> CleanupAnalysis::allCandidates() const
{
    std::vector<CleanupCandidate> all;
    for (const RuleResult& result : results)
        all.insert(all.end(), result.candidates.begin(), result.candidates.end());
    return all;
}

std::map<ReclaimCategory, std::uint64_t> CleanupAnalysis::totalsByCategory() const
{
    // Filtering comes before the overlap check, so a report-only folder that does not count cannot
    // swallow a counted one inside it: 10 GB report-only around 1 GB counted adds 1 GB. The
    // pointers refer into `results`.
    std::vector<const CleanupCandidate*> counted;
    for (const RuleResult& result : results) {
        for (const CleanupCandidate& candidate : result.candidates) {
            if (!candidate.reportOnly || candidate.category == ReclaimCategory::trash)
                counted.push_back(&candidate);
        }
    }
    std::map<ReclaimCategory, std::uint64_t> totals;
    for (const CleanupCandidate* candidate : outermostCandidates(counted))
        totals[candidate->category] += candidate->stats.allocatedSize;
    return totals;
}

std::optional<CleanupCandidate> CleanupAnalysis::candidate(std::string_view atPath) const
{
    for (const RuleResult& result : results) {
        for (const CleanupCandidate& candidate : result.candidates) {
            if (candidate.path == atPath)
                return candidate;
        }
    }
    return std::nullopt;
}

} // namespace spacehound
