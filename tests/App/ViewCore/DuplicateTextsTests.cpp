/*
 * Checks the wording of the duplicates view, along with the names of scanned places and the
 * formatting of dates. Copy counts take the thousands separator as an argument, so no test depends
 * on the machine's settings. The bar's status, sentence and button title are all worked out from
 * the same two counts, those selected and those not yet staged, and are tested side by side so
 * that they cannot drift apart.
 */
#include <gtest/gtest.h>

#include <limits>

#include "App/ViewCore/DateTexts.hpp"
#include "App/ViewCore/DuplicateTexts.hpp"
#include "App/ViewCore/ScanTargetText.hpp"

namespace spacehound {
namespace {

using namespace DuplicateTexts;

TEST(DuplicateTexts, CopyCountsAreGroupedAndOnlyOneIsSingular)
{
    EXPECT_EQ(copyCount(0, ","), "0 copies");
    EXPECT_EQ(copyCount(1, ","), "1 copy");
    EXPECT_EQ(copyCount(2, ","), "2 copies");
    EXPECT_EQ(copyCount(1234, ","), "1,234 copies");
    EXPECT_EQ(copyCount(1234, "."), "1.234 copies");
    EXPECT_EQ(selectionLine(1234, "48 MB", ","), "1,234 copies selected \u00B7 48 MB");
    EXPECT_EQ(selectedDetail(3, "Keep newest", ","), "3 copies \u00B7 Keep newest");
    EXPECT_EQ(progressCount(1234, 56789, ","), "1,234 of 56,789");
}

TEST(DuplicateTexts, IdleMessageAndCopiesLine)
{
    EXPECT_EQ(idleMessage("1 MB", "Home folder"),
        "Spacehound compares files at least 1 MB in Home folder. Apps, libraries and system files are never "
        "included.");
    // The word stays plural: a group has at least two copies.
    EXPECT_EQ(copiesLine(3, "2.5 MB"), "3 copies \u00B7 2.5 MB each");
}

TEST(DuplicateTexts, TheBarSaysHowTheSelectionStandsWithTheTray)
{
    struct Case {
        std::int64_t selected;
        std::int64_t unstaged;
        BarStatus status;
        const char* text;
        const char* button;
    };
    // The number in Cleanup is not passed in but follows from the other two: 3 selected with 2
    // unstaged leaves 1, and 1235 with 1 leaves 1,234. Each half of that sentence takes its own
    // singular or plural.
    const Case cases[] = {
        { 0, 0, BarStatus::nothingSelected,
            "Tick the copies you don't need. One copy of each file always stays.", "Add to Cleanup" },
        { 3, 3, BarStatus::noneInCleanup,
            "Not in Cleanup yet. Add them, or review to add and check them in one step.", "Add to Cleanup" },
        { 3, 0, BarStatus::allInCleanup, "All in Cleanup, waiting for your review", "Added to Cleanup" },
        { 3, 2, BarStatus::someInCleanup, "1 copy in Cleanup, 2 copies not added yet", "Add to Cleanup" },
        { 1235, 1, BarStatus::someInCleanup, "1,234 copies in Cleanup, 1 copy not added yet",
            "Add to Cleanup" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(barStatus(c.selected, c.unstaged), c.status) << c.selected << " " << c.unstaged;
        EXPECT_EQ(barStatusText(c.selected, c.unstaged, ","), c.text);
        EXPECT_EQ(addButtonTitle(c.selected, c.unstaged), c.button);
    }
}

TEST(DuplicateTexts, AKeptCopyShowsKeepEvenWhenStaged)
{
    // The first argument says whether the copy is selected, the second whether it is staged. Being
    // unselected wins over being staged, so a copy that is to stay never looks as if it were on
    // its way out.
    EXPECT_EQ(copyStatus(false, false), CopyStatus::keep);
    EXPECT_EQ(copyStatus(false, true), CopyStatus::keep);
    EXPECT_EQ(copyStatus(true, true), CopyStatus::staged);
    EXPECT_EQ(copyStatus(true, false), CopyStatus::none);
    EXPECT_EQ(checkLabel(true, "~/Pictures"), "Keep ~/Pictures copy");
    EXPECT_EQ(checkLabel(false, "~"), "Select ~ copy for cleanup");
}

TEST(ScanTargetText, NamesTheScannedPlace)
{
    EXPECT_EQ(scanPlaceName(ScanTarget::home()), "Home folder");
    EXPECT_EQ(scanPlaceName(ScanTarget::wholeMac()), "Whole Computer");
    EXPECT_EQ(scanPlaceName(ScanTarget::folder("/media/disk/Photos")), "Photos");
    // The root has no last path component to use as a name, so the path itself is shown.
    EXPECT_EQ(scanPlaceName(ScanTarget::folder("/")), "/");
    EXPECT_EQ(scanPlaceName(std::nullopt), "your scan");
}

TEST(DateTexts, AbbreviatedDateWithAndWithoutTheTime)
{
    const Date date { 1'797'439'260 }; // 2026-12-16 16:41 UTC
    // Locale and time zone are fixed, because the same moment can fall on another day elsewhere
    // and would be written differently.
    const DateFormatter dates(DateFormatter::Style::date, "en_US", "UTC");
    EXPECT_EQ(dates.format(date), "Dec 16, 2026");
    const std::string withTime
        = DateFormatter(DateFormatter::Style::dateAndTime, "en_US", "UTC").format(date);
    // The start and the time are checked apart, since the character before AM or PM can differ
    // between versions of the locale data.
    EXPECT_EQ(withTime.substr(0, 14), "Dec 16, 2026, ");
    EXPECT_NE(withTime.find("4:41"), std::string::npos) << withTime;
    EXPECT_EQ(DateFormatter(DateFormatter::Style::date, "de_DE", "UTC").format(date), "16.12.2026");
    // A date that is not a number gives an empty text instead of a made-up day.
    EXPECT_EQ(dates.format(Date { std::numeric_limits<double>::quiet_NaN() }), "");
}

} // namespace
} // namespace spacehound
