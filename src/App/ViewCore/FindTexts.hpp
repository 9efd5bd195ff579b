#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The find page's texts that depend on figures: the subtitle, the results' status line and the add
// button, and the size filter's choices. Counts are grouped with the separator the caller passes.
namespace spacehound::FindTexts {

// "Searching 1,234 files and 56 folders in Home folder", or "Search everything Spacehound scanned,
// instantly." without a scan.
[[nodiscard]] std::string subtitle(std::optional<std::pair<std::uint64_t, std::uint64_t>> filesAndFolders,
    std::string_view placeName, std::string_view groupSeparator);

// "Top 500 of 1,234 matches · 12 ms", "1 match · <1 ms", "2 matches · 2 ms · including close matches".
[[nodiscard]] std::string status(std::int64_t shown, std::int64_t total, double elapsedSeconds,
    bool usedFuzzy, std::string_view groupSeparator);

// "Add 3 to Cleanup".
[[nodiscard]] std::string addToCleanup(std::int64_t count);

// The size filter's choices, in order: their labels and the smallest allocated size each admits.
struct SizeOption {
    std::string_view label;
    std::uint64_t bytes;
};
inline constexpr std::array<SizeOption, 5> sizeOptions { {
    { "Any size", 0 },
    { "Over 10 MB", 10'000'000 },
    { "Over 100 MB", 100'000'000 },
    { "Over 1 GB", 1'000'000'000 },
    { "Over 10 GB", 10'000'000'000 },
} };

// The choice showing `bytes`, or nothing when no choice admits exactly that size.
[[nodiscard]] std::optional<std::size_t> sizeOptionIndex(std::uint64_t bytes);

} // namespace spacehound::FindTexts
