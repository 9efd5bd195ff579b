/*
 * Works out how much space came back to a cleaned place, and converts records and their checks to
 * and from JSON. The amount rests on the check with the largest day, wherever it stands in the
 * list. A record's JSON holds its checks as an array, each converted by the Check functions here.
 */
#include "Persistence/RegrowthRecord.hpp"

#include <algorithm>

namespace spacehound {

std::optional<RegrowthRecord::Check> RegrowthRecord::latest() const
{
    std::optional<Check> best;
    for (const Check& check : checks) {
        // The strict comparison keeps the first of equal days: checks for days 7, 1 and 7 give the
        // first one.
        if (!best || check.day > best->day)
            best = check;
    }
    return best;
}

std::uint64_t RegrowthRecord::cameBack() const
{
    const std::optional<Check> check = latest();
    // With 100 bytes freed, a check of 250 counts as 100 and one of 40 as 40.
    return check ? std::min(check->bytes, freed) : 0;
}

void to_json(JSON& json, const RegrowthRecord::Check& check)
{
    json = { { "day", check.day }, { "date", check.date.secondsSince1970 }, { "bytes", check.bytes } };
}

void from_json(const JSON& json, RegrowthRecord::Check& check)
{
    check.day = JSONField::integer(json, "day");
    check.date = JSONField::date(json, "date");
    check.bytes = JSONField::unsignedInteger(json, "bytes");
}

void to_json(JSON& json, const RegrowthRecord& record)
{
    json = { { "id", record.id }, { "transactionID", record.transactionID }, { "category", record.category },
        { "freed", record.freed }, { "trashedAt", record.trashedAt.secondsSince1970 },
        { "checks", record.checks } };
    // This must follow the assignment above, which replaces the whole value and would drop a path
    // put in earlier.
    JSONField::putPath(json, "path", record.path);
    if (record.ruleID)
        json["ruleID"] = *record.ruleID;
}

void from_json(const JSON& json, RegrowthRecord& record)
{
    record.id = JSONField::required(json, "id").get<UUID>();
    record.transactionID = JSONField::required(json, "transactionID").get<UUID>();
    record.path = JSONField::path(json, "path");
    record.ruleID = JSONField::optionalString(json, "ruleID");
    record.category = JSONField::required(json, "category").get<ReclaimCategory>();
    record.freed = JSONField::unsignedInteger(json, "freed");
    record.trashedAt = JSONField::date(json, "trashedAt");
    const JSON& checks = JSONField::required(json, "checks");
    // Checked before the conversion so that the error names the key. A throw here leaves the
    // fields read above already changed in `record`.
    if (!checks.is_array())
        throw JSONDecodeError("key \"checks\" is not an array");
    record.checks = checks.get<std::vector<RegrowthRecord::Check>>();
}

} // namespace spacehound
