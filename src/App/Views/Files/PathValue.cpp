/*
 * Converts the forms in which QML holds a path to raw bytes, and bytes to a file URL.
 */
#include "PathValue.hpp"

#include <QUrl>

namespace spacehound::PathValue {

std::string bytes(const QVariant& path)
{
    QByteArray value;
    if (path.typeId() == QMetaType::QByteArray) {
        value = path.toByteArray();
    } else if (path.typeId() == QMetaType::QUrl) {
        const QUrl url = path.toUrl();
        // The fully encoded path is plain ASCII, so toLatin1() loses nothing and decoding restores
        // even non-UTF-8 bytes.
        if (url.isLocalFile())
            value = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    } else if (path.typeId() == QMetaType::QString) {
        value = path.toString().toUtf8();
    }
    return std::string(value.constData(), static_cast<std::size_t>(value.size()));
}

QString fileUri(const std::string& path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

} // namespace spacehound::PathValue
