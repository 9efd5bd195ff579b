#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <optional>

#include "SpacehoundCore/UniqueFd.hpp"

class QLocalSocket;

namespace spacehound {

// Keeps one running copy of the program per user and data folder, so that two copies never work on one
// data folder side by side. The first copy to start listens on a local socket named after the user and
// the data folder; a later copy hands its arguments (the folders to scan) over that socket and exits, and
// the running copy brings its window forward. A copy that is finishing its work before it quits answers
// that it is leaving: a later start then waits until that copy has exited, and runs in its place. The
// running copy holds a lock (".alive" beside the socket) until its process ends, so a later start also
// waits out a copy that has stopped listening but not yet exited. A socket left behind by a copy that
// crashed is taken over. Only the same user is listened to, and handed anything. Lives on the GUI thread.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        primary, // this copy listens: go on starting
        secondary, // the running copy took the arguments: exit
        alone, // neither was possible (no usable socket folder, or the running copy never answered): run
    };

    // `dataFolder` is the data folder's path (bytes); `socketFolder` holds the socket and its lock file.
    explicit SingleInstance(const QByteArray& dataFolder, const QString& socketFolder = defaultSocketFolder(),
        QObject* parent = nullptr);

    // Becomes the running copy, or hands `arguments` (bytes, as the program got them; relative paths made
    // absolute first) to the copy already running and waits up to `timeoutMs` for it to take them. While
    // the running copy is leaving, waits for it to go, up to `leavingWaitMs`, and then becomes the running
    // copy. Call once, before any window is shown.
    [[nodiscard]] Role start(
        const QByteArrayList& arguments, int timeoutMs = 5000, int leavingWaitMs = 600'000);

    // From now on later starts are told that this copy is leaving, and wait for it to exit.
    void setLeaving();
    // Later starts find nobody listening and wait for this process to end (the event loop has stopped).
    void stopListening();

    // "<socketFolder>/spacehound-<uid>-<16 hex digits of the data folder's SHA-256>"
    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }

    // $XDG_RUNTIME_DIR (private to the user), else the temporary folder.
    [[nodiscard]] static QString defaultSocketFolder();

Q_SIGNALS:
    // A later start asked this copy to come forward, with its arguments.
    void activationRequested(const QByteArrayList& arguments);
    // A later start was told that this copy is leaving, and waits for it to exit.
    void laterStartTurnedAway();

private:
    enum class Answer { taken, leaving, none };

    [[nodiscard]] Answer handOver(QLocalSocket& socket, const QByteArrayList& arguments, int timeoutMs) const;
    // Listens on the socket once no other copy holds the alive lock: primary, or alone when the socket
    // cannot be listened on; nothing while another copy is still alive.
    [[nodiscard]] std::optional<Role> becomeRunningCopy();
    void accept();
    void receive(QLocalSocket* socket);

    QString m_socketPath;
    UniqueFd m_alive; // the alive lock's file, held while this copy runs
    bool m_leaving = false;
    // What each connection sent so far. Declared before the server, so that it outlives the server's
    // sockets, which report their end as they go.
    QHash<QLocalSocket*, QByteArray> m_received;
    QLocalServer m_server;
};

} // namespace spacehound
