#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace spacehound::PanelPlacement {

// Space between the tray icon (or the screen's edge) and the panel.
constexpr int gap = 6;

// Where the tray panel of `panel` size goes on a screen whose free area is `available`: under the icon
// when the icon lies in the upper half of the screen, above it otherwise, centred on it; at the free
// area's top right when the tray gives no icon geometry (`icon` empty). Always inside `available` when it
// fits there.
[[nodiscard]] QPoint position(const QRect& icon, const QSize& panel, const QRect& available);

} // namespace spacehound::PanelPlacement
