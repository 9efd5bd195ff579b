#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

// The texts of the map page that are worked out from figures: shares, the inspector's size note and its
// notes on what lies below a folder. Numbers are written with the separators the caller passes (the
// views pass their locale's).
namespace spacehound::MapText {

// The separators of the user's locale.
struct Separators {
    std::string decimal = ".";
    std::string grouping = ",";
};

// The share of `part` in `total`: "0%" of nothing, "<0.1%" below a tenth, one fraction digit below 10
// ("9.9%"), else whole (halves away from zero: "13%"). The fraction digit always uses ".".
[[nodiscard]] std::string percent(std::uint64_t part, std::uint64_t total);

// What a screen reader says of a sunburst segment after its name: its size text, its share of the centre,
// and the category it may be reclaimed as ("1.2 MB, 30%, reclaimable Caches").
[[nodiscard]] std::string segmentValue(std::string_view sizeText, std::uint64_t size,
    std::uint64_t centerSize, std::optional<ReclaimCategory> category);

// Said of an item that is not staged itself but lies inside a staged folder, which takes it to the Trash
// (staging the item too would add nothing): "Inside “Old Builds”, which is in the Cleanup tray." The
// folder's name is display text.
[[nodiscard]] std::string insideStagedFolder(std::string_view folderName);
// The same, where a menu has room for a few words.
constexpr std::string_view insideStagedFolderShort = "Inside a staged folder";

// "1,234,567" with the grouping separator given.
[[nodiscard]] std::string groupedInteger(std::int64_t value, std::string_view groupSeparator);

// Why an item takes more or less room on disk than its size, with the longer explanation of its help.
struct SizeNote {
    std::string text;
    std::string help;

    friend bool operator==(const SizeNote&, const SizeNote&) = default;
};

// None when the two sizes are equal.
[[nodiscard]] std::optional<SizeNote> sizeNote(
    bool isDirectory, std::uint64_t logical, std::uint64_t allocated, const Separators& separators);

// One line per special finding below a folder (compression, clones, hard links, unreadable folders,
// other disks), in that order; none when nothing special was found.
[[nodiscard]] std::vector<std::string> detailLines(
    const ScanTree::SubtreeDetails& details, const Separators& separators);

} // namespace spacehound::MapText
