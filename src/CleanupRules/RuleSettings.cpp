#include "CleanupRules/RuleSettings.hpp"

namespace spacehound {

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
    settings.oldDownloadsDays = JSONField::integer(json, "oldDownloadsDays");
    settings.projectStaleDays = JSONField::integer(json, "projectStaleDays");
    settings.archivesAgeDays = JSONField::integer(json, "archivesAgeDays");
    settings.largeFileMinimumBytes = JSONField::unsignedInteger(json, "largeFileMinimumBytes");
    settings.largeFileAgeDays = JSONField::integer(json, "largeFileAgeDays");
}

} // namespace spacehound
