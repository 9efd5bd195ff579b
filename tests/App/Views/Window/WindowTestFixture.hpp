#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWindow>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

// The fixture home of the window tests, with a picture, a text file, a folder of two files, a plain file
// and a folder whose name is not UTF-8; and what QML tests cannot do themselves (send a key to another
// window, lay out files). HOME and the data folders point into it for the life of the object.
class WindowTestFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    // The URL of "Archive \xE9t\xE9", a folder whose name is Latin-1, not UTF-8.
    Q_PROPERTY(QUrl nonUtf8FolderUrl READ nonUtf8FolderUrl CONSTANT)

public:
    WindowTestFixture();

    [[nodiscard]] QString home() const { return QString::fromStdString(m_home.home()); }
    [[nodiscard]] QUrl nonUtf8FolderUrl() const;

    // The exact bytes of a fixture path, as the models hand paths to the views.
    Q_INVOKABLE [[nodiscard]] QByteArray path(const QString& relative) const;
    // A file URL of a fixture path.
    Q_INVOKABLE [[nodiscard]] QUrl url(const QString& relative) const;
    // Clicks `key` with `modifiers` on `window`, as the keyboard would: shortcuts see it.
    Q_INVOKABLE void keyClick(QWindow* window, int key, int modifiers) const;
    [[nodiscard]] Q_INVOKABLE QString clipboardText() const;
    // Writes a picture of `window` as drawn, popups included, to `path`; false when nothing was written.
    Q_INVOKABLE bool grab(QWindow* window, const QString& path) const;

private:
    test::TemporaryHome m_home;
};

} // namespace spacehound
