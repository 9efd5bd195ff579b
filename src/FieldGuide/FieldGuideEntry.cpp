/*
 * Converts guide entries to and from JSON and supplies the texts for whether a folder comes back.
 * One table holds both the stored word and the shown line for each case, so reading, writing and
 * display use the same rows, which must follow the enumeration's order.
 */
#include "FieldGuide/FieldGuideEntry.hpp"

#include <array>

namespace spacehound {
namespace {

struct RegrowthText {
    std::string_view raw;
    std::string_view title;
};

// Indexed by the enumeration's value.
constexpr std::array<RegrowthText, 3> regrowthTexts { {
    { "quickly", "Comes back on its own" },
    { "whenNeeded", "Comes back when it's needed" },
    { "never", "Doesn't come back" },
} };

// The row where the word is found is the enumeration's value: "whenNeeded" is row 1 and becomes
// the case numbered 1. The comparison is exact, so "Never" is refused.
FieldGuideEntry::Regrowth regrowthFromRaw(const std::string& raw)
{
    for (std::size_t i = 0; i < regrowthTexts.size(); ++i) {
        if (regrowthTexts[i].raw == raw)
            return static_cast<FieldGuideEntry::Regrowth>(i);
    }
    throw JSONDecodeError("key \"regrows\" has the unknown value \"" + raw + "\"");
}

} // namespace

std::string_view rawValue(FieldGuideEntry::Regrowth regrowth)
{
    return regrowthTexts[static_cast<std::size_t>(regrowth)].raw;
}

std::string_view title(FieldGuideEntry::Regrowth regrowth)
{
    return regrowthTexts[static_cast<std::size_t>(regrowth)].title;
}

void to_json(JSON& json, const FieldGuideEntry& entry)
{
    json = JSON {
        { "id", entry.id },
        { "paths", entry.paths },
        { "names", entry.names },
        { "title", entry.title },
        { "what", entry.what },
        { "regrows", rawValue(entry.regrows) },
        { "withoutIt", entry.withoutIt },
    };
    // The key is added only when there is a value, so an absent one is left out instead of written
    // as null.
    if (entry.app)
        json["app"] = *entry.app;
    if (entry.manage)
        json["manage"] = *entry.manage;
}

// Fields are filled one by one, so a throw midway leaves the entry partly overwritten.
void from_json(const JSON& json, FieldGuideEntry& entry)
{
    entry.id = JSONField::string(json, "id");
    entry.paths = JSONField::optionalStringList(json, "paths");
    entry.names = JSONField::optionalStringList(json, "names");
    entry.title = JSONField::string(json, "title");
    entry.app = JSONField::optionalString(json, "app");
    entry.what = JSONField::string(json, "what");
    entry.regrows = regrowthFromRaw(JSONField::string(json, "regrows"));
    entry.withoutIt = JSONField::string(json, "withoutIt");
    entry.manage = JSONField::optionalString(json, "manage");
}

} // namespace spacehound
