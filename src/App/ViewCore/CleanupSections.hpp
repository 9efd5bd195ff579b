#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "App/ViewCore/CleanupTexts.hpp"
#include "CleanupRules/RuleGroup.hpp"
#include "Persistence/LastingSpace.hpp"

// How the suggestions page arranges the current analysis: its sections of rule groups in the order of the
// space each is expected to keep free, and what a group row says and does about the tray. Pure functions
// over the models' records; the page's presenter calls them on the main thread.
namespace spacehound {

// What a check box shows.
enum class CheckState { on, off, mixed };

[[nodiscard]] std::string_view rawValue(CheckState state);

// What heads a group row: its check box while it has a candidate to stage; otherwise a lock when a rule
// was kept from reading and found nothing ("Not checked"), a raised hand when all it found is for the
// person to judge ("Review yourself"), and nothing when it found nothing for another reason (a rule that
// waits for a scan: its note says so).
enum class GroupLead { checkBox, notChecked, reviewYourself, none };

[[nodiscard]] std::string_view rawValue(GroupLead lead);

// The earlier cleanups of a rule, if any were counted.
using LastingLookup = std::function<std::optional<LastingSpace::Summary>(const std::string& ruleID)>;

// One section of the page: the groups of one reclaim category, or the groups that found nothing to show.
struct CleanupSectionData {
    std::string id; // the category's raw value, or "needs-access"
    std::string title;
    std::vector<RuleGroup> groups; // in display order
    bool needsAccess = false;

    // Every candidate of the section, report-only ones included; a place suggested twice, or inside
    // another suggested place, counts once.
    [[nodiscard]] std::uint64_t totalBytes() const;
    // Whether any group of the section found a candidate; a section of groups that only have a note (a
    // rule that waits for a scan) shows no total.
    [[nodiscard]] bool foundAnything() const;
};

// The staging of one group against the tray.
struct GroupStaging {
    std::vector<CleanupCandidate> stageable; // not report-only, in order
    int staged = 0; // of the stageable ones, those whose very path is in the tray
    std::optional<CheckState> state; // nothing when no candidate can be staged

    // What the group's check box asks for: stage all unless all are staged.
    [[nodiscard]] bool clickStages() const { return state != CheckState::on; }
};

namespace CleanupSections {

inline constexpr const char* needsAccessID = "needs-access";
inline constexpr const char* needsAccessTitle = "Needs Full Disk Access";
// A rule result shows this many candidates until its group is asked to show all.
inline constexpr int rowCap = 40;

// Each result's size scaled by the share of earlier cleanups of its rule that stayed free (1 without a
// summary or with nothing freed, 0 when more came back than was freed), truncated per result and summed.
[[nodiscard]] std::uint64_t lastingBytes(const RuleGroup& group, const LastingLookup& lasting);

// The groups (largest first) in sections: a group that found nothing because a rule was kept from reading
// goes to the "Needs Full Disk Access" section, always last; the others (also one that found nothing for
// another reason) to the section of their category, categories in the order they first appear. Groups within
// a section and the sections themselves are sorted by lasting bytes, largest first, keeping the given order
// between equals.
[[nodiscard]] std::vector<CleanupSectionData> build(
    const std::vector<RuleGroup>& groups, const LastingLookup& lasting);

[[nodiscard]] GroupStaging staging(
    const RuleGroup& group, const std::function<bool(const std::string&)>& isStaged);

[[nodiscard]] GroupLead lead(const RuleGroup& group, const GroupStaging& staging);

// How much of what earlier cleanups of the group's rules freed came back ("last time it stayed free",
// "last time 40% came back within a week"), from the summaries with measured items; nothing without them.
[[nodiscard]] std::optional<std::string> lastingNote(const RuleGroup& group, const LastingLookup& lasting);

// The line under a group's title: its first note when it found nothing, "Review these yourself" when
// nothing can be staged, else "N items · M staged" and the lasting note. `grouped` writes a count with the
// user's digit grouping.
[[nodiscard]] std::string summaryLine(const RuleGroup& group, const GroupStaging& staging,
    const std::optional<std::string>& lastingNote, const CleanupTexts::Grouping& grouped);

// A group of at least rowCap + 1 candidates, all results together, offers to show them all.
[[nodiscard]] bool offersShowAll(const RuleGroup& group);

} // namespace CleanupSections

} // namespace spacehound
