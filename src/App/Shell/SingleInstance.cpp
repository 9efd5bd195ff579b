#include "App/Shell/SingleInstance.hpp"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

namespace spacehound {
namespace {

// The running copy's answer once it has taken the arguments.
constexpr char taken = 'A';
// The running copy's answer while it finishes its work before it quits: wait for it to exit.
constexpr char leaving = 'W';
// Arguments are a few paths; anything longer is not from a copy of this program.
constexpr quint32 messageLimit = 1 << 20;

// The data folder with links resolved where it exists, so two spellings of one folder share a socket.
QByteArray resolvedFolder(const QByteArray& folder)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(folder.constData(), nullptr), &std::free);
    return resolved ? QByteArray(resolved.get()) : folder;
}

// The user at the other end of a connected local socket.
std::optional<uid_t> peerUser(qintptr descriptor)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

bool isSameUser(const QLocalSocket& socket)
{
    return peerUser(socket.socketDescriptor()) == ::getuid();
}

// The length (4 bytes, big-endian), then the arguments as a QDataStream list.
QByteArray message(const QByteArrayList& arguments)
{
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << arguments;
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), framed.data());
    return framed + body;
}

} // namespace

SingleInstance::SingleInstance(const QByteArray& dataFolder, const QString& socketFolder, QObject* parent)
    : QObject(parent)
{
    const QByteArray digest
        = QCryptographicHash::hash(resolvedFolder(dataFolder), QCryptographicHash::Sha256).toHex().left(16);
    m_socketPath
        = QDir(socketFolder)
              .filePath(QStringLiteral("spacehound-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest)));
}

QString SingleInstance::defaultSocketFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(runtime)))
        return QString::fromLocal8Bit(runtime);
    return QDir::tempPath();
}

SingleInstance::Role SingleInstance::start(const QByteArrayList& arguments, int timeoutMs, int leavingWaitMs)
{
    const QDeadlineTimer leavingDeadline(leavingWaitMs);
    for (;;) {
        {
            // Copies that start at once take turns here, so only one of them takes a stale socket over.
            QLockFile turn(m_socketPath + QStringLiteral(".lock"));
            if (!turn.tryLock(timeoutMs))
                return Role::alone;
            QLocalSocket running;
            running.connectToServer(m_socketPath);
            if (running.waitForConnected(timeoutMs)) {
                const Answer answer = handOver(running, arguments, timeoutMs);
                if (answer != Answer::leaving)
                    return answer == Answer::taken ? Role::secondary : Role::alone;
            } else if (const std::optional<Role> role = becomeRunningCopy()) {
                return *role;
            }
        }
        // The running copy is leaving, or has stopped listening and not yet exited: it goes soon, and
        // the other copies starting now get their turn meanwhile.
        if (leavingDeadline.hasExpired())
            return Role::alone;
        QThread::msleep(50);
    }
}

std::optional<SingleInstance::Role> SingleInstance::becomeRunningCopy()
{
    UniqueFd alive(::open(QFile::encodeName(m_socketPath + QStringLiteral(".alive")).constData(),
        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (alive && ::flock(alive.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return std::nullopt;
    // Without a lock file the socket alone decides, as it always did.
    m_alive = std::move(alive);
    // Nobody listens: there is no socket yet, or a copy that crashed left its socket behind.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketPath))
        return Role::alone;
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return Role::primary;
}

void SingleInstance::setLeaving()
{
    m_leaving = true;
}

void SingleInstance::stopListening()
{
    m_server.close();
}

SingleInstance::Answer SingleInstance::handOver(
    QLocalSocket& socket, const QByteArrayList& arguments, int timeoutMs) const
{
    if (!isSameUser(socket))
        return Answer::none;
    socket.write(message(arguments));
    while (socket.bytesToWrite() > 0) {
        if (socket.waitForBytesWritten(timeoutMs))
            continue;
        return socket.error() == QLocalSocket::PeerClosedError ? Answer::leaving : Answer::none;
    }
    while (socket.bytesAvailable() < 1) {
        if (socket.waitForReadyRead(timeoutMs))
            continue;
        // Closed without a word: the copy stopped listening and is on its way out.
        return socket.error() == QLocalSocket::PeerClosedError ? Answer::leaving : Answer::none;
    }
    const QByteArray answer = socket.read(1);
    if (answer == QByteArray(1, taken))
        return Answer::taken;
    return answer == QByteArray(1, leaving) ? Answer::leaving : Answer::none;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_received.remove(socket);
            socket->deleteLater();
        });
        if (!isSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        receive(socket);
    }
}

void SingleInstance::receive(QLocalSocket* socket)
{
    QByteArray& received = m_received[socket];
    received += socket->readAll();
    if (received.size() < 4)
        return;
    const auto length = qFromBigEndian<quint32>(received.constData());
    if (length > messageLimit) {
        socket->abort();
        return;
    }
    if (static_cast<quint64>(received.size()) < 4 + quint64 { length })
        return;
    QByteArrayList arguments;
    QDataStream stream(received.mid(4, static_cast<qsizetype>(length)));
    stream.setVersion(QDataStream::Qt_6_0);
    stream >> arguments;
    m_received.remove(socket);
    if (stream.status() != QDataStream::Ok) {
        socket->abort();
        return;
    }
    socket->write(QByteArray(1, m_leaving ? leaving : taken));
    socket->disconnectFromServer();
    if (m_leaving)
        Q_EMIT laterStartTurnedAway();
    else
        Q_EMIT activationRequested(arguments);
}

} // namespace spacehound
