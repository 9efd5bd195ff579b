#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// The user's five thresholds for the rule book. The rule engine writes them into four rules by id when it
// is built, so a change applies from the next analysis on. The app keeps the JSON text of this value in
// its preferences under `preferencesKey` and falls back to the defaults when that text cannot be decoded.
struct RuleSettings {
    static constexpr std::string_view preferencesKey = "ruleSettings";

    std::int64_t oldDownloadsDays = 90; // "old-downloads": minAgeDays
    std::int64_t projectStaleDays = 30; // "project-artifacts": staleAfterDays
    std::int64_t archivesAgeDays = 90; // "xcode-archives": minAgeDays
    std::uint64_t largeFileMinimumBytes = 500'000'000; // "large-old-files": minSizeBytes
    std::int64_t largeFileAgeDays = 365; // "large-old-files": minAgeDays

    // Compact JSON text with all five keys.
    [[nodiscard]] std::string jsonText() const;
    // Reads JSON text; fails unless all five keys are there, each a whole number of the right kind, and
    // every day count is at least 1.
    [[nodiscard]] static Result<RuleSettings> fromJSONText(std::string_view text);

    friend bool operator==(const RuleSettings&, const RuleSettings&) = default;
};

void to_json(JSON& json, const RuleSettings& settings);
void from_json(const JSON& json, RuleSettings& settings);

} // namespace spacehound
