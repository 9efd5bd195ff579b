#pragma once

#include <QString>
#include <QUrl>

#include "FixtureHome.hpp"

namespace spacehound {

// The fixture home of the window tests, with a picture, a text file, a folder of two files, a plain file
// and a folder whose name is not UTF-8; the clipboard's text; and a desktop without a file manager.
class WindowTestFixture : public FixtureHome {
    Q_OBJECT
    // The URL of "Archive \xE9t\xE9", a folder whose name is Latin-1, not UTF-8.
    Q_PROPERTY(QUrl nonUtf8FolderUrl READ nonUtf8FolderUrl CONSTANT)

public:
    WindowTestFixture();

    [[nodiscard]] QUrl nonUtf8FolderUrl() const;
    [[nodiscard]] Q_INVOKABLE QString clipboardText() const;
    // Points "Show in File Manager" at a desktop with neither a file manager's D-Bus service nor a program
    // to open a folder with, and back at the real ones.
    Q_INVOKABLE void removeFileManagers() const;
    Q_INVOKABLE void restoreFileManagers() const;
};

} // namespace spacehound
