#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// Draws a decoded picture (the preview's) as large as fits the item, centred, keeping its proportions and
// never enlarged past its own pixels. Main thread.
class PreviewPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    // The size the picture is drawn at, in item coordinates.
    Q_PROPERTY(QSizeF paintedSize READ paintedSize NOTIFY paintedSizeChanged)

public:
    explicit PreviewPicture(QQuickItem* parent = nullptr);

    [[nodiscard]] QImage image() const { return m_image; }
    void setImage(const QImage& image);
    [[nodiscard]] QSizeF paintedSize() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void imageChanged();
    void paintedSizeChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QImage m_image;
};

} // namespace spacehound
