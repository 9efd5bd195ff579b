#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// The kind of space an item would give back. Stored in every record file as its raw text (the case name).
enum class ReclaimCategory {
    caches,
    logs,
    developer,
    oldDownloads,
    duplicates,
    appLeftovers,
    iosBackups,
    mailAttachments,
    trash,
    userSelected, // an item the user picked by hand, when no other category applies
};

namespace ReclaimCategories {

// Declaration order: lists grouped by category follow it.
inline constexpr std::array<ReclaimCategory, 10> allCases {
    ReclaimCategory::caches,
    ReclaimCategory::logs,
    ReclaimCategory::developer,
    ReclaimCategory::oldDownloads,
    ReclaimCategory::duplicates,
    ReclaimCategory::appLeftovers,
    ReclaimCategory::iosBackups,
    ReclaimCategory::mailAttachments,
    ReclaimCategory::trash,
    ReclaimCategory::userSelected,
};

// The order of the disk ring's category segments; `userSelected` gets none.
inline constexpr std::array<ReclaimCategory, 9> ringOrder {
    ReclaimCategory::developer,
    ReclaimCategory::caches,
    ReclaimCategory::logs,
    ReclaimCategory::oldDownloads,
    ReclaimCategory::duplicates,
    ReclaimCategory::appLeftovers,
    ReclaimCategory::iosBackups,
    ReclaimCategory::mailAttachments,
    ReclaimCategory::trash,
};

} // namespace ReclaimCategories

[[nodiscard]] std::string_view rawValue(ReclaimCategory category);
[[nodiscard]] std::optional<ReclaimCategory> reclaimCategoryFromRaw(std::string_view raw);
[[nodiscard]] std::string_view title(ReclaimCategory category);
[[nodiscard]] std::string_view symbol(ReclaimCategory category);

void to_json(JSON& json, ReclaimCategory category);
void from_json(const JSON& json, ReclaimCategory& category); // fails on any text but the ten raw values

} // namespace spacehound
