#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "App/Views/Files/FilePreview.hpp"

namespace spacehound {

// Draws the picture a preview decoded as large as fits the item, centred, keeping its proportions and
// never enlarged past its own pixels. Main thread.
class PreviewPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The preview whose picture is drawn; none draws nothing.
    Q_PROPERTY(spacehound::FilePreview* preview READ preview WRITE setPreview NOTIFY previewChanged)
    // The size the picture is drawn at, in item coordinates.
    Q_PROPERTY(QSizeF paintedSize READ paintedSize NOTIFY paintedSizeChanged)

public:
    explicit PreviewPicture(QQuickItem* parent = nullptr);

    [[nodiscard]] FilePreview* preview() const { return m_preview; }
    void setPreview(FilePreview* preview);
    [[nodiscard]] QImage image() const { return m_image; }
    void setImage(const QImage& image);
    [[nodiscard]] QSizeF paintedSize() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void previewChanged();
    void paintedSizeChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QPointer<FilePreview> m_preview;
    QImage m_image;
};

} // namespace spacehound
