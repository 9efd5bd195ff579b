#pragma once

#include <QRectF>
#include <QString>

class QQuickWindow;
class QWindow;

// Finding, showing and picturing the main window, for the delegate and the screenshot tour.
namespace spacehound::WindowCapture {

// The first visible, titled top-level window (not a popup, tool or frameless one) wider than 600 points;
// nothing when none qualifies.
[[nodiscard]] QQuickWindow* findMainWindow();

// Shows `window` in front and asks for the keyboard (the offscreen platform cannot raise a window, and says
// so: there it is only shown and activated).
void bringForward(QWindow& window);

// Grabs `window` as drawn, at its screen's pixel ratio, keeps only `crop` (in window coordinates) when one
// is given, and writes it as PNG to `path`, replacing a file there. False when nothing was written.
bool save(QQuickWindow& window, const QString& path, const QRectF& crop = {});

// The scene rectangle of the sheet the window shows now (its `currentSheet` property); empty when none.
[[nodiscard]] QRectF currentSheetRect(QQuickWindow& window);

} // namespace spacehound::WindowCapture
