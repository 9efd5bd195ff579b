#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CleanupRules/ProjectInfo.hpp"
#include "SpacehoundCore/ItemStats.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// One item the rule engine suggests, as measured when the suggestion was made. Its path is its identity:
// two candidates for one path measured at different times share an id but are not equal.
struct CleanupCandidate {
    std::string path;
    std::string ruleID;
    ReclaimCategory category = ReclaimCategory::caches;
    ItemStats stats;
    bool preselected = false; // the app stages it by itself unless it is report-only
    bool reportOnly = false; // shown for information only, never staged by the suggestion actions
    std::optional<std::string> detail; // one line of description (a backup's device, a simulator's runtime)
    std::optional<ProjectInfo> project; // the project a build artifact belongs to

    [[nodiscard]] const std::string& id() const { return path; }
    [[nodiscard]] std::string name() const; // the last path component

    friend bool operator==(const CleanupCandidate&, const CleanupCandidate&) = default;
};

// The candidates among `candidates` whose space is not already counted: the first of several with one
// path, and none that lies inside another one of the list (whichever comes first). Summing these never
// counts a byte twice, where a folder and something inside it were both suggested.
[[nodiscard]] std::vector<const CleanupCandidate*> outermostCandidates(
    const std::vector<const CleanupCandidate*>& candidates);

} // namespace spacehound

template <> struct std::hash<spacehound::CleanupCandidate> {
    std::size_t operator()(const spacehound::CleanupCandidate& candidate) const noexcept;
};
