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

// The actions every row that names a file or folder offers: show it in the file manager, preview it, copy
// its path, open it with its application. The singleton "FileActions"; paths come as exact bytes (or
// text). Created in main() (or a test's setup); main thread only.
class FileActions : public QObject {
    Q_OBJECT

public:
    // Starts a program without waiting for it; false when it could not be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // `launcher` starts the fallback file manager (xdg-open); empty means a detached process.
    explicit FileActions(QuickLookState& quickLook, Launcher launcher = {}, QObject* parent = nullptr);

    // Asks the desktop's file manager (org.freedesktop.FileManager1 over the session bus) to open the
    // item's folder with the item selected; without one, opens the folder that holds it with xdg-open.
    Q_INVOKABLE void reveal(const QVariant& path);
    // The same for several items at once (the file manager opens their folders with them selected); the
    // fallback opens the folder of the first.
    Q_INVOKABLE void revealAll(const QVariantList& paths);
    Q_INVOKABLE void quickLook(const QVariant& path);
    // Puts the path on the clipboard as plain text, replacing what was there (no line break).
    Q_INVOKABLE void copyPath(const QVariant& path);
    // Opens the item with the desktop's application for its type.
    Q_INVOKABLE void openItem(const QVariant& path);

    // The fallback of reveal(): the folder holding `path`, opened with xdg-open.
    void openParentFolder(const std::string& path);

private:
    void showItems(const std::vector<std::string>& paths);

    QuickLookState& m_quickLook;
    Launcher m_launcher;
};

} // namespace spacehound
