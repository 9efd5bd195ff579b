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
    revealAll({ path });
}

void FileActions::revealAll(const QVariantList& paths)
{
    std::vector<std::string> items;
    for (const QVariant& path : paths) {
        std::string bytes = PathValue::bytes(path);
        if (!bytes.empty())
            items.push_back(std::move(bytes));
    }
    if (!items.empty())
        showItems(items);
}

void FileActions::showItems(const std::vector<std::string>& paths)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolder(paths.front());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    QStringList uris;
    for (const std::string& path : paths)
        uris.append(PathValue::fileUri(path));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, first = paths.front()](QDBusPendingCallWatcher* done) {
            if (done->isError())
                openParentFolder(first);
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
