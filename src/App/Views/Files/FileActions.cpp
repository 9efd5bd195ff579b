/*
 * Carries out the file actions of a row: showing items in a file manager, previewing, copying a
 * path and opening an item. Showing falls through three stages: a D-Bus call, then the launcher on
 * the parent folder, then m_unshown, which the window reads through unshownPath and
 * unshownMessage. The D-Bus answer arrives later, so a failure may surface well after revealAll()
 * has returned.
 */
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

FileActions::FileActions(QuickLookState& quickLook, FileManagers managers, QObject* parent)
    : QObject(parent)
    , m_quickLook(quickLook)
{
    // Goes through the setter so that an empty launcher gets its default here too.
    setFileManagers(std::move(managers));
}

void FileActions::setFileManagers(FileManagers managers)
{
    m_managers = std::move(managers);
    // openParentFolder() calls the launcher unchecked, and calling an empty std::function throws.
    if (!m_managers.launcher)
        m_managers.launcher = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
}

void FileActions::reveal(const QVariant& path)
{
    revealAll({ path });
}

// Paths that convert to no bytes are dropped, and nothing happens if none remain, because
// showItems() takes front() of the list.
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
        openParentFolderOrSay(paths.front());
        return;
    }
    QDBusMessage call
        = QDBusMessage::createMethodCall(m_managers.service, QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    QStringList uris;
    for (const std::string& path : paths)
        uris.append(PathValue::fileUri(path));
    // ShowItems takes the URIs and a startup id; the id is left empty.
    call << uris << QString();
    // The call is asynchronous, so a slow file manager doesn't block the main thread.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, first = paths.front()](QDBusPendingCallWatcher* done) {
            if (done->isError())
                openParentFolderOrSay(first);
            // deleteLater, because the watcher is still emitting this signal.
            done->deleteLater();
        });
}

// True means only that the program started, not that a folder appeared.
bool FileActions::openParentFolder(const std::string& path)
{
    return m_managers.launcher(QStringLiteral("xdg-open"), { PathValue::fileUri(Paths::parent(path)) });
}

void FileActions::openParentFolderOrSay(const std::string& path)
{
    if (!openParentFolder(path))
        setUnshown(path);
}

// Holds one item at a time: a later failure replaces the one waiting, and an empty path clears it.
void FileActions::setUnshown(std::string path)
{
    m_unshown = std::move(path);
    Q_EMIT unshownChanged();
}

QString FileActions::unshownPath() const
{
    return QString::fromStdString(Text::displayString(m_unshown));
}

QString FileActions::unshownMessage() const
{
    if (m_unshown.empty())
        return {};
    return QStringLiteral(
        "Spacehound couldn't show \u201C%1\u201D in a file manager. Copy its path to find it "
        "another way.")
        .arg(QString::fromStdString(Text::displayString(Paths::lastComponent(m_unshown))));
}

// The copy must come before the clearing, since unshownPath() reads m_unshown.
void FileActions::copyUnshownPath()
{
    if (!m_unshown.empty())
        QGuiApplication::clipboard()->setText(unshownPath());
    setUnshown({});
}

void FileActions::dismissUnshown()
{
    if (!m_unshown.empty())
        setUnshown({});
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
    // The URI is already encoded, so strict parsing takes it as it stands, where Qt's tolerant
    // mode would try to correct it.
    if (!bytes.empty())
        QDesktopServices::openUrl(QUrl(PathValue::fileUri(bytes), QUrl::StrictMode));
}

} // namespace spacehound
