#pragma once

#include <QString>
#include <QUrl>

#include "FixtureHome.hpp"

namespace spacehound {

// The fixture home of the window tests, with a picture, a text file, a folder of two files, a plain file
// and a folder whose name is not UTF-8; and the clipboard's text.
class WindowTestFixture : public FixtureHome {
    Q_OBJECT
    // The URL of "Archive \xE9t\xE9", a folder whose name is Latin-1, not UTF-8.
    Q_PROPERTY(QUrl nonUtf8FolderUrl READ nonUtf8FolderUrl CONSTANT)

public:
    WindowTestFixture();

    [[nodiscard]] QUrl nonUtf8FolderUrl() const;
    [[nodiscard]] Q_INVOKABLE QString clipboardText() const;
};

} // namespace spacehound
