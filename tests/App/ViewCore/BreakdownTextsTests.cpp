/*
 * Checks the sentences, sizes, bar pieces and legend entries made from a StorageReport. The group
 * and report helpers build a disk of fixed capacity, and the tests vary what is purgeable,
 * unaccounted or counted twice. The test of the sums and the one for shades replace the groups,
 * because they need figures chosen for that purpose. Small helpers reduce results to their ids, so
 * one comparison covers both which entries are there and their order. Sentences are compared word
 * for word, so a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include "App/ViewCore/BreakdownTexts.hpp"

namespace spacehound {
namespace {

using namespace BreakdownTexts;

// Item ids are the group's id plus the position, so the first item of "apps" is "apps0". A size of
// nullopt stays in the list as an item whose bytes are unknown, which is how the tests get a row
// that could not be measured.
StorageGroup group(std::string id, std::vector<std::optional<std::uint64_t>> sizes)
{
    StorageGroup made { id, id + " title", {}, {} };
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        StorageItem item;
        item.id = id + std::to_string(index);
        item.bytes = sizes[index];
        made.items.push_back(item);
    }
    return made;
}

// The figures are set independently and need not add up: the groups hold 3 + 5 = 8 GB while 412 GB
// are used. A test that depends on the sums has to fill in its own report, as
// TheSummaryAddsUpToTheUsedFigure does. The second item of "your-files" has no size on purpose.
StorageReport report(std::uint64_t purgeable, std::optional<std::uint64_t> unaccounted, std::uint64_t overlap)
{
    StorageReport made;
    made.capacity = 494'000'000'000;
    made.used = 412'000'000'000;
    made.purgeable = purgeable;
    made.unaccounted = unaccounted;
    made.overlap = overlap;
    made.groups = { group("apps", { 3'000'000'000 }), group("your-files", { 5'000'000'000, std::nullopt }) };
    return made;
}

TEST(BreakdownTexts, TheFootnoteSaysWhatTheFiguresCannot)
{
    struct Case {
        StorageReport report;
        std::string footnote;
    };
    // An unaccounted figure of nullopt differs from 0 here: the first two cases do not know it,
    // the last knows that nothing is missing. The 8 GB in the third case is 3 + 5, with the
    // unmeasured item adding nothing.
    const Case cases[] = {
        { report(0, std::nullopt, 0), "Measured just now." },
        { report(2'000'000'000, std::nullopt, 0),
            "2 GB of it is purgeable: the system frees it on its own when space runs low, so Settings counts "
            "it as "
            "available." },
        // With something unaccounted the overlap sentence stays away.
        { report(0, 7'000'000'000, 1'000'000),
            "Spacehound can account for 8 GB. The other 7 GB is explained at the bottom." },
        { report(0, 0, 1'500'000'000),
            "The folders below add up to 1.5 GB more than the disk holds, because some files share space. "
            "The "
            "bottom of the page explains it." },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.footnote);
        // The time "just now" shows up only in the first case, where there is nothing purgeable,
        // unaccounted or overlapping to explain.
        EXPECT_EQ(footnote(test.report, "just now", "."), test.footnote);
    }
    EXPECT_EQ(headline(report(0, std::nullopt, 0), "."), "412 GB used of 494 GB");
}

std::vector<std::string> ids(const std::vector<Segment>& list)
{
    std::vector<std::string> result;
    for (const Segment& segment : list)
        result.push_back(segment.id);
    return result;
}

// The headline's used figure is what the bar's pieces and the footnote's two figures add up to, also when a
// row lies partly on another disk (a separate /home): only its bytes on this disk count there.
TEST(BreakdownTexts, TheSummaryAddsUpToTheUsedFigure)
{
    constexpr std::uint64_t GB = 1'000'000'000;
    StorageReport made;
    made.capacity = 500 * GB;
    made.used = 300 * GB;
    made.groups = { group("macos", { 100 * GB }), group("your-files", { 150 * GB, std::nullopt }) };
    // Of this row's 150 GB, 40 lie on another volume, so it counts 110 here. The pieces are then
    // 100 + 110 + 90 = 300 GB, the used figure; with the full 150 they would come to 340.
    made.groups[1].items[0].bytesOnOtherVolumes = 40 * GB;
    made.unaccounted = 90 * GB;
    // The reserve is already inside the unaccounted 90 GB. A piece of its own would count it twice
    // and bring the sum to 325 GB.
    made.reserved = 25 * GB;

    std::uint64_t pieces = 0;
    for (const Segment& segment : segments(made))
        pieces += segment.bytes;
    EXPECT_EQ(pieces, made.used);
    // The legend holds the same pieces in the same order and ends with the free space, here 500 -
    // 300 = 200 GB, so its last entry completes the capacity.
    const std::vector<Segment> entries = legend(made);
    EXPECT_EQ(entries[1].bytes, 110 * GB);
    EXPECT_EQ(pieces + entries.back().bytes, made.capacity) << "with the free space, the whole disk";
    EXPECT_EQ(headline(made, "."), "300 GB used of 500 GB");
    // The 210 GB are the two groups' bytes on this disk, 100 + 110, so the two figures in the
    // sentence add up to the 300 of the headline.
    EXPECT_EQ(footnote(made, "just now", "."),
        "Spacehound can account for 210 GB. The other 90 GB is explained at the bottom.");
    EXPECT_EQ(unaccountedText(made, "."), "90 GB");
}

TEST(BreakdownTexts, SegmentsKeepTheirPositionsShadeAndLeaveOutEmptyPieces)
{
    // Seven groups are one more than there are distinct shades from 0 to 5, so the list reaches
    // the point where the shade stops rising.
    StorageReport seven = report(0, 0, 0);
    seven.groups = { group("a", { 0 }), group("b", { 5 }), group("c", { 5 }), group("d", { 5 }),
        group("e", { 5 }), group("f", { 5 }), group("g", { 5 }) };
    const auto pieces = segments(seven);
    // The empty first group is left out but used up the first shade; an unaccounted 0 adds no piece.
    EXPECT_EQ(ids(pieces), (std::vector<std::string> { "b", "c", "d", "e", "f", "g" }));
    // The shade comes from a group's place in the report, not from its place in the bar, so a
    // group keeps its colour when an earlier one becomes empty. "b" is at index 1 and has shade 1,
    // although it is the first piece drawn.
    EXPECT_EQ(pieces[0].shade, 1u);
    EXPECT_EQ(pieces[4].shade, 5u);
    // "g" is at index 6, but the shade is capped at 5, so it shares that of "f".
    EXPECT_EQ(pieces[5].shade, 5u);

    const auto withUnseen = legend(report(0, 7'000, 0));
    EXPECT_EQ(ids(withUnseen), (std::vector<std::string> { "apps", "your-files", "unseen", "free" }));
    EXPECT_EQ(withUnseen[1].bytes, 5'000'000'000u) << "an unmeasured item counts as 0";
    EXPECT_EQ(withUnseen[2], (Segment { "unseen", "Can't see", 7'000, Fill::kept, 0 }));
    // Free is capacity less used, 494 - 412 = 82 GB. The purgeable and unaccounted figures do not
    // change it.
    EXPECT_EQ(withUnseen[3], (Segment { "free", "Free", 82'000'000'000, Fill::free, 0 }));

    StorageReport empty;
    EXPECT_EQ(ids(legend(empty)), (std::vector<std::string> { "free" })) << "free is always in the legend";
}

TEST(BreakdownTexts, AnItemThatCouldNotBeMeasuredSaysSo)
{
    // An unknown size and a size of zero must stay apart: nullopt gives a dash and a tooltip with
    // the reason, while 0 gives "0 bytes" and no tooltip.
    EXPECT_EQ(sizeText(std::nullopt, "."), "\u2014");
    EXPECT_EQ(sizeTooltip(std::nullopt), "Spacehound couldn't read this to measure it.");
    EXPECT_EQ(sizeText(0, "."), "0 bytes");
    EXPECT_EQ(sizeTooltip(0), "");
    EXPECT_EQ(cloneNote(0, "."), "");
    // The second argument is the decimal separator, so the same bytes read "1,5 MB" with a comma.
    // With 0 shared bytes the note is empty.
    EXPECT_EQ(
        cloneNote(1'500'000, ","), "Not counting 1,5 MB that cloned files here share with copies elsewhere");
    EXPECT_EQ(badge(StorageItem::Note::hasSuggestions).action, BadgeAction::showSuggestions);
    EXPECT_EQ(badge(StorageItem::Note::hasSuggestions).help, "");
    EXPECT_EQ(badge(StorageItem::Note::freesOnItsOwn).tone, Tone::good);
    EXPECT_EQ(badge(StorageItem::Note::needsFullDiskAccess).action, BadgeAction::openAccessSettings);
}

std::vector<std::string> rowIds(const std::vector<UnseenRow>& rows)
{
    std::vector<std::string> result;
    for (const UnseenRow& row : rows)
        result.push_back(row.id);
    return result;
}

TEST(BreakdownTexts, TheUnseenCardListsOnlyTheReasonsThatApply)
{
    // Ignores the date it is given and returns a fixed text, so the expected sentences do not
    // depend on locale or time zone.
    const auto date = [](Date) { return std::string("12/17/26, 9:00 AM"); };
    StorageReport granted = report(0, std::nullopt, 0);
    granted.hasFullDiskAccess = true;
    // "system" and "changes" are listed in each report of this test. The other rows need a cause:
    // a reserve, snapshots, missing access or an overlap. With access granted, the "access" row
    // goes away.
    EXPECT_EQ(rowIds(unseenRows(granted, date, ".")), (std::vector<std::string> { "system", "changes" }));
    EXPECT_EQ(unaccountedText(granted, "."), "\u2014");

    // The file system's reserve, counted as used, is part of the rest and named with its size.
    StorageReport reserving = report(0, 20'000'000'000, 0);
    reserving.hasFullDiskAccess = true;
    reserving.reserved = 13'500'000'000;
    const auto withReserve = unseenRows(reserving, date, ".");
    EXPECT_EQ(rowIds(withReserve), (std::vector<std::string> { "system", "reserve", "changes" }));
    EXPECT_EQ(withReserve[1].text,
        "13.5 GB the file system keeps in reserve: free space only the administrator can use, so that the "
        "system keeps working when the disk is full.");

    StorageReport everything = report(0, 0, 1'500'000'000);
    // A snapshot without a date still earns its row. This report also leaves access ungranted and
    // has an overlap, so "access" and "clones" join in, and the order of the five rows is part of
    // what is checked.
    everything.snapshots = { { "one", std::nullopt } };
    const auto rows = unseenRows(everything, date, ".");
    EXPECT_EQ(
        rowIds(rows), (std::vector<std::string> { "snapshots", "system", "access", "clones", "changes" }));
    EXPECT_TRUE(rows[0].freesOnItsOwn);
    EXPECT_TRUE(rows[2].warns);
    EXPECT_EQ(rows[3].text,
        "Some files share space with copies of themselves, so the folders add up to 1.5 GB more than the "
        "disk "
        "holds.");
    EXPECT_EQ(unaccountedText(everything, "."), "0 bytes");

    const std::string ending
        = ". Time Machine and system updates keep them so recent changes can be undone. The "
          "system frees them after about a day, or sooner when space runs low.";
    // The later date is listed first, so the 100 in the text shows that the oldest is found by
    // comparing dates, not by taking the first entry.
    EXPECT_EQ(snapshotSentence({ { "a", Date { 200 } }, { "b", Date { 100 } } },
                  [](Date when) { return std::to_string(static_cast<int>(when.secondsSince1970)); }),
        "2 local snapshots, the oldest from 100" + ending);
    EXPECT_EQ(snapshotSentence({ { "a", Date { 5 } } }, date),
        "1 local snapshot, the oldest from 12/17/26, 9:00 AM" + ending);
    // With no date known for any of the three, the part about the oldest is dropped and the
    // sentence goes straight from the count to the ending.
    EXPECT_EQ(
        snapshotSentence({ { "a", {} }, { "b", {} }, { "c", {} } }, date), "3 local snapshots" + ending);
}

} // namespace
} // namespace spacehound
