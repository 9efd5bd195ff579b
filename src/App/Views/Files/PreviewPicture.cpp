/*
 * Takes the image from a FilePreview on each contentChanged and paints it scaled and centred.
 * paintedSize() does the fitting for both paint() and QML, so its signal has to follow a new image
 * as well as a new item size.
 */
#include "PreviewPicture.hpp"

#include <QPainter>

#include <algorithm>

namespace spacehound {

PreviewPicture::PreviewPicture(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PreviewPicture::setPreview(FilePreview* preview)
{
    if (preview == m_preview)
        return;
    // Without this the old preview would go on calling setImage() here.
    if (m_preview)
        disconnect(m_preview, nullptr, this, nullptr);
    m_preview = preview;
    if (m_preview)
        connect(m_preview, &FilePreview::contentChanged, this, [this] { setImage(m_preview->picture()); });
    setImage(m_preview ? m_preview->picture() : QImage());
    Q_EMIT previewChanged();
}

void PreviewPicture::setImage(const QImage& image)
{
    if (image == m_image)
        return;
    m_image = image;
    // Pixels are divided by the device pixel ratio: 800 pixels at ratio 2 ask for 400 units.
    setImplicitSize(image.width() / image.devicePixelRatio(), image.height() / image.devicePixelRatio());
    Q_EMIT paintedSizeChanged();
    update();
}

QSizeF PreviewPicture::paintedSize() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return {};
    const QSizeF own = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    // The 1.0 prevents enlarging. A 400×300 picture in a 200×200 item gets min(1, 0.5, 0.67) =
    // 0.5, so 200×150.
    const double scale = std::min({ 1.0, width() / own.width(), height() / own.height() });
    return own * scale;
}

void PreviewPicture::paint(QPainter* painter)
{
    const QSizeF size = paintedSize();
    if (size.isEmpty())
        return;
    const QRectF target(
        (width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

void PreviewPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        Q_EMIT paintedSizeChanged();
}

} // namespace spacehound
