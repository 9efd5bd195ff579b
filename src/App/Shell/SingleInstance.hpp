#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace spacehound {

// Keeps one running copy of the program per user and data folder, so that two copies never work on one
// data folder side by side. The first copy to start listens on a local socket named after the user and
// the data folder; a later copy hands its arguments (the folders to scan) over that socket and exits, and
// the running copy brings its window forward. A socket left behind by a copy that crashed is taken over.
// Only the same user is listened to, and handed anything. Lives on the GUI thread.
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
    // absolute first) to the copy already running and waits up to `timeoutMs` for it to take them. Call
    // once, before any window is shown.
    [[nodiscard]] Role start(const QByteArrayList& arguments, int timeoutMs = 5000);

    // "<socketFolder>/spacehound-<uid>-<16 hex digits of the data folder's SHA-256>"
    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }

    // $XDG_RUNTIME_DIR (private to the user), else the temporary folder.
    [[nodiscard]] static QString defaultSocketFolder();

Q_SIGNALS:
    // A later start asked this copy to come forward, with its arguments.
    void activationRequested(const QByteArrayList& arguments);

private:
    [[nodiscard]] Role handOver(QLocalSocket& socket, const QByteArrayList& arguments, int timeoutMs) const;
    void accept();
    void receive(QLocalSocket* socket);

    QString m_socketPath;
    // What each connection sent so far. Declared before the server, so that it outlives the server's
    // sockets, which report their end as they go.
    QHash<QLocalSocket*, QByteArray> m_received;
    QLocalServer m_server;
};

} // namespace spacehound
