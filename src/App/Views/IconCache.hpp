#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QObject>
#include <QPixmap>
#include <QQuickImageProvider>
#include <QUrl>
#include <QVariant>

namespace spacehound {

// File icons for the views: the desktop icon theme's picture for a file's type (QMimeDatabase names the
// icon, QIcon::fromTheme draws it from the Adwaita theme), looked up once per type and size for the whole
// run. Reaches QML both as the image provider "fileicon" and as the singleton "IconCache", whose
// `source(path)` gives the image URL of a path. Lives on the GUI thread; the engine owns the provider part.
class IconCache : public QObject {
    Q_OBJECT
    // How many icons were drawn from the theme, so a test can see that repeated paths hit the cache.
    Q_PROPERTY(int themeLookups READ themeLookups NOTIFY themeLookupsChanged)

public:
    explicit IconCache(QObject* parent = nullptr);

    // The URL of `path`'s icon: the path as exact bytes (a QByteArray) or as text.
    Q_INVOKABLE [[nodiscard]] QUrl source(const QVariant& path) const;

    // The icon of the file at `path` (bytes), `size` pixels square; always a picture (a generic file's
    // when the type has none in the theme).
    [[nodiscard]] QPixmap icon(const QByteArray& path, int size);

    [[nodiscard]] int themeLookups() const { return m_themeLookups; }

    // The provider to hand to the engine (which takes ownership); it asks this cache.
    [[nodiscard]] QQuickImageProvider* makeProvider();

    static constexpr const char* providerId = "fileicon";

Q_SIGNALS:
    void themeLookupsChanged();

private:
    [[nodiscard]] QString iconName(const QByteArray& path) const;

    QMimeDatabase m_mimeTypes;
    QHash<QString, QPixmap> m_pixmaps; // by icon name and size
    int m_themeLookups = 0;
};

} // namespace spacehound
