#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "CleanupRules/CleanupCandidate.hpp"

// The texts of the cleanup road that depend on a count or on an item: the tray bar, the rows, the review
// sheet and the completion sheet. Plain functions; counts are written by the `grouped` the caller passes
// (the views pass their locale's digit grouping) and take the plural noun unless they are exactly 1.
namespace spacehound::CleanupTexts {

// A count with the user's digit grouping: "1,204".
using Grouping = std::function<std::string(std::int64_t)>;

// "1 item", "0 items", "1,204 items".
[[nodiscard]] std::string items(std::int64_t count, const Grouping& grouped);

// "Nothing staged", "1 item staged", "1,204 items staged".
[[nodiscard]] std::string trayCount(std::int64_t count, const Grouping& grouped);
// "Move 1 item to the Trash?"
[[nodiscard]] std::string reviewTitle(std::int64_t count, const Grouping& grouped);
// The title of the review's section of items that stay so that one copy of each duplicate does: a copy, or
// a folder that holds one.
inline constexpr const char* keptSectionTitle = "One copy of each duplicate stays";
// Why a staged name of a file with several names frees nothing in the review.
inline constexpr const char* anotherNameStaysDetail
    = "Another name of this file stays, so moving this one frees no space.";
inline constexpr const char* countedAtAnotherNameDetail
    = "Another name of this file is in the list, so its space counts once.";
// "Moving 2 of 5…"
[[nodiscard]] std::string moving(std::int64_t done, std::int64_t total, const Grouping& grouped);
// While a quit waits for the move: "Finishing… Moving 2 of 5"
[[nodiscard]] std::string finishing(std::int64_t done, std::int64_t total);
// "Putting back 2 of 5…"
[[nodiscard]] std::string puttingBack(std::int64_t done, std::int64_t total);
// "Moved to the Trash", or "Nothing was moved" when nothing moved.
[[nodiscard]] std::string completionTitle(std::int64_t moved);
// "2 items · Undo anytime from History while they're in the Trash"; only "2 items" when the history could
// not keep the cleanup.
[[nodiscard]] std::string completionCountLine(
    std::int64_t moved, const Grouping& grouped, bool recorded = true);
// Said when the history could not keep the cleanup.
inline constexpr const char* notRecorded
    = "The cleanup couldn't be saved to the history. Undo it now if you want it back.";
// "1 item didn't come back", "2 items didn't come back"
[[nodiscard]] std::string notRestoredTitle(std::int64_t count, const Grouping& grouped);
// "1 skipped to stay safe"
[[nodiscard]] std::string skippedTitle(std::int64_t skipped, const Grouping& grouped);
// "Moved 1.2 MB to the Trash", whatever moved.
[[nodiscard]] std::string announcement(const std::string& bytesText);
// "Show all 1,204 items", with the count already grouped.
[[nodiscard]] std::string showAll(const std::string& groupedCount);

// The name people know a path by: its last component, or the whole path for "/".
[[nodiscard]] std::string displayName(const std::string& path);
// A candidate row's title: its project's name, else its last component.
[[nodiscard]] std::string candidateTitle(const CleanupCandidate& candidate);
// A candidate row's second line: its detail, else its path with "~" for the home folder.
[[nodiscard]] std::string candidateDetail(const CleanupCandidate& candidate, const std::string& home);
// An item staged elsewhere: "Find · ~/Downloads/big.iso".
[[nodiscard]] std::string stagedElsewhereDetail(
    const std::string& source, const std::string& path, const std::string& home);

} // namespace spacehound::CleanupTexts
