#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Persistence/SnapshotComparison.hpp"

// The history page's texts and figures that are worked out from counts and sizes: a cleanup card's title,
// subtitle and undo button, the space-that-lasts verdicts and lines, the snapshot picks, the comparison's
// columns and the growth chart's scale. Plain functions; sizes and dates come in already written, counts
// are plain digits unless the caller groups them.
namespace spacehound::HistoryTexts {

// What a cleanup card says about its items. `restorable` counts the items still in the Trash, so the ones
// neither put back nor there are gone.
struct CleanupCounts {
    std::int64_t items = 0;
    std::int64_t restored = 0;
    std::int64_t restorable = 0;
    std::int64_t skipped = 0;
    // The program stopped while the cleanup moved items; its record was made at the next start.
    bool cutShort = false;

    // Never below 0, whatever the counts say.
    [[nodiscard]] std::int64_t gone() const;
    // At least one item and every item put back.
    [[nodiscard]] bool isFullyRestored() const { return items > 0 && restored >= items; }
};

// "1 item from Suggestions", "3 items from several places".
[[nodiscard]] std::string cleanupTitle(std::int64_t items, const std::string& source);
// The date, then " · Put back" when every item came back; otherwise the date and, as they apply,
// "N put back", "N no longer in the Trash" and "N skipped", joined by " · ". A cleanup cut short says
// "Cut short" right after the date either way.
[[nodiscard]] std::string cleanupSubtitle(const std::string& date, const CleanupCounts& counts);
// "Undo" when every item can still be put back, else "Restore N"; empty when none can.
[[nodiscard]] std::string undoLabel(const CleanupCounts& counts);
// The card's symbol: the undo arrow once every item came back, else the Trash.
[[nodiscard]] std::string cleanupSymbol(const CleanupCounts& counts);

// Space that lasts.

// cameBack ÷ freed as a whole percentage, halves away from zero; 0 when nothing was freed. It exceeds 100
// when a place grew beyond what was freed.
[[nodiscard]] std::int64_t cameBackPercent(std::uint64_t freed, std::uint64_t cameBack);
// "Mostly came back" from 50 % (rounded) on, "All stayed free" at 0 %, else "N% stayed free".
[[nodiscard]] std::string lastingVerdict(std::uint64_t freed, std::uint64_t cameBack);
// The verdict is a warning when at least half of what was freed came back, by the exact share (not the
// rounded percentage).
[[nodiscard]] bool isMostlyBack(std::uint64_t freed, std::uint64_t cameBack);
// "within a day" before day 7, "within a week" before day 30, else "within a month".
[[nodiscard]] std::string lastingWindow(std::int64_t latestDay);
// "100 MB freed · 30 MB came back within a week", or "… freed · nothing came back within a week".
[[nodiscard]] std::string lastingFigures(const std::string& freed, std::uint64_t cameBack,
    const std::string& cameBackText, std::int64_t latestDay);
// "2 GB from your latest cleanups will be measured a day after you cleaned up."
[[nodiscard]] std::string lastingWaiting(const std::string& waiting);
// "The first check is a day after a cleanup. 2 GB is waiting for it."
[[nodiscard]] std::string lastingFirstCheck(const std::string& waiting);
// The part of a stayed-against-came-back bar that is green: stayed ÷ (stayed + cameBack), 0 when both
// are 0.
[[nodiscard]] double stayedShare(std::uint64_t stayed, std::uint64_t cameBack);

// Snapshots.

// "Dec 16, 2026, 4:41 PM · 1,204 files", with the date and the count already written.
[[nodiscard]] std::string snapshotDetail(const std::string& date, const std::string& files);
// The picks after a click on `id`: a picked one is unpicked; otherwise it is added at the end, and the
// earliest pick goes when that makes three.
[[nodiscard]] std::vector<std::string> togglePick(std::vector<std::string> picks, const std::string& id);
// "Pick two to compare" until exactly two are picked, then nothing.
[[nodiscard]] std::string pickHint(std::size_t picked);
// "Dec 1, 2026 → Dec 16, 2026"
[[nodiscard]] std::string comparisonDates(const std::string& older, const std::string& newer);
// "Documents changed by +1.2 GB"
[[nodiscard]] std::string changedBy(const std::string& rootName, const std::string& delta);

// The most changes a comparison column shows.
inline constexpr std::size_t columnLimit = 12;
// A comparison column: the grown folders, largest growth first, or the shrunk ones, largest shrink
// first; equal changes keep the comparison's order; at most columnLimit of them.
[[nodiscard]] std::vector<FolderChange> grewColumn(const SnapshotComparison& comparison);
[[nodiscard]] std::vector<FolderChange> shrankColumn(const SnapshotComparison& comparison);

// "Growth of Documents"
[[nodiscard]] std::string growthTitle(const std::string& rootName);
// Bytes as decimal gigabytes, as the growth chart plots them.
[[nodiscard]] double gigabytes(std::uint64_t bytes);
// How the growth chart writes the dates on its axis, for snapshots `spanSeconds` apart from first to last:
// the day ("MMM d") from two days on, else the time ("h:mm AP"), with seconds ("h:mm:ss AP") under ten
// minutes, so that the labels of a short history differ.
[[nodiscard]] std::string growthDateFormat(double spanSeconds);
// The top of the growth chart's scale: the smallest 1, 2, 2.5 or 5 times a power of ten at or above
// `value`; 1 for nothing to show.
[[nodiscard]] double scaleTop(double value);

} // namespace spacehound::HistoryTexts
