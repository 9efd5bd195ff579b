/*
 * Checks the texts of the search view and the sorting and column widths of its result table.
 * FindSort keeps an order as a list of columns with directions: clicked turns one list into the
 * next, and sorted applies it to rows, returning positions in the input instead of moving the
 * rows. Text comparison is passed in by the caller, so these tests can use plain bytes while
 * others ignore case.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "App/ViewCore/FindSort.hpp"
#include "App/ViewCore/FindTexts.hpp"

namespace spacehound {
namespace {

TEST(FindTexts, SubtitleNamesTheCountsAndThePlace)
{
    EXPECT_EQ(FindTexts::subtitle(std::nullopt, "", ","), "Search everything Spacehound scanned, instantly.");
    // The nouns stay plural here whatever the number, so a single folder reads "1 folders".
    EXPECT_EQ(FindTexts::subtitle(std::pair<std::uint64_t, std::uint64_t>(1234567, 1), "Whole Computer", ","),
        "Searching 1,234,567 files and 1 folders in Whole Computer");
    EXPECT_EQ(FindTexts::subtitle(std::pair<std::uint64_t, std::uint64_t>(1234, 56), "Home folder", "."),
        "Searching 1.234 files and 56 folders in Home folder");
}

TEST(FindTexts, StatusLineCountsMatchesTimeAndCloseMatches)
{
    struct Case {
        std::int64_t shown;
        std::int64_t total;
        double elapsed;
        bool fuzzy;
        const char* text;
    };
    // The time comes in seconds and shows in whole milliseconds: 0.0016 gives 2 ms, and 0.0004
    // rounds to nothing and reads "<1 ms". "Top" appears only when fewer matches are shown than
    // were found.
    const Case cases[] = {
        { 500, 1234, 0.012, false, "Top 500 of 1,234 matches \u00B7 12 ms" },
        { 1, 1, 0.0004, false, "1 match \u00B7 <1 ms" },
        { 2, 2, 0.0016, false, "2 matches \u00B7 2 ms" },
        { 2, 2, 0.0025, true, "2 matches \u00B7 3 ms \u00B7 including close matches" }, // halves away from 0
        { 0, 0, 0.001, false, "0 matches \u00B7 1 ms" },
        { 3, 3, 1.5, false, "3 matches \u00B7 1500 ms" }, // no grouping in the time
        { 500, 1000000, 0, false, "Top 500 of 1,000,000 matches \u00B7 <1 ms" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTexts::status(c.shown, c.total, c.elapsed, c.fuzzy, ","), c.text) << c.text;
    EXPECT_EQ(FindTexts::addToCleanup(3), "Add 3 to Cleanup");
}

TEST(FindTexts, SizeChoicesAreFoundOnlyByTheirExactBytes)
{
    EXPECT_EQ(FindTexts::sizeOptionIndex(0), 0u);
    EXPECT_EQ(FindTexts::sizeOptionIndex(1'000'000'000), 3u);
    EXPECT_EQ(FindTexts::sizeOptionIndex(10'000'000'000), 4u);
    // A size between the choices has no index; it is not moved to the nearest one.
    EXPECT_EQ(FindTexts::sizeOptionIndex(5), std::nullopt);
}

using FindSort::Column;
using FindSort::Key;

// Returns a negative, zero or positive number, as sorted expects. Zero marks a tie, which the next
// column or the input order then settles.
int byBytes(std::string_view a, std::string_view b)
{
    return a.compare(b);
}

TEST(FindSort, AClickPutsItsColumnFirstAndASecondClickTurnsIt)
{
    // Clicking starts from an empty order. The flag is true for ascending, so a first click sorts
    // the smallest sizes to the top and the second click turns that round.
    FindSort::Order order = FindSort::clicked({}, Column::size);
    EXPECT_EQ(order, (FindSort::Order { { Column::size, true } }));
    order = FindSort::clicked(order, Column::size);
    EXPECT_EQ(order, (FindSort::Order { { Column::size, false } }));
    order = FindSort::clicked(order, Column::name);
    // The former first column stays behind the new one, with its direction, and breaks ties.
    EXPECT_EQ(order, (FindSort::Order { { Column::name, true }, { Column::size, false } }));
    // A column clicked again after another moves to the front, ascending, and is not listed twice.
    order = FindSort::clicked(order, Column::size);
    EXPECT_EQ(order, (FindSort::Order { { Column::size, true }, { Column::name, true } }));
}

TEST(FindSort, RowsSortByTheirKeysInOrderAndTiesKeepTheSearchOrder)
{
    // In the search's order: largest first.
    const std::vector<FindSort::Row> rows {
        { "b.txt", 900, "Document", 30, "/h/x" },
        { "a.txt", 500, "Image", 10, "/h/y" },
        { "c.txt", 500, "Document", 20, "/h/x" },
        { "a.txt", 100, "Archive", 40, "/h/z" },
    };
    struct Case {
        FindSort::Order order;
        std::vector<std::size_t> positions;
    };
    // Ties keep the input order in both directions. Name descending gives 2, 0, 1, 3; reversing
    // the ascending result instead would swap the two "a.txt" and end in 3, 1.
    const Case cases[] = {
        { {}, { 0, 1, 2, 3 } },
        { { { Column::name, true } }, { 1, 3, 0, 2 } }, // the two "a.txt" keep their order
        { { { Column::name, false } }, { 2, 0, 1, 3 } },
        { { { Column::size, true } }, { 3, 1, 2, 0 } },
        { { { Column::kind, true } }, { 3, 0, 2, 1 } },
        { { { Column::modified, false } }, { 3, 0, 2, 1 } },
        { { { Column::where, true } }, { 0, 2, 1, 3 } },
        // The size decides first; between the two of 500 the name decides.
        { { { Column::size, false }, { Column::name, false } }, { 0, 2, 1, 3 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSort::sorted(rows, c.order, byBytes), c.positions);
}

TEST(FindSort, KindsSortWithTheGivenComparison)
{
    const std::vector<FindSort::Row> rows { { "1", 1, "b", 0, "" }, { "2", 1, "A", 0, "" },
        { "3", 1, "a", 0, "" } };
    // "A" and "a" come out equal here, so rows 1 and 2 stay in their input order, ahead of "b".
    const auto ignoringCase = [](std::string_view a, std::string_view b) {
        const auto lower = [](std::string_view text) {
            std::string out(text);
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values, which a plain char can hold for bytes outside ASCII.
            for (char& c : out)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return out;
        };
        return lower(a).compare(lower(b));
    };
    EXPECT_EQ(FindSort::sorted(rows, { { Column::kind, true } }, ignoringCase),
        (std::vector<std::size_t> { 1, 2, 0 }));
}

TEST(FindSort, NarrowTablesGiveUpWidthDownToEachColumnsMinimum)
{
    struct Case {
        double width;
        FindSort::ColumnWidths widths;
    };
    // At 710 the widths add up exactly: 300 + 90 + 90 + 110 + 120. Extra room goes to the last
    // column, so 1000 gives it 410. Below that the columns shrink in turn: 650 takes 60 from the
    // name alone, and at 540 the third is already down to 70 while the second still has 80. The
    // minimums sum to 530, so narrower tables, even a negative width, get those and overflow.
    const Case cases[] = {
        { 1000, { 300, 90, 90, 110, 410 } },
        { 710, { 300, 90, 90, 110, 120 } },
        { 650, { 240, 90, 90, 110, 120 } }, // the name gives first
        { 580, { 180, 90, 90, 100, 120 } }, // then the date
        { 540, { 180, 80, 70, 90, 120 } }, // then the kind and the size
        { 400, { 180, 70, 70, 90, 120 } }, // every column at its minimum, "Where" too
        { -5, { 180, 70, 70, 90, 120 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSort::columnWidths(c.width), c.widths) << c.width;
}

} // namespace
} // namespace spacehound
