#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

class AppModel;

// The map page's tests run over the real app model in a temporary home: caches, old downloads, a stale
// project, videos, documents with a name that is not UTF-8 and one of 255 bytes. The singleton
// "MapFixture" of "SpacehoundTest"; its app model is published as the singleton "AppModel" of
// "Spacehound", as in the program.
class MapPageFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    // A tree is shown and neither a scan nor an analysis runs.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit MapPageFixture(QObject* parent = nullptr);
    ~MapPageFixture() override;

    [[nodiscard]] AppModel& app() { return *m_app; }
    [[nodiscard]] QString home() const;
    [[nodiscard]] bool ready() const;

    // Scans the home folder again.
    Q_INVOKABLE void scan();
    // Moves everything staged to the Trash.
    Q_INVOKABLE void cleanUp();
    // The node at a path relative to the home folder in the current tree, or -1.
    Q_INVOKABLE [[nodiscard]] int nodeAt(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] bool isStaged(const QString& relative) const;
    // The node's size as the map shows it (after cleanups), in bytes.
    Q_INVOKABLE [[nodiscard]] double shownSize(int node) const;
    Q_INVOKABLE [[nodiscard]] int visibleChildCount(int node) const;
    Q_INVOKABLE [[nodiscard]] bool exists(const QString& relative) const;
    Q_INVOKABLE void remove(const QString& relative);
    // `count` empty files in a new folder, and one of 64 KiB so the folder has a size.
    Q_INVOKABLE void makeManyFiles(const QString& relative, int count);

Q_SIGNALS:
    void readyChanged();

private:
    test::TemporaryHome m_home;
    std::unique_ptr<AppModel> m_app;
};

} // namespace spacehound
