#include "IconCache.hpp"

#include <QIcon>
#include <QMutex>
#include <QPointer>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>

#include "App/Models/ModelText.hpp"
#include "SpacehoundCore/ItemInspector.hpp"

namespace spacehound {

namespace {

const QString genericFile = QStringLiteral("text-x-generic");

// One icon on its way: made on the image engine's thread, finished on the GUI thread.
class IconResponse : public QQuickImageResponse {
public:
    void finish(const QImage& image)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_image = image;
        }
        Q_EMIT finished();
    }

    [[nodiscard]] QQuickTextureFactory* textureFactory() const override
    {
        QMutexLocker lock(&m_mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

private:
    mutable QMutex m_mutex;
    QImage m_image;
};

// Asked on the image engine's thread: whether the path is a folder is found out on the blocking-I/O pool,
// the picture is drawn on the GUI thread (where the icon theme lives).
class Provider : public QQuickAsyncImageProvider {
public:
    Provider(MainThreadPoster::Handle poster, IconCache& cache)
        : m_poster(std::move(poster))
        , m_cache(&cache)
    {
    }

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override
    {
        const int side = requestedSize.isValid() ? qMax(requestedSize.width(), requestedSize.height()) : 64;
        auto* response = new IconResponse;
        const QByteArray path = IconCache::pathOfId(id);
        runThenApply(
            m_poster, [path] { return ItemInspector::isDirectory(ModelText::path(path)); },
            [cache = m_cache, path, side = qBound(8, side, 512), response](bool isFolder) {
                response->finish(cache ? cache->icon(path, isFolder, side).toImage() : QImage());
            });
        return response;
    }

private:
    MainThreadPoster::Handle m_poster;
    QPointer<IconCache> m_cache;
};

} // namespace

IconCache::IconCache(QObject* parent)
    : QObject(parent)
{
}

QUrl IconCache::source(const QVariant& path) const
{
    const QByteArray bytes
        = path.userType() == QMetaType::QByteArray ? path.toByteArray() : path.toString().toUtf8();
    // Nothing to show yet (an inspector before the first scan): no picture, and no theme read for it.
    if (bytes.isEmpty())
        return {};
    // Every byte but unreserved ones is escaped, so any name (not UTF-8, with "/" or "#") survives the URL.
    return QUrl(QStringLiteral("image://%1/%2")
                    .arg(QLatin1String(providerId), QLatin1String(bytes.toPercentEncoding())),
        QUrl::StrictMode);
}

QByteArray IconCache::pathOfId(const QString& id)
{
    // The engine hands the id over decoded where the bytes are UTF-8 (an Arabic or emoji name arrives as
    // those letters) and still escaped where they are not: UTF-8 gives the letters' bytes back, and the
    // escapes are undone after.
    return QByteArray::fromPercentEncoding(id.toUtf8());
}

QString IconCache::iconName(const QByteArray& path, bool isFolder) const
{
    if (isFolder)
        return QStringLiteral("folder");
    const QMimeType type = m_mimeTypes.mimeTypeForFile(
        ModelText::display(ModelText::path(path)), QMimeDatabase::MatchExtension);
    if (QIcon::hasThemeIcon(type.iconName()))
        return type.iconName();
    if (QIcon::hasThemeIcon(type.genericIconName()))
        return type.genericIconName();
    return genericFile;
}

QPixmap IconCache::icon(const QByteArray& path, bool isFolder, int size)
{
    const QString name = iconName(path, isFolder);
    const QString key = name + QLatin1Char('@') + QString::number(size);
    const auto found = m_pixmaps.constFind(key);
    if (found != m_pixmaps.constEnd())
        return *found;
    QPixmap pixmap = QIcon::fromTheme(name, QIcon::fromTheme(genericFile)).pixmap(size, size);
    if (pixmap.isNull()) {
        pixmap = QPixmap(size, size);
        pixmap.fill(Qt::transparent);
    }
    m_pixmaps.insert(key, pixmap);
    ++m_themeLookups;
    Q_EMIT themeLookupsChanged();
    return pixmap;
}

QQuickImageProvider* IconCache::makeProvider()
{
    return new Provider(m_poster.handle(), *this);
}

} // namespace spacehound
