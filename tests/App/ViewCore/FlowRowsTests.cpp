/*
 * Checks how children of given sizes are broken into rows, how large the rows are together and
 * where each child goes. breakIntoRows decides which children share a row, size adds up what it
 * returned, and place gives positions straight from the sizes. Widths include the gaps between
 * neighbours, but none at the ends of a row.
 */
#include <gtest/gtest.h>

#include <limits>

#include "App/ViewCore/FlowRows.hpp"

namespace spacehound {
namespace {

using FlowRows::Size;
// An infinite width stands for no limit at all, so nothing ever wraps.
constexpr double open = std::numeric_limits<double>::infinity();

std::vector<Size> chips(std::initializer_list<double> widths, double height = 20)
{
    std::vector<Size> sizes;
    for (double width : widths)
        sizes.push_back({ width, height });
    return sizes;
}

TEST(FlowRows, ARowTakesChildrenUpToTheWidthInclusive)
{
    const auto three = chips({ 50, 60, 70 });
    // The three need 50 + 60 + 70 and two gaps of 8, which is 196. A width of exactly 196 still
    // holds them, so the comparison must include equality.
    for (double width : { 200.0, 196.0 }) {
        const auto rows = FlowRows::breakIntoRows(three, width, 8);
        ASSERT_EQ(rows.size(), 1u) << width;
        EXPECT_EQ(rows[0].width, 196);
    }
    const auto rows = FlowRows::breakIntoRows(three, 190, 8);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].indices, (std::vector<std::size_t> { 0, 1 }));
    // 50 + 8 + 60 = 118; the third child would bring the row to 196, over the 190 allowed.
    EXPECT_EQ(rows[0].width, 118);
    EXPECT_EQ(rows[1].indices, (std::vector<std::size_t> { 2 }));
}

TEST(FlowRows, AChildWiderThanTheRowStandsAloneAndOverflows)
{
    // The wide child shares its row with neither neighbour, although each 40 would fit on its own.
    // It is not shrunk either.
    const auto sizes = chips({ 40, 300, 40 });
    const auto rows = FlowRows::breakIntoRows(sizes, 200, 8);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].width, 300);
    EXPECT_EQ(FlowRows::size(rows, 200, 6).width, 200); // the width given, whatever the rows need
    const auto alone = FlowRows::breakIntoRows(chips({ 300 }), 200, 8);
    ASSERT_EQ(alone.size(), 1u);
}

TEST(FlowRows, AnOpenWidthMakesOneRowAsWideAsItsChildren)
{
    const auto rows = FlowRows::breakIntoRows(chips({ 50, 60, 70 }), open, 8);
    ASSERT_EQ(rows.size(), 1u);
    // There is no given width to return here, so the result is what the widest row needs.
    EXPECT_EQ(FlowRows::size(rows, open, 6).width, 196);
}

TEST(FlowRows, HeightIsTheRowsAndTheGapsBetweenThem)
{
    const std::vector<Size> sizes { { 100, 20 }, { 100, 30 } };
    const auto rows = FlowRows::breakIntoRows(sizes, 150, 8);
    ASSERT_EQ(rows.size(), 2u);
    // Two rows of 20 and 30 with one gap of 6 make 56, as 100 + 8 + 100 is too wide for one row.
    EXPECT_EQ(FlowRows::size(rows, 150, 6).height, 56);
    // Without rows there is no gap to count, so the height is 0 and not one gap less than nothing.
    const auto none = FlowRows::breakIntoRows({}, open, 8);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(FlowRows::size(none, open, 6).width, 0);
    EXPECT_EQ(FlowRows::size(none, open, 6).height, 0);
}

TEST(FlowRows, ShorterChildrenAreCentredInTheirRow)
{
    const std::vector<Size> sizes { { 50, 30 }, { 60, 20 }, { 70, 10 } };
    const auto placed = FlowRows::place(sizes, 120, 8, 6);
    EXPECT_EQ(placed[0].x, 0);
    EXPECT_EQ(placed[0].y, 0);
    EXPECT_EQ(placed[1].x, 58);
    // The first row is 30 high, so the child of 20 sits (30 - 20) / 2 = 5 below its top. Its x is
    // 50 + 8 = 58.
    EXPECT_EQ(placed[1].y, 5);
    EXPECT_EQ(placed[2].x, 0); // a second row, 30 + 6 below
    EXPECT_EQ(placed[2].y, 36);
}

} // namespace
} // namespace spacehound
