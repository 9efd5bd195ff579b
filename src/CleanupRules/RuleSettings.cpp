#include "CleanupRules/RuleSettings.hpp"

namespace spacehound {

namespace {

// A day count of 0 or less would make everything count as old, and a project changed a minute ago as
// untouched, so its build folder would be pre-checked; such a value is damaged, not a choice.
std::int64_t dayCount(const JSON& json, std::string_view key)
{
    const std::int64_t days = JSONField::integer(json, key);
    if (days < 1)
        throw JSONDecodeError("key \"" + std::string(key) + "\" is not a positive number of days");
    return days;
}

} // namespace

std::string RuleSettings::jsonText() const
{
    return dumpJSON(JSON(*this));
}

Result<RuleSettings> RuleSettings::fromJSONText(std::string_view text)
{
    return parseJSON(text).and_then([](const JSON& json) { return decode<RuleSettings>(json); });
}

void to_json(JSON& json, const RuleSettings& settings)
{
    json = JSON {
        { "oldDownloadsDays", settings.oldDownloadsDays },
        { "projectStaleDays", settings.projectStaleDays },
        { "archivesAgeDays", settings.archivesAgeDays },
        { "largeFileMinimumBytes", settings.largeFileMinimumBytes },
        { "largeFileAgeDays", settings.largeFileAgeDays },
    };
}

void from_json(const JSON& json, RuleSettings& settings)
{
    settings.oldDownloadsDays = dayCount(json, "oldDownloadsDays");
    settings.projectStaleDays = dayCount(json, "projectStaleDays");
    settings.archivesAgeDays = dayCount(json, "archivesAgeDays");
    settings.largeFileMinimumBytes = JSONField::unsignedInteger(json, "largeFileMinimumBytes");
    settings.largeFileAgeDays = dayCount(json, "largeFileAgeDays");
}

} // namespace spacehound
