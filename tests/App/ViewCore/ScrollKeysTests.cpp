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

// The same page brings a focused control into view: one in sight stays put; one below or above the
// viewport moves by as little as shows it 12 points clear of the edge; one taller than the viewport
// shows its top; the content's ends still bound the move.
TEST(ScrollKeys, ShowAControlWhereItLies)
{
    struct Span {
        const char* what;
        ScrollView view;
        double start;
        double end;
        double expected;
    };
    const ScrollView middle { 400, 0, 300, 1000 };
    const Span cases[] = {
        { "in sight", middle, 100, 130, 400 },
        { "below the fold", middle, 320, 350, 462 },
        { "partly below", middle, 280, 310, 422 },
        { "above", middle, -60, -30, 328 },
        { "taller than the viewport shows its top", middle, 100, 500, 488 },
        { "near the end stops at the last page", middle, 560, 590, 700 },
        { "near the start stops at the top", { 30, 0, 300, 1000 }, -25, 5, 0 },
        { "short content stays", { 0, 0, 300, 120 }, 90, 118, 0 },
        { "a list's origin above 0 bounds it", { -80, -120, 300, 1000 }, -30, 0, -120 },
    };
    for (const Span& span : cases)
        EXPECT_DOUBLE_EQ(contentYShowing(span.view, span.start, span.end, 12), span.expected) << span.what;
}
