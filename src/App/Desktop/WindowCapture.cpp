/*
 * Picks the main window out of the program's top-level windows, brings a window to the front and
 * writes a window's contents to a PNG. The rectangle from currentSheetRect() is in scene
 * coordinates and can be passed to save() as the crop; an empty rectangle there means the whole
 * window.
 */
#include "WindowCapture.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

namespace spacehound::WindowCapture {

QQuickWindow* findMainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        const bool titled = !(window->flags() & Qt::FramelessWindowHint) && type != Qt::Popup
            && type != Qt::Tool && type != Qt::ToolTip && type != Qt::SplashScreen;
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (quickWindow && window->isVisible() && titled && window->width() > 600)
            return quickWindow;
    }
    return nullptr;
}

void bringForward(QWindow& window)
{
    window.show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window.raise();
    window.requestActivate();
}

bool save(QQuickWindow& window, const QString& path, const QRectF& crop)
{
    QImage image = window.grabWindow();
    if (image.isNull())
        return false;
    if (!crop.isEmpty()) {
        const qreal ratio = image.devicePixelRatio();
        // The grab is in device pixels, `crop` in window units. At ratio 1.5, x 101 and width 301
        // become 151.5 to 603, widened to whole pixels 151 to 603 so that no edge is cut.
        const QRect pixels = QRectF(crop.topLeft() * ratio, crop.size() * ratio).toAlignedRect();
        image = image.copy(pixels.intersected(image.rect()));
        if (image.isNull())
            return false;
    }
    return image.save(path, "PNG");
}

QRectF currentSheetRect(QQuickWindow& window)
{
    QObject* root = window.property("currentSheet").value<QObject*>();
    auto* sheet = qobject_cast<QQuickItem*>(root);
    if (!sheet || !sheet->isVisible())
        return {};
    return sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
}

} // namespace spacehound::WindowCapture
