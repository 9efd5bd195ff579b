#include <gtest/gtest.h>

#include "App/ViewCore/ScrollKeys.hpp"

using namespace spacehound;

namespace {

struct Case {
    const char* what;
    ScrollView view;
    ScrollKey key;
    double expected;
};

constexpr double line = 40;

} // namespace

// A page 1000 points long seen through 300: lines and pages move within the content, never past its ends;
// a list whose origin lies above 0 stops there; content shorter than the view stays put.
TEST(ScrollKeys, MoveByLinesAndPagesWithinTheContent)
{
    const ScrollView middle { 400, 0, 300, 1000 };
    const Case cases[] = {
        { "line down", middle, ScrollKey::lineDown, 440 },
        { "line up", middle, ScrollKey::lineUp, 360 },
        { "page down keeps a line in sight", middle, ScrollKey::pageDown, 660 },
        { "page up", middle, ScrollKey::pageUp, 140 },
        { "top", middle, ScrollKey::top, 0 },
        { "bottom shows the last page", middle, ScrollKey::bottom, 700 },
        { "page down stops at the end", { 650, 0, 300, 1000 }, ScrollKey::pageDown, 700 },
        { "line up stops at the start", { 10, 0, 300, 1000 }, ScrollKey::lineUp, 0 },
        { "a list's origin above 0", { -80, -120, 300, 1000 }, ScrollKey::pageUp, -120 },
        { "the bottom of such a list", { -80, -120, 300, 1000 }, ScrollKey::bottom, 580 },
        { "short content stays", { 0, 0, 300, 120 }, ScrollKey::pageDown, 0 },
        { "a viewport smaller than a line still moves a line", { 0, 0, 30, 1000 }, ScrollKey::pageDown, 40 },
    };
    for (const Case& item : cases)
        EXPECT_DOUBLE_EQ(scrolledContentY(item.view, item.key, line), item.expected) << item.what;
}
