#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "CleanupRules/RuleResult.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// One run of the rule engine: a result per rule evaluated, in rule-book order. Built once on a worker
// thread, then only read.
struct CleanupAnalysis {
    Date date; // the engine's reference time; callers tell analyses apart by it
    std::vector<RuleResult> results;
    double duration = 0; // seconds the run took

    // Every result's candidates, in order; a path suggested by two results appears twice.
    [[nodiscard]] std::vector<CleanupCandidate> allCandidates() const;

    // Allocated bytes per category of the candidates that count: every one that is not report-only, and
    // report-only ones of the category trash. A candidate inside another counted candidate, or a second
    // one for the same path, is not counted again. Categories with nothing counted have no entry.
    [[nodiscard]] std::map<ReclaimCategory, std::uint64_t> totalsByCategory() const;

    // The first candidate with exactly this path, in result order.
    [[nodiscard]] std::optional<CleanupCandidate> candidate(std::string_view atPath) const;
};

} // namespace spacehound
