#include "IconCache.hpp"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>

namespace spacehound {

namespace {

const QString genericFile = QStringLiteral("text-x-generic");

class Provider : public QQuickImageProvider {
public:
    explicit Provider(IconCache& cache)
        : QQuickImageProvider(QQuickImageProvider::Pixmap)
        , m_cache(&cache)
    {
    }

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override
    {
        const int side = requestedSize.isValid() ? qMax(requestedSize.width(), requestedSize.height()) : 64;
        QPixmap pixmap;
        if (m_cache)
            pixmap = m_cache->icon(QByteArray::fromPercentEncoding(id.toLatin1()), qBound(8, side, 512));
        if (size)
            *size = pixmap.size();
        return pixmap;
    }

private:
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
    // Every byte but unreserved ones is escaped, so any name (not UTF-8, with "/" or "#") survives the URL.
    return QUrl(QStringLiteral("image://%1/%2")
                    .arg(QLatin1String(providerId), QLatin1String(bytes.toPercentEncoding())),
        QUrl::StrictMode);
}

QString IconCache::iconName(const QByteArray& path) const
{
    const QString name = QFile::decodeName(path);
    const QFileInfo info(name);
    if (info.isDir())
        return QStringLiteral("folder");
    const QMimeType type = m_mimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (QIcon::hasThemeIcon(type.iconName()))
        return type.iconName();
    if (QIcon::hasThemeIcon(type.genericIconName()))
        return type.genericIconName();
    return genericFile;
}

QPixmap IconCache::icon(const QByteArray& path, int size)
{
    const QString name = iconName(path);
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
    return new Provider(*this);
}

} // namespace spacehound
