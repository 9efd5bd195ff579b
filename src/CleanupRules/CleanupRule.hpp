#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// One rule of the rule book: what to look for, how to judge what is found, and the texts the pages show.
// Rules are data (the "rules.json" resource); a rule is read-only once loaded.
struct CleanupRule {
    // How the rule finds its raw candidates; stored as the case name.
    enum class Matcher {
        glob, // expands `patterns` on disk
        projectArtifacts, // build-artifact folders of development projects under `roots`
        unavailableSimulators, // simulator devices whose runtime is gone
        largeOldFiles, // big files of the scan tree not opened for a long time
    };

    // Which time an item's age counts from; stored as the case name.
    enum class AgeBasis {
        modified, // the item's own modification time
        lastActivity, // the later of the newest modification inside it and when it was added to its folder
    };

    // A kind of build-artifact folder: it counts only when one of `markers` (names, fnmatch patterns
    // allowed) lies beside it.
    struct Artifact {
        std::string name;
        std::vector<std::string> markers;

        friend bool operator==(const Artifact&, const Artifact&) = default;
    };

    std::string id;
    ReclaimCategory category = ReclaimCategory::caches;
    std::string group; // the category's title when the book leaves it out
    std::string title;
    std::string symbol; // the category's symbol when the book leaves it out
    std::string explanation;
    Matcher matcher = Matcher::glob;
    std::vector<std::string> patterns; // "~" allowed
    std::vector<std::string> exclude; // fnmatch patterns tested against the last path component
    std::optional<std::int64_t> minAgeDays;
    AgeBasis ageBasis = AgeBasis::lastActivity;
    std::optional<std::uint64_t> minSizeBytes;
    bool preselected = false;
    std::optional<std::int64_t>
        preselectOlderThanDays; // when present, decides preselection instead of `preselected`
    bool reportOnly = false;
    std::optional<std::string> link; // a URL for the pages; the engine never reads it
    bool needsFullDiskAccess = false;
    std::vector<std::string> roots; // "~" allowed
    std::optional<std::int64_t> staleAfterDays;
    std::vector<Artifact> artifacts;

    friend bool operator==(const CleanupRule&, const CleanupRule&) = default;
};

[[nodiscard]] std::string_view rawValue(CleanupRule::Matcher matcher);
[[nodiscard]] std::string_view rawValue(CleanupRule::AgeBasis basis);

// True for text that reads as a URL reference: not empty, only the characters a URL may hold, each "%"
// followed by two hexadecimal digits, and a well-formed scheme when there is one.
[[nodiscard]] bool isReadableURL(std::string_view text);

// JSON form: keys are the field names. Reading applies the defaults of absent keys (null counts as absent)
// and fails on a missing required key ("id", "category", "title", "explanation") or any value it cannot
// read; writing writes every field, the five optional ones only when present.
void to_json(JSON& json, const CleanupRule& rule);
void from_json(const JSON& json, CleanupRule& rule);
void to_json(JSON& json, const CleanupRule::Artifact& artifact);
void from_json(const JSON& json, CleanupRule::Artifact& artifact);

} // namespace spacehound
