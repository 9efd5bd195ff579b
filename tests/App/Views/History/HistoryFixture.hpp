#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

#include "FixtureHome.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

class AppModel;

// The history page's tests run over the real app model in a temporary home whose Trash is real: the
// cleanups they look at are made by moving the home's files to it. The fixture also does what a QML test
// cannot: move time forward for the space-that-lasts checks (an injected clock, whose alarm it wakes
// itself), empty an item from the Trash or take its old place behind the program's back, and damage a
// snapshot file. Relative paths are Latin-1. The singleton "HistoryFixture" of "SpacehoundTest"; its app
// model is published as the singleton "AppModel" of "Spacehound", as in the program.
class HistoryFixture : public FixtureHome {
    Q_OBJECT
    // Neither a scan, an analysis, a staging nor a cleanup runs.
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)

public:
    HistoryFixture();
    ~HistoryFixture() override;

    [[nodiscard]] AppModel& app() { return *m_app; }
    [[nodiscard]] bool idle() const;

    // Writes `bytes` bytes at a path of the home, making its folders.
    Q_INVOKABLE void write(const QString& relative, int bytes) const;
    // Moves a folder of the home aside and puts a symbolic link to where it went in its place.
    Q_INVOKABLE void replaceWithLink(const QString& relative) const;
    // Stages the paths from `source`, then moves them to the Trash as one cleanup.
    Q_INVOKABLE void cleanUp(const QStringList& relatives, const QString& source);
    // Moves the paths to the Trash as a cleanup whose program stopped before it was recorded (its journal
    // stays in the data folder), then reads the history again, as the next start does.
    Q_INVOKABLE void cleanUpCutShort(const QStringList& relatives, const QString& source);
    // Removes the moved item that came from `relative` from the Trash, as emptying the Trash would.
    Q_INVOKABLE void emptyFromTrash(const QString& relative) const;
    Q_INVOKABLE void scan();
    Q_INVOKABLE void scanFolder(const QString& relative);
    // Moves the clock of space that lasts `days` forward and runs the checks then due.
    Q_INVOKABLE void passDays(double days);
    // Overwrites every snapshot file (not the index) with bytes that cannot be read.
    Q_INVOKABLE void damageSnapshotFiles() const;

Q_SIGNALS:
    void idleChanged();

private:
    void setBusy(bool busy);

    Date m_now;
    std::function<void()> m_wake;
    bool m_busy = false;
    std::unique_ptr<AppModel> m_app;
};

} // namespace spacehound
