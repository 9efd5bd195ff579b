/*
 * Checks PanelPlacement::position with a table of icon, panel and free-area rectangles, from the
 * ordinary case to a missing icon and a screen smaller than the panel.
 */
#include <gtest/gtest.h>

#include "App/Desktop/PanelPlacement.hpp"

namespace spacehound {
namespace {

TEST(PanelPlacement, ByTheIconInsideTheFreeAreaElseAtItsTopRight)
{
    struct Case {
        const char* name;
        QRect icon;
        QSize panel;
        QRect available;
        QPoint expected;
    };
    const QRect screen(0, 28, 1600, 972); // a panel bar of 28 at the top
    const QSize panel(260, 300);
    // In the first case the icon's middle is 700 + 12 = 712, less half the panel's 260 gives x =
    // 582, and y is 2 + 24 + a gap of 6 = 32. At the right edge the same sum gives 1452, which is
    // held to 1600 - 260 = 1340. Where the panel cannot fit, the top left corner wins, so x is 0
    // and y is 28.
    const Case cases[] = {
        { "under an icon in the middle of a top bar", { 700, 2, 24, 24 }, panel, screen, { 582, 32 } },
        { "pushed left at the right edge", { 1570, 2, 24, 24 }, panel, screen, { 1340, 32 } },
        { "pushed right at the left edge", { 4, 2, 24, 24 }, panel, screen, { 0, 32 } },
        { "above an icon in a bottom bar", { 700, 1000 - 26, 24, 24 }, panel, QRect(0, 0, 1600, 972),
            { 582, 1000 - 26 - 6 - 300 } },
        { "no geometry: the free area's top right", {}, panel, screen, { 1600 - 6 - 260, 28 + 6 } },
        { "a second screen to the right", {}, panel, QRect(1600, 0, 1280, 1024), { 2880 - 6 - 260, 6 } },
        { "a screen too small keeps the top left in it", { 100, 2, 24, 24 }, QSize(400, 900),
            QRect(0, 28, 300, 600), { 0, 28 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelPlacement::position(c.icon, c.panel, c.available), c.expected) << c.name;
}

} // namespace
} // namespace spacehound
