#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <string>
#include <vector>

namespace spacehound {

class QuickLookState;

// Where "Show in File Manager" turns: the file manager's D-Bus service, then the program that opens a
// folder.
struct FileManagers {
    // Starts a program without waiting for it; false when it could not be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    QString service = QStringLiteral("org.freedesktop.FileManager1");
    Launcher launcher; // starts xdg-open; empty means a detached process
};

// The actions every row that names a file or folder offers: show it in the file manager, preview it, copy
// its path, open it with its application. The singleton "FileActions"; paths come as exact bytes (or
// text). Created in main() (or a test's setup); main thread only.
//
// When no file manager answers (neither the D-Bus service nor xdg-open), the item waits in `unshownPath`
// for the window to say so, with its path to copy, until dismissUnshown() or copyUnshownPath().
class FileActions : public QObject {
    Q_OBJECT
    // The item no file manager showed, as text; empty when none waits.
    Q_PROPERTY(QString unshownPath READ unshownPath NOTIFY unshownChanged)
    Q_PROPERTY(QString unshownMessage READ unshownMessage NOTIFY unshownChanged)

public:
    explicit FileActions(QuickLookState& quickLook, FileManagers managers = {}, QObject* parent = nullptr);

    // Tests point the file managers at a desktop that has none.
    void setFileManagers(FileManagers managers);

    // Asks the desktop's file manager (org.freedesktop.FileManager1 over the session bus) to open the
    // item's folder with the item selected; without one, opens the folder that holds it with xdg-open;
    // when that cannot start either, the item becomes `unshownPath`.
    Q_INVOKABLE void reveal(const QVariant& path);
    // The same for several items at once (the file manager opens their folders with them selected); the
    // fallback opens the folder of the first.
    Q_INVOKABLE void revealAll(const QVariantList& paths);
    Q_INVOKABLE void quickLook(const QVariant& path);
    // Puts the path on the clipboard as plain text, replacing what was there (no line break).
    Q_INVOKABLE void copyPath(const QVariant& path);
    // Opens the item with the desktop's application for its type.
    Q_INVOKABLE void openItem(const QVariant& path);

    // The fallback of reveal(): the folder holding `path`, opened with xdg-open; false when xdg-open
    // could not be started.
    bool openParentFolder(const std::string& path);

    [[nodiscard]] QString unshownPath() const;
    [[nodiscard]] QString unshownMessage() const;
    // Puts the unshown item's path on the clipboard and lets it go.
    Q_INVOKABLE void copyUnshownPath();
    Q_INVOKABLE void dismissUnshown();

Q_SIGNALS:
    void unshownChanged();

private:
    void showItems(const std::vector<std::string>& paths);
    void openParentFolderOrSay(const std::string& path);
    void setUnshown(std::string path);

    QuickLookState& m_quickLook;
    FileManagers m_managers;
    std::string m_unshown;
};

} // namespace spacehound
