#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#include "FixtureHome.hpp"

namespace spacehound {

// The fixture home of the cleanup road's tests, with caches old and new (more than a group shows at
// first), a forgotten project's build folder, an old download, documents and a folder whose name is not
// UTF-8; and what QML tests cannot do themselves: hold a file open in another process, change or remove a
// file behind the program's back, ask trash-cli what the Trash holds. Relative paths are Latin-1.
class CleanupFixture : public FixtureHome {
    Q_OBJECT

public:
    CleanupFixture();
    ~CleanupFixture() override;

    // Writes `bytes` bytes at `relative`, making its folders.
    Q_INVOKABLE void write(const QString& relative, int bytes) const;
    // Starts a process ("sleep") that keeps `relative` open until release() or the end of the test.
    Q_INVOKABLE bool holdOpen(const QString& relative);
    Q_INVOKABLE void release();
    // Takes what left `relative` out of the Trash, as trash-rm (of trash-cli) does.
    Q_INVOKABLE bool removeFromTrash(const QString& relative) const;
    // The original paths trash-list (of trash-cli) lists for the home Trash, as text.
    Q_INVOKABLE [[nodiscard]] QStringList trashListing() const;
    // The display form of a fixture path, as trash-list and the views print it.
    Q_INVOKABLE [[nodiscard]] QString shown(const QString& relative) const;

private:
    std::unique_ptr<QProcess> m_holder;
};

} // namespace spacehound
