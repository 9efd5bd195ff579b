#include "FileActions.hpp"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include "PathValue.hpp"
#include "QuickLookState.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

FileActions::FileActions(QuickLookState& quickLook, Launcher launcher, QObject* parent)
    : QObject(parent)
    , m_quickLook(quickLook)
    , m_launcher(std::move(launcher))
{
    if (!m_launcher)
        m_launcher = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
}

void FileActions::reveal(const QVariant& path)
{
    const std::string bytes = PathValue::bytes(path);
    if (bytes.empty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolder(bytes);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << QStringList { PathValue::fileUri(bytes) } << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bytes](QDBusPendingCallWatcher* done) {
        if (done->isError())
            openParentFolder(bytes);
        done->deleteLater();
    });
}

void FileActions::openParentFolder(const std::string& path)
{
    (void)m_launcher(QStringLiteral("xdg-open"), { PathValue::fileUri(Paths::parent(path)) });
}

void FileActions::quickLook(const QVariant& path)
{
    m_quickLook.setPath(path);
}

void FileActions::copyPath(const QVariant& path)
{
    const std::string bytes = PathValue::bytes(path);
    if (!bytes.empty())
        QGuiApplication::clipboard()->setText(QString::fromStdString(Text::displayString(bytes)));
}

void FileActions::openItem(const QVariant& path)
{
    const std::string bytes = PathValue::bytes(path);
    if (!bytes.empty())
        QDesktopServices::openUrl(QUrl(PathValue::fileUri(bytes), QUrl::StrictMode));
}

} // namespace spacehound
