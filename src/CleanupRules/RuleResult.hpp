#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CleanupRules/CleanupCandidate.hpp"
#include "CleanupRules/CleanupRule.hpp"

namespace spacehound {

// What one rule found in one analysis: the rule as evaluated (the user's settings applied), its
// candidates in the engine's order, and a remark on what it could not check.
struct RuleResult {
    CleanupRule rule;
    std::vector<CleanupCandidate> candidates;
    std::optional<std::string> note; // e.g. "Needs Full Disk Access to check everything"

    [[nodiscard]] const std::string& id() const { return rule.id; }

    // Allocated bytes of the candidates, report-only ones included; a candidate inside another candidate
    // of this result, or a second one for the same path, is not counted again.
    [[nodiscard]] std::uint64_t totalSize() const;
    // The same over the preselected candidates.
    [[nodiscard]] std::uint64_t preselectedSize() const;
};

} // namespace spacehound
