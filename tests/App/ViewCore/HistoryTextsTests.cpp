/*
 * Checks the texts and figures of the history view: cleanup cards, how much freed space came back,
 * the picking and comparing of snapshots, and the growth chart. Much of it turns on thresholds, so
 * the cases sit on both sides of each limit. Rounded numbers are meant for reading only, and
 * decisions such as the warning colour use the exact values. Zero, negative and not-a-number
 * inputs are covered where a division or a scale would otherwise break.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "App/ViewCore/HistoryTexts.hpp"

namespace spacehound {
namespace {

using HistoryTexts::CleanupCounts;

TEST(HistoryCleanupCard, TitleCountsItemsWithAnSOnlyForOtherThanOne)
{
    EXPECT_EQ(HistoryTexts::cleanupTitle(1, "Suggestions"), "1 item from Suggestions");
    EXPECT_EQ(HistoryTexts::cleanupTitle(0, "Find"), "0 items from Find");
    EXPECT_EQ(HistoryTexts::cleanupTitle(3, "several places"), "3 items from several places");
}

// The card's states, from its counts: the subtitle after the date, the undo button and the symbol.
TEST(HistoryCleanupCard, StatesFollowWhatIsPutBackStillInTheTrashOrGone)
{
    struct Case {
        CleanupCounts counts;
        const char* subtitle;
        const char* undo;
        const char* symbol;
    };
    const char* trash = "trash.circle.fill";
    const char* back = "arrow.uturn.backward.circle.fill";
    // The counts are moved, put back, still in the Trash and skipped, then whether the run was cut
    // short. What is gone is derived: in { 4, 1, 1, 1 } it is 4 - 1 - 1 = 2. The button says
    // "Undo" only while everything is still in the Trash, otherwise it names the number that can
    // be restored, and it is empty when that is zero.
    const Case cases[] = {
        // Everything still in the Trash.
        { { 3, 0, 3, 0 }, "Dec 1", "Undo", trash },
        { { 3, 0, 3, 2 }, "Dec 1 \u00B7 2 skipped", "Undo", trash },
        // One of three put back.
        { { 3, 1, 2, 0 }, "Dec 1 \u00B7 1 put back", "Restore 2", trash },
        // One of three emptied from the Trash outside the program.
        { { 3, 0, 2, 0 }, "Dec 1 \u00B7 1 no longer in the Trash", "Restore 2", trash },
        { { 4, 1, 1, 1 }, "Dec 1 \u00B7 1 put back \u00B7 2 no longer in the Trash \u00B7 1 skipped",
            "Restore 1", trash },
        // Every item back: nothing else is said, skipped items included.
        { { 3, 3, 0, 1 }, "Dec 1 \u00B7 Put back", "", back },
        // Nothing left in the Trash, not all put back.
        { { 2, 1, 0, 0 }, "Dec 1 \u00B7 1 put back \u00B7 1 no longer in the Trash", "", trash },
        // Nothing moved at all.
        { { 0, 0, 0, 4 }, "Dec 1 \u00B7 4 skipped", "", trash },
        // Cut short: said first, whatever became of the items.
        { { 2, 0, 1, 1, true }, "Dec 1 \u00B7 Cut short \u00B7 1 no longer in the Trash \u00B7 1 skipped",
            "Restore 1", trash },
        { { 2, 2, 0, 0, true }, "Dec 1 \u00B7 Cut short \u00B7 Put back", "", back },
    };
    for (const Case& c : cases) {
        const std::string label = c.subtitle;
        EXPECT_EQ(HistoryTexts::cleanupSubtitle("Dec 1", c.counts), c.subtitle) << label;
        EXPECT_EQ(HistoryTexts::undoLabel(c.counts), c.undo) << label;
        EXPECT_EQ(HistoryTexts::cleanupSymbol(c.counts), c.symbol) << label;
    }
    // Counts that disagree (a count of the Trash older than the last put back) never make a negative.
    EXPECT_EQ((CleanupCounts { 2, 2, 1, 0 }).gone(), 0);
}

TEST(HistoryGrowth, DateLabelsDifferAcrossTheSpanOfTheSnapshots)
{
    // Spans are in seconds, and each limit belongs to the coarser format: from 600 the seconds are
    // dropped, and from two days, 172,800, the labels show the day instead of the time.
    const std::pair<double, const char*> cases[] = {
        { 0, "h:mm:ss AP" },
        { 599, "h:mm:ss AP" },
        { 600, "h:mm AP" },
        { 2 * 86400 - 1, "h:mm AP" },
        { 2 * 86400, "MMM d" },
        { 400 * 86400, "MMM d" },
    };
    for (const auto& [span, format] : cases)
        EXPECT_EQ(HistoryTexts::growthDateFormat(span), format) << span;
}

TEST(HistoryLasting, VerdictRoundsThePercentageButTheColourUsesTheExactShare)
{
    struct Case {
        std::uint64_t freed;
        std::uint64_t cameBack;
        const char* verdict;
        bool warning;
    };
    // The verdict goes by the rounded percentage that came back: 498 of 1000 is 49.8%, rounds to
    // 50 and reads "Mostly came back", but is under half and gives no warning. With nothing freed
    // there is no share to compute, and the answer is the good one. The last case is just over
    // half of the largest value, where doubling the second figure to compare it would overflow.
    const Case cases[] = {
        { 100'000'000, 30'000'000, "70% stayed free", false },
        { 100, 0, "All stayed free", false },
        { 1000, 4, "All stayed free", false }, // 0.4 % rounds to 0
        { 1000, 5, "99% stayed free", false }, // 0.5 % rounds away from zero
        { 1000, 498, "Mostly came back", false }, // 49.8 % rounds to 50, under half
        { 1000, 500, "Mostly came back", true }, // exactly half
        { 1001, 500, "Mostly came back", false }, // 49.95 %
        { 1001, 501, "Mostly came back", true },
        { 2'000'000'000, 3'000'000'000, "Mostly came back", true }, // grew beyond what was freed
        { 0, 0, "All stayed free", false },
        { 0, 10, "All stayed free", false },
        { std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max() / 2 + 1,
            "Mostly came back", true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HistoryTexts::lastingVerdict(c.freed, c.cameBack), c.verdict)
            << c.freed << " " << c.cameBack;
        EXPECT_EQ(HistoryTexts::isMostlyBack(c.freed, c.cameBack), c.warning) << c.freed << " " << c.cameBack;
    }
    // The percentage is not capped at 100: 3 GB back after 2 GB freed is 150.
    EXPECT_EQ(HistoryTexts::cameBackPercent(2'000'000'000, 3'000'000'000), 150);
}

TEST(HistoryLasting, LinesNameTheWindowOfTheLatestCheck)
{
    // The last argument is the age of the check in days. Nothing having come back is decided by
    // the byte count, not by the text "30 MB" or "0 bytes" passed along with it.
    EXPECT_EQ(HistoryTexts::lastingFigures("100 MB", 30'000'000, "30 MB", 7),
        "100 MB freed \u00B7 30 MB came back within a week");
    EXPECT_EQ(HistoryTexts::lastingFigures("100 MB", 0, "0 bytes", 1),
        "100 MB freed \u00B7 nothing came back within a day");
    EXPECT_EQ(HistoryTexts::lastingWindow(6), "within a day");
    // A window starts on its own day and lasts until the next begins: 7 to 29 are a week, and 30
    // is the first day of the month.
    EXPECT_EQ(HistoryTexts::lastingWindow(29), "within a week");
    EXPECT_EQ(HistoryTexts::lastingWindow(30), "within a month");
    EXPECT_EQ(HistoryTexts::lastingWaiting("2 GB"),
        "2 GB from your latest cleanups will be measured a day after you cleaned up.");
    EXPECT_EQ(HistoryTexts::lastingFirstCheck("0 bytes"),
        "The first check is a day after a cleanup. 0 bytes is waiting for it.");
}

TEST(HistoryLasting, BarIsGreenForWhatStayed)
{
    // The arguments are what stayed and what came back, so the share is 70 / (70 + 30). With both
    // at zero the result is 0, as dividing would give NaN.
    EXPECT_DOUBLE_EQ(HistoryTexts::stayedShare(70, 30), 0.7);
    EXPECT_DOUBLE_EQ(HistoryTexts::stayedShare(0, 30), 0);
    EXPECT_DOUBLE_EQ(HistoryTexts::stayedShare(30, 0), 1);
    EXPECT_DOUBLE_EQ(HistoryTexts::stayedShare(0, 0), 0);
}

TEST(HistorySnapshots, AtMostTwoPicksAndTheEarliestGoesFirst)
{
    std::vector<std::string> picks;
    picks = HistoryTexts::togglePick(picks, "A");
    picks = HistoryTexts::togglePick(picks, "B");
    EXPECT_EQ(HistoryTexts::pickHint(picks.size()), "");
    // A third pick pushes out the oldest, so "A" goes and "B", "C" remain. Picking "B" once more
    // then takes it off the list.
    picks = HistoryTexts::togglePick(picks, "C");
    EXPECT_EQ(picks, (std::vector<std::string> { "B", "C" }));
    picks = HistoryTexts::togglePick(picks, "B");
    EXPECT_EQ(picks, (std::vector<std::string> { "C" }));
    EXPECT_EQ(HistoryTexts::pickHint(picks.size()), "Pick two to compare");
    EXPECT_EQ(HistoryTexts::snapshotDetail("Dec 1, 2026, 4:41 PM", "1,204"),
        "Dec 1, 2026, 4:41 PM \u00B7 1,204 files");
    EXPECT_EQ(
        HistoryTexts::snapshotDetail("Dec 1, 2026, 4:41 PM", "1"), "Dec 1, 2026, 4:41 PM \u00B7 1 files");
}

// Fills in the changes alone. The column functions are tested on these, so the other fields keep
// their defaults.
SnapshotComparison comparisonOf(std::vector<FolderChange> changes)
{
    SnapshotComparison comparison;
    comparison.changes = std::move(changes);
    return comparison;
}

TEST(HistoryComparison, ColumnsPutTheLargestChangeFirstKeepTiesInOrderAndShowTwelve)
{
    std::vector<FolderChange> changes;
    // Thirty grown folders, growing by 1 … 30 MB, and two that shrank by the same amount.
    for (int index = 1; index <= 30; ++index)
        changes.push_back(
            { "grew/" + std::to_string(index), 0, static_cast<std::uint64_t>(index) * 1'000'000 });
    // Both tied folders shrink by 40 MB from different starting sizes, 50 to 10 and 45 to 5, so
    // only the difference can make them equal. They must stay in this order.
    changes.push_back({ "tie/first", 50'000'000, 10'000'000 });
    changes.push_back({ "tie/second", 45'000'000, 5'000'000 });
    changes.push_back({ "less", 20'000'000, 0 });
    const SnapshotComparison comparison = comparisonOf(changes);

    const std::vector<FolderChange> grew = HistoryTexts::grewColumn(comparison);
    // Twelve of the thirty grown folders are kept, from 30 MB down to 19 MB, so cutting the list
    // has to come after sorting it.
    ASSERT_EQ(grew.size(), HistoryTexts::columnLimit);
    EXPECT_EQ(grew.front().path, "grew/30");
    EXPECT_EQ(grew.back().path, "grew/19");

    const std::vector<FolderChange> shrank = HistoryTexts::shrankColumn(comparison);
    ASSERT_EQ(shrank.size(), 3u);
    EXPECT_EQ(shrank[0].path, "tie/first");
    EXPECT_EQ(shrank[1].path, "tie/second");
    EXPECT_EQ(shrank[2].path, "less");

    // A folder that only grew does not appear among those that shrank, even when that leaves the
    // column empty.
    EXPECT_TRUE(HistoryTexts::shrankColumn(comparisonOf({ { "a", 0, 20'000'000 } })).empty());
    EXPECT_EQ(
        HistoryTexts::comparisonDates("Dec 1, 2026", "Dec 16, 2026"), "Dec 1, 2026 \u2192 Dec 16, 2026");
    EXPECT_EQ(HistoryTexts::changedBy("Documents", "0 bytes"), "Documents changed by 0 bytes");
}

TEST(HistoryGrowth, SizesInDecimalGigabytesOnAScaleFromZeroToARoundTop)
{
    EXPECT_DOUBLE_EQ(HistoryTexts::gigabytes(2'500'000'000), 2.5);
    EXPECT_EQ(HistoryTexts::growthTitle("Disk"), "Growth of Disk");
    struct Case {
        double value;
        double top;
    };
    // The top is the next round number at or above the value, at any scale: 2.5 stays, 2.6 goes up
    // to 5 and 0.0012 to 0.002. Zero, negative and NaN give 1, so the chart's scale never has a
    // height of zero.
    const Case cases[] = { { 2.5, 2.5 }, { 2.6, 5 }, { 0.0012, 0.002 }, { 1, 1 }, { 7, 10 }, { 11, 20 },
        { 0, 1 }, { -3, 1 }, { std::nan(""), 1 } };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(HistoryTexts::scaleTop(c.value), c.top) << c.value;
}

} // namespace
} // namespace spacehound
