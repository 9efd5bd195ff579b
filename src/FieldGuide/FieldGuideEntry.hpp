#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// What one kind of folder is: who makes it, whether it comes back once removed, what happens without it
// and how to manage it. Entries come from the "fieldguide.json" resource.
struct FieldGuideEntry {
    // Whether a removed folder comes back; stored as the case name.
    enum class Regrowth {
        quickly,
        whenNeeded,
        never,
    };

    std::string id;
    std::vector<std::string> paths; // path patterns: absolute or "~"-based, wildcards in any component
    std::vector<std::string> names; // wildcard patterns matched against the folder's own name, anywhere
    std::string title;
    std::optional<std::string> app; // the program the folder belongs to
    std::string what;
    Regrowth regrows = Regrowth::never;
    std::string withoutIt;
    std::optional<std::string> manage;

    friend bool operator==(const FieldGuideEntry&, const FieldGuideEntry&) = default;
};

[[nodiscard]] std::string_view rawValue(FieldGuideEntry::Regrowth regrowth);
// The card's line: "Comes back on its own", "Comes back when it's needed" or "Doesn't come back".
[[nodiscard]] std::string_view title(FieldGuideEntry::Regrowth regrowth);

// JSON form: keys are the field names. "paths", "names", "app" and "manage" may be absent or null; any
// other missing key, wrong type or unknown "regrows" text fails. Writing always writes "paths" and "names"
// and leaves out an absent "app" or "manage".
void to_json(JSON& json, const FieldGuideEntry& entry);
void from_json(const JSON& json, FieldGuideEntry& entry);

} // namespace spacehound
