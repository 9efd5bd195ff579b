#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Persistence/RegrowthRecord.hpp"
#include "TrashService/CleanupTransaction.hpp"

// Space that lasts: which trashed places are due to be measured again 1, 7 and 30 days after the move,
// and how much of the freed space came back, per rule (or per category for items no rule suggested).
// Pure functions, apart from measure().
namespace spacehound::LastingSpace {

inline constexpr std::array<std::int64_t, 3> milestones { 1, 7, 30 };

// One line of the report, for a rule or a category.
struct Summary {
    std::string id; // the rule id, or "category:" + the category's raw value
    std::optional<std::string> ruleID;
    ReclaimCategory category = ReclaimCategory::userSelected;
    std::uint64_t freed = 0; // over the measured records
    std::uint64_t cameBack = 0; // over the measured records
    std::int64_t measuredItems = 0;
    std::int64_t waitingItems = 0; // records without checks yet
    std::uint64_t waitingBytes = 0;
    std::int64_t latestDay = 0; // the largest day of the measured records' latest checks

    [[nodiscard]] std::uint64_t stayedFree() const { return freed - std::min(cameBack, freed); }
    // cameBack / freed; nothing when nothing measured was freed.
    [[nodiscard]] std::optional<double> regrowth() const;

    friend bool operator==(const Summary&, const Summary&) = default;
};

struct Totals {
    std::uint64_t freed = 0;
    std::uint64_t cameBack = 0;
    std::uint64_t waitingBytes = 0;
    std::int64_t measuredItems = 0;

    [[nodiscard]] std::uint64_t stayedFree() const { return freed - std::min(cameBack, freed); }

    friend bool operator==(const Totals&, const Totals&) = default;
};

// The records of a cleanup: one per moved item not put back, in item order, leaving out items that lie
// inside another such item. `ruleIDs` maps an original path to the rule that suggested it.
[[nodiscard]] std::vector<RegrowthRecord> records(
    const CleanupTransaction& transaction, const std::unordered_map<std::string, std::string>& ruleIDs);

// The milestone day to measure now: the largest one reached (missed ones are not made up), unless the
// record already has a check for it or a later one.
[[nodiscard]] std::optional<std::int64_t> dueMilestone(const RegrowthRecord& record, Date now);

// The earliest time any record falls due (`now` when one is overdue); nothing when all are finished.
[[nodiscard]] std::optional<Date> nextDue(const std::vector<RegrowthRecord>& records, Date now);

// Allocated bytes at `path` now; 0 when it is gone; nothing when that cannot be told (its folder exists
// but cannot be opened). Blocks on the file system; a folder is measured whole.
[[nodiscard]] std::optional<std::uint64_t> measure(const std::string& path);

// Summaries of the records not in `restored` (ids of items put back), most freed first.
[[nodiscard]] std::vector<Summary> summarize(
    const std::vector<RegrowthRecord>& records, const std::unordered_set<UUID>& restored);

[[nodiscard]] Totals totals(const std::vector<Summary>& summaries);

} // namespace spacehound::LastingSpace
