/*
 * Turns an image id into a picture: the id is percent-decoded to a path, the icon's bytes are read
 * from that file, and Qt's image reader decodes them from memory.
 */
#include "AppImageIconProvider.hpp"

#include <QBuffer>
#include <QImageReader>

#include "App/Models/ModelText.hpp"
#include "AppInventory/AppImageIcon.hpp"

namespace spacehound {

AppImageIconProvider::AppImageIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage AppImageIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const auto icon = AppImageIcon::read(ModelText::path(QByteArray::fromPercentEncoding(id.toLatin1())));
    QImage image;
    if (icon) {
        // The array and the buffer must outlive the reader, which pulls from them only when read()
        // is called.
        QByteArray bytes(icon->bytes.data(), static_cast<qsizetype>(icon->bytes.size()));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, icon->format == AppImageIcon::Format::svg ? "svg" : "png");
        // A drawing is rendered at the size shown; a picture is scaled by the view.
        if (icon->format == AppImageIcon::Format::svg && requestedSize.isValid())
            reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatio));
        image = reader.read();
    }
    // With no icon, or one that fails to decode, the image is null and the size reported is 0 by
    // 0.
    if (size)
        *size = image.size();
    return image;
}

} // namespace spacehound
