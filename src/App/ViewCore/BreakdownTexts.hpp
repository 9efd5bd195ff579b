#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "App/ViewCore/Tone.hpp"
#include "StorageBreakdown/StorageReport.hpp"

// The breakdown page's figures and texts, from a `StorageReport`: the summary card's headline, footnote,
// bar segments and legend, an item row's size texts and note badges, and the rows of the card about what
// the program cannot see. Byte texts take the locale's decimal separator.
namespace spacehound::BreakdownTexts {

// "412 GB used of 494 GB"
[[nodiscard]] std::string headline(const StorageReport& report, std::string_view separator);
// The sentences under the headline; `measuredWhen` is the report's date as a relative text ("just now").
[[nodiscard]] std::string footnote(
    const StorageReport& report, const std::string& measuredWhen, std::string_view separator);

// How a segment is filled: its group's colour (Palette::groupFills at `shade`), the kept grey, or the free
// colour.
enum class Fill { group, kept, free };

// A piece of the bar and an entry of its legend.
struct Segment {
    std::string id; // a group's id, "unseen" or "free"
    std::string title;
    std::uint64_t bytes = 0;
    Fill fill = Fill::group;
    std::size_t shade = 0;

    friend bool operator==(const Segment&, const Segment&) = default;
};
// The groups in report order, each with its bytes on the startup disk in the shade of its position (a
// group of 0 bytes still uses up its position; groups past the last shade share it), then what no group
// accounts for; pieces of 0 bytes are left out. With the free space they add up to the disk's capacity.
[[nodiscard]] std::vector<Segment> segments(const StorageReport& report);
// The segments, then free space (always, also at 0).
[[nodiscard]] std::vector<Segment> legend(const StorageReport& report);

// An item's size: its bytes, or an em dash when it could not be measured (with a tooltip saying so).
[[nodiscard]] std::string sizeText(const std::optional<std::uint64_t>& bytes, std::string_view separator);
[[nodiscard]] std::string sizeTooltip(const std::optional<std::uint64_t>& bytes);
// The clone note, empty when nothing is shared.
[[nodiscard]] std::string cloneNote(std::uint64_t sharedWithClones, std::string_view separator);

// What a note badge does when clicked.
enum class BadgeAction { none, openAccessSettings, showSuggestions };
struct Badge {
    std::string text;
    std::string symbol;
    Tone tone = Tone::secondary;
    BadgeAction action = BadgeAction::none;
    std::string help; // empty for none

    friend bool operator==(const Badge&, const Badge&) = default;
};
[[nodiscard]] Badge badge(StorageItem::Note note);

// A row of the card about what the program cannot see.
struct UnseenRow {
    std::string id;
    std::string symbol;
    std::string text;
    bool warns = false; // its symbol in the warning colour, with the button to the access settings
    bool freesOnItsOwn = false; // the "Frees on its own" label under the text

    friend bool operator==(const UnseenRow&, const UnseenRow&) = default;
};
// `formatDate` writes a snapshot's date in the locale's short style.
[[nodiscard]] std::vector<UnseenRow> unseenRows(const StorageReport& report,
    const std::function<std::string(Date)>& formatDate, std::string_view separator);
[[nodiscard]] std::string snapshotSentence(const std::vector<LocalSnapshots::Snapshot>& snapshots,
    const std::function<std::string(Date)>& formatDate);
// The card's amount: the unaccounted bytes, or an em dash when there is no such figure.
[[nodiscard]] std::string unaccountedText(const StorageReport& report, std::string_view separator);

} // namespace spacehound::BreakdownTexts
