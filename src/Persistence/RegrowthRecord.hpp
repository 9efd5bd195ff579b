#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"
#include "SpacehoundCore/Time.hpp"
#include "SpacehoundCore/UUID.hpp"

namespace spacehound {

// One item a cleanup moved to the Trash, watched for space coming back at its old place.
struct RegrowthRecord {
    // One re-measurement of the old place.
    struct Check {
        std::int64_t day = 0; // the milestone it was made for: 1, 7 or 30
        Date date;
        std::uint64_t bytes = 0; // allocated bytes found then

        friend bool operator==(const Check&, const Check&) = default;
    };

    UUID id; // the trashed item's id
    UUID transactionID; // its cleanup's id
    std::string path; // the item's original path
    std::optional<std::string> ruleID; // the rule that suggested it, if any
    ReclaimCategory category = ReclaimCategory::userSelected;
    std::uint64_t freed = 0; // allocated bytes when trashed
    Date trashedAt;
    std::vector<Check> checks; // in the order made

    // The check with the largest day, the earliest of equal ones; nothing without checks.
    [[nodiscard]] std::optional<Check> latest() const;
    // What came back: the latest check's bytes, at most `freed`; 0 without checks.
    [[nodiscard]] std::uint64_t cameBack() const;

    friend bool operator==(const RegrowthRecord&, const RegrowthRecord&) = default;
};

// JSON form: "id", "transactionID", "path", "ruleID" (left out when absent), "category", "freed",
// "trashedAt", "checks" with "day", "date", "bytes". A path that is not UTF-8 keeps its bytes under
// "pathBytes" as well.
void to_json(JSON& json, const RegrowthRecord::Check& check);
void from_json(const JSON& json, RegrowthRecord::Check& check);
void to_json(JSON& json, const RegrowthRecord& record);
void from_json(const JSON& json, RegrowthRecord& record);

} // namespace spacehound
