#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QObject>
#include <QPixmap>
#include <QQuickImageProvider>
#include <QUrl>
#include <QVariant>

#include "App/Models/BackgroundTask.hpp"

namespace spacehound {

// File icons for the views: the desktop icon theme's picture for a file's type (QMimeDatabase names the
// icon from the name alone, QIcon::fromTheme draws it from the Adwaita theme), looked up once per type and
// size for the whole run. Whether a path is a folder is asked of the disk off the GUI thread, by its exact
// bytes, so a slow or hung disk never stops the window and a name in any script or encoding gets its
// folder icon. Reaches QML both as the image provider "fileicon" (asynchronous) and as the singleton
// "IconCache", whose `source(path)` gives the image URL of a path. Lives on the GUI thread; the engine
// owns the provider part.
class IconCache : public QObject {
    Q_OBJECT
    // How many icons were drawn from the theme, so a test can see that repeated paths hit the cache.
    Q_PROPERTY(int themeLookups READ themeLookups NOTIFY themeLookupsChanged)

public:
    explicit IconCache(QObject* parent = nullptr);

    // The URL of `path`'s icon: the path as exact bytes (a QByteArray) or as text. An empty path has none
    // (an empty URL).
    Q_INVOKABLE [[nodiscard]] QUrl source(const QVariant& path) const;
    // The path bytes an icon URL's id names (the id as the image engine hands it to the provider).
    [[nodiscard]] static QByteArray pathOfId(const QString& id);

    // The icon for a file named like `path` (a folder's when `isFolder`), `size` pixels square; always a
    // picture (a generic file's when the type has none in the theme). GUI thread; touches no disk.
    [[nodiscard]] QPixmap icon(const QByteArray& path, bool isFolder, int size);

    [[nodiscard]] int themeLookups() const { return m_themeLookups; }

    // The provider to hand to the engine (which takes ownership); it asks this cache.
    [[nodiscard]] QQuickImageProvider* makeProvider();

    static constexpr const char* providerId = "fileicon";

Q_SIGNALS:
    void themeLookupsChanged();

private:
    [[nodiscard]] QString iconName(const QByteArray& path, bool isFolder) const;

    QMimeDatabase m_mimeTypes;
    QHash<QString, QPixmap> m_pixmaps; // by icon name and size
    int m_themeLookups = 0;
    MainThreadPoster m_poster;
};

} // namespace spacehound
