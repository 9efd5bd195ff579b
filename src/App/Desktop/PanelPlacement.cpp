/*
 * Works out a wished position from the icon, then moves it on each axis to stay inside the free
 * area.
 */
#include "PanelPlacement.hpp"

#include <algorithm>

namespace spacehound::PanelPlacement {

namespace {

// `start` moved as little as needed to keep [start, start + length) inside [low, high).
int within(int start, int length, int low, int high)
{
    // With start 1900, length 300 and range 0 to 1920 this gives 1620. When the length exceeds the
    // range, low wins and the far end sticks out.
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint position(const QRect& icon, const QSize& panel, const QRect& available)
{
    // One past the last pixel, unlike QRect::right(), which is one less.
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    if (icon.isEmpty())
        return { within(right - gap - panel.width(), panel.width(), available.x(), right),
            available.y() + gap };
    const int x = icon.x() + (icon.width() - panel.width()) / 2;
    const bool belowIcon = icon.y() + icon.height() / 2 < available.y() + available.height() / 2;
    const int y = belowIcon ? icon.y() + icon.height() + gap : icon.y() - gap - panel.height();
    return { within(x, panel.width(), available.x(), right),
        within(y, panel.height(), available.y(), bottom) };
}

} // namespace spacehound::PanelPlacement
