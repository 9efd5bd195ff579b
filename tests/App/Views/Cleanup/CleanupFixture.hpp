#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <memory>
#include <string>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

// The fixture home of the cleanup road's tests, with caches old and new (more than a group shows at
// first), a forgotten project's build folder, an old download, documents and a folder whose name is not
// UTF-8; and what QML tests cannot do themselves: hold a file open in another process, change or remove a
// file behind the program's back, ask trash-cli what the Trash holds. HOME and the data folders point
// into it for the life of the object.
class CleanupFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)

public:
    CleanupFixture();
    ~CleanupFixture() override;

    [[nodiscard]] QString home() const { return QString::fromStdString(m_home.home()); }

    // The exact bytes of a fixture path, as the models hand paths to the views.
    Q_INVOKABLE [[nodiscard]] QByteArray path(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] bool exists(const QString& relative) const;
    // Writes `bytes` bytes at `relative`, making its folders.
    Q_INVOKABLE void write(const QString& relative, int bytes) const;
    Q_INVOKABLE void remove(const QString& relative) const;
    // Starts a process ("sleep") that keeps `relative` open until release() or the end of the test.
    Q_INVOKABLE bool holdOpen(const QString& relative);
    Q_INVOKABLE void release();
    // Takes what left `relative` out of the Trash, as trash-rm (of trash-cli) does.
    Q_INVOKABLE bool removeFromTrash(const QString& relative) const;
    // The original paths trash-list (of trash-cli) lists for the home Trash, as text.
    Q_INVOKABLE [[nodiscard]] QStringList trashListing() const;
    // The display form of a fixture path, as trash-list and the views print it.
    Q_INVOKABLE [[nodiscard]] QString shown(const QString& relative) const;
    // Saves a picture of `window` as it is drawn now, popups included.
    Q_INVOKABLE bool grabWindow(QQuickWindow* window, const QString& file) const;
    // Clicks `key` on `window`, as the keyboard would: popups and shortcuts see it.
    Q_INVOKABLE void keyClick(QWindow* window, int key, int modifiers = 0) const;

private:
    [[nodiscard]] std::string at(const QString& relative) const;

    test::TemporaryHome m_home;
    std::unique_ptr<QProcess> m_holder;
};

} // namespace spacehound
