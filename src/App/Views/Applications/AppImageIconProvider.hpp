#pragma once

#include <QQuickImageProvider>

namespace spacehound {

// The icons of AppImages for the views ("image://appimageicon/<path percent-encoded>", the URLs the
// applications model gives): the PNG or SVG inside the file, read without running it and drawn at the size
// asked for. A file without a readable icon gives a null image, so the view shows the file's own icon. Runs
// on the engine's image threads; holds no state.
class AppImageIconProvider : public QQuickImageProvider {
public:
    AppImageIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace spacehound
