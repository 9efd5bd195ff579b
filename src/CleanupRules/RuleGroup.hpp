#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CleanupRules/CleanupCandidate.hpp"
#include "CleanupRules/RuleResult.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// The results of one analysis whose rules share a group name, in the analysis's order: one group of the
// suggestions page.
struct RuleGroup {
    std::string title; // the group name; unique within one list of groups
    ReclaimCategory category = ReclaimCategory::caches; // of the first result's rule
    std::vector<RuleResult> results;

    [[nodiscard]] std::vector<CleanupCandidate> candidates() const;
    // Every candidate's allocated size, report-only ones included; a candidate inside another one, or
    // suggested twice, counts once.
    [[nodiscard]] std::uint64_t totalBytes() const;
};

} // namespace spacehound
