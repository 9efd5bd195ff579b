#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "App/ViewCore/DiskBreakdown.hpp"
#include "Persistence/LastingSpace.hpp"
#include "ScanEngine/ScanTarget.hpp"
#include "ScanEngine/VolumeInfo.hpp"

// The overview page's figures and texts, from the models' values: the header's subtitle, the hero card's
// headline and legend, the four figures of the stat row and the titles of its cards. Byte texts take the
// locale's decimal separator; counts that are grouped by the locale come in already written.
namespace spacehound::OverviewTexts {

// "Disk · 412 GB used of 494 GB"; empty without a volume.
[[nodiscard]] std::string subtitle(const std::optional<VolumeInfo>& volume, std::string_view separator);

[[nodiscard]] std::string headline(std::uint64_t reclaimable, bool analysing, std::string_view separator);
[[nodiscard]] std::string centerCaption(bool analysing);

// One row of the ring's legend: a category, "kept", "purgeable" (only when above 0) or "free".
struct LegendRow {
    std::string id; // the ring slice it highlights
    std::string label;
    std::uint64_t amount = 0;
    bool isCategory = false; // a button that leads to the suggestions
    std::string tooltip;

    friend bool operator==(const LegendRow&, const LegendRow&) = default;
};
[[nodiscard]] std::vector<LegendRow> legend(const DiskBreakdown& breakdown);

// "See suggestions" leads somewhere while anything could be freed or anything is staged.
[[nodiscard]] bool canSeeSuggestions(std::uint64_t reclaimable, int stagedCount);

// A figure of the stat row: its value and the line under it (empty for none).
struct Figure {
    std::string value;
    std::string detail;

    friend bool operator==(const Figure&, const Figure&) = default;
};

// The free space in whole percent of the capacity (a capacity of 0 counts as 1), halves away from zero.
[[nodiscard]] long freePercent(std::uint64_t available, std::uint64_t total);
[[nodiscard]] Figure free(const std::optional<VolumeInfo>& volume, std::string_view separator);

// Which card names the target: the progress card leaves it empty without a target, the biggest-items
// card says "your scan".
enum class NameUse { progress, biggest };
// "Home folder", "Whole Computer", or a folder's last component ("/" is the root volume's name).
[[nodiscard]] std::string targetName(
    const std::optional<ScanTarget>& target, std::string_view rootVolumeName, NameUse use);

// What the scan measured. `effectiveSize` is the tree's root after what went to the Trash, absent without
// a tree; `groupedFiles` the tree's file count as the locale writes it.
struct ScannedInput {
    std::optional<ScanTarget> target;
    std::string rootVolumeName;
    std::optional<std::uint64_t> effectiveSize;
    std::string groupedFiles;
};
[[nodiscard]] Figure scanned(const ScannedInput& input, std::string_view separator);
[[nodiscard]] Figure tray(std::uint64_t totalBytes, int count, std::string_view separator);
[[nodiscard]] Figure stayedFree(const LastingSpace::Totals& totals, std::string_view separator);

// Entries (files and folders) per second since the scan began, the fraction dropped; 0 before it runs.
[[nodiscard]] std::int64_t scanSpeed(std::int64_t files, std::int64_t folders, double elapsed);

} // namespace spacehound::OverviewTexts
