/*
 * Checks the sentences and figures of the overview page, which are built from plain numbers, a
 * volume's capacities and a disk breakdown. Tables pair an input with its expected text, and the
 * decimal mark is passed in as "." so that results don't hang on the machine's locale. Much of the
 * table work is about absent or contradictory input: no volume, no scan, a zero total, or more
 * bytes coming back than were freed. In those cases the texts fall back to a dash, a zero or an
 * empty string.
 */
#include <gtest/gtest.h>

#include "App/ViewCore/OverviewTexts.hpp"

namespace spacehound {
namespace {

using namespace OverviewTexts;

// Both available figures get the same value, so a volume built here has no purgeable space. A test
// that wants some must raise availableForImportantUsage afterwards.
VolumeInfo volume(std::uint64_t total, std::uint64_t available, std::string name = "Disk")
{
    VolumeInfo info;
    info.name = std::move(name);
    info.totalCapacity = total;
    info.availableCapacity = available;
    info.availableForImportantUsage = available;
    return info;
}

TEST(OverviewTexts, TheSubtitleNamesTheVolumeAndItsUse)
{
    EXPECT_EQ(
        subtitle(volume(494'000'000'000, 82'000'000'000, "Data"), "."), "Data \u00B7 412 GB used of 494 GB");
    // More available than in all (a volume that misreports) is 0 used, never a wrapped figure.
    EXPECT_EQ(subtitle(volume(1'000, 5'000), "."), "Disk \u00B7 0 bytes used of 1 KB");
    // Without a volume the subtitle is empty, with no placeholder name or dangling separator.
    EXPECT_EQ(subtitle(std::nullopt, "."), "");
}

TEST(OverviewTexts, TheHeadlineFollowsTheReclaimableAmountAndTheAnalysis)
{
    struct Case {
        std::uint64_t reclaimable;
        bool analysing;
        std::string headline;
        std::string caption;
    };
    // An amount above zero decides the headline, even while the analysis still runs. Only at zero
    // does the running analysis change it. The caption follows the analysis alone, so the first
    // two rows share a headline but not a caption.
    const Case cases[] = {
        { 71'000'000'000, false, "You could free 71 GB.", "reclaimable" },
        { 71'000'000'000, true, "You could free 71 GB.", "looking\u2026" },
        { 0, true, "Looking for things you don't need\u2026", "looking\u2026" },
        { 0, false, "Nothing to clean up right now.", "reclaimable" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.headline);
        EXPECT_EQ(headline(test.reclaimable, test.analysing, "."), test.headline);
        EXPECT_EQ(centerCaption(test.analysing), test.caption);
    }
    // Either argument above zero is enough; the two aren't weighed against each other.
    EXPECT_TRUE(canSeeSuggestions(1, 0));
    EXPECT_TRUE(canSeeSuggestions(0, 1));
    EXPECT_FALSE(canSeeSuggestions(0, 0));
}

// Reduces the rows to their ids so that presence and order are compared in one step.
std::vector<std::string> ids(const std::vector<LegendRow>& rows)
{
    std::vector<std::string> result;
    for (const LegendRow& row : rows)
        result.push_back(row.id);
    return result;
}

TEST(OverviewTexts, TheLegendHasTheCutCategoriesThenKeptAndFreeAndPurgeableOnlyAboveZero)
{
    // 1000 used: caches take 900 of it and logs the 100 left, so developer is cut to 0 and keeps its row.
    const DiskBreakdown cut = DiskBreakdown::build(volume(2'000, 1'000),
        { { ReclaimCategory::logs, 500 }, { ReclaimCategory::caches, 900 },
            { ReclaimCategory::developer, 0 } });
    // caches comes before logs although logs was passed first. logs asked for 500 but is shown
    // with the 100 left after caches, 1000 - 900. developer came in with 0 bytes and has no id in
    // the list.
    const auto rows = legend(cut);
    EXPECT_EQ(ids(rows), (std::vector<std::string> { "caches", "logs", "kept", "free" }));
    EXPECT_EQ(rows[0].label, "Caches");
    EXPECT_EQ(rows[1].amount, 100u);
    EXPECT_TRUE(rows[1].isCategory);
    // kept is what the categories leave of the used space, 1000 - 900 - 100 = 0, and its row stays
    // even then.
    EXPECT_EQ(rows[2].amount, 0u);
    EXPECT_FALSE(rows[2].isCategory);
    EXPECT_EQ(rows[3].amount, 1'000u);

    VolumeInfo purging = volume(2'000, 1'000);
    // Purgeable space is the gap between the two available figures: 1300 - 1000 = 300.
    purging.availableForImportantUsage = 1'300;
    const auto withPurgeable = legend(DiskBreakdown::build(purging, {}));
    EXPECT_EQ(ids(withPurgeable), (std::vector<std::string> { "kept", "purgeable", "free" }));
    EXPECT_EQ(withPurgeable[1].amount, 300u);
    EXPECT_FALSE(withPurgeable[1].tooltip.empty());

    // No volume at all: kept and free at 0, no purgeable row.
    EXPECT_EQ(ids(legend(DiskBreakdown::build(std::nullopt, { { ReclaimCategory::trash, 5 } }))),
        (std::vector<std::string> { "trash", "kept", "free" }));
}

TEST(OverviewTexts, TheFreeFigureRoundsHalvesAwayFromZeroAndNeverDividesByZero)
{
    // 125 of 1000 is 12.5 and rounds to 13, while 12.4 goes down to 12.
    EXPECT_EQ(freePercent(125, 1'000), 13);
    EXPECT_EQ(freePercent(124, 1'000), 12);
    EXPECT_EQ(freePercent(0, 0), 0);
    // A total of zero is treated as one, so 5 of 0 gives 5 / 1 * 100 = 500 and no division by
    // zero.
    EXPECT_EQ(freePercent(5, 0), 500);
    EXPECT_EQ(free(volume(1'000'000, 125'000, "Data"), "."), (Figure { "125 KB", "13% of Data" }));
    EXPECT_EQ(free(std::nullopt, "."), (Figure { "0 bytes", "" }));
}

TEST(OverviewTexts, TheScannedFigureNamesTheTargetAndCountsTheTreesFiles)
{
    struct Case {
        ScannedInput input;
        Figure figure;
    };
    // A missing size gives the dash, but a size of 0 is a finished scan and reads "0 bytes". The
    // file count is text already grouped by the caller. The byte \xe9 isn't valid UTF-8 by itself
    // and must pass through unchanged, as folder names may hold any bytes. The folder "/" has no
    // last component, so the volume's name stands in.
    const Case cases[] = {
        { { std::nullopt, "Disk", std::nullopt, "" }, { "\u2014", "Not scanned yet" } },
        { { ScanTarget::home(), "Disk", std::nullopt, "" }, { "\u2014", "Home folder" } },
        { { ScanTarget::home(), "Disk", 2'000'000, "1,284,113" },
            { "2 MB", "Home folder \u00B7 1,284,113 files" } },
        { { ScanTarget::wholeMac(), "Disk", 0, "0" }, { "0 bytes", "Whole Computer \u00B7 0 files" } },
        { { ScanTarget::folder("/srv/media/caf\xe9"), "Disk", std::nullopt, "" }, { "\u2014", "caf\xe9" } },
        { { ScanTarget::folder("/"), "Root", std::nullopt, "" }, { "\u2014", "Root" } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.figure.detail);
        EXPECT_EQ(scanned(test.input, "."), test.figure);
    }
    // With no target the fallback depends on where the name is used: a phrase that fits into a
    // sentence, or nothing.
    EXPECT_EQ(targetName(std::nullopt, "Disk", NameUse::biggest), "your scan");
    EXPECT_EQ(targetName(std::nullopt, "Disk", NameUse::progress), "");
}

TEST(OverviewTexts, TheTrayAndStayedFreeFigures)
{
    EXPECT_EQ(tray(0, 0, "."), (Figure { "0 bytes", "Nothing staged" }));
    EXPECT_EQ(tray(3'000, 1, "."), (Figure { "3 KB", "1 item, waiting for your review" }));

    struct Case {
        LastingSpace::Totals totals;
        Figure figure;
    };
    // With nothing measured yet, the third value decides which text goes with the dash: 5,000
    // promises a new measurement in a day, 0 gives the general one. Once measured, the figure is
    // freed minus returned, 10 KB - 4 KB = 6 KB.
    const Case cases[] = {
        { { 0, 0, 5'000, 0 }, { "\u2014", "Measured again in a day" } },
        { { 0, 0, 0, 0 }, { "\u2014", "Measured again after each cleanup" } },
        { { 10'000, 4'000, 0, 3 }, { "6 KB", "of 10 KB freed \u00B7 4 KB came back" } },
        // More came back than was freed: nothing stayed, never a wrapped figure.
        { { 2'000, 5'000, 0, 1 }, { "0 bytes", "of 2 KB freed \u00B7 5 KB came back" } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.figure.detail);
        EXPECT_EQ(stayedFree(test.totals, "."), test.figure);
    }
}

TEST(OverviewTexts, TheScanSpeedAveragesEntriesOverTheWholeScan)
{
    // No elapsed time gives 0 and not a division by zero. Otherwise both counts are added first,
    // (100 + 20) / 0.5 = 240, and the result is whole: 10 / 3 gives 3.
    EXPECT_EQ(scanSpeed(100, 20, 0), 0);
    EXPECT_EQ(scanSpeed(100, 20, 0.5), 240);
    EXPECT_EQ(scanSpeed(10, 0, 3), 3);
}

} // namespace
} // namespace spacehound
