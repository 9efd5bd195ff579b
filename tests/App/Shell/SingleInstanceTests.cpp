#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "App/Shell/SingleInstance.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

// Starts a copy for `dataFolder` on a thread of its own, as a second program would, and waits for it
// while this thread's event loop lets the running copy answer.
SingleInstance::Role startElsewhere(
    const QByteArray& dataFolder, const QString& socketFolder, const QByteArrayList& arguments)
{
    SingleInstance::Role role = SingleInstance::Role::alone;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(dataFolder, socketFolder);
        role = later.start(arguments, 10'000);
    }));
    thread->start();
    if (!QTest::qWaitFor([&] { return thread->isFinished(); }, 20'000))
        qFatal("the second copy never finished starting");
    return role;
}

// A socket file nobody listens on, as a copy killed with SIGKILL leaves behind.
bool leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class SingleInstanceTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first copy listens; a later one for the same data folder hands over its arguments, bytes as
    // they are, and is told to exit.
    void aLaterStartHandsItsArgumentsToTheRunningCopy()
    {
        test::TemporaryFolder folder;
        const QString sockets = QString::fromStdString(folder.path());
        const QByteArray data = QByteArray::fromStdString(folder / "data");
        SingleInstance running(data, sockets);
        QCOMPARE(running.start({}), SingleInstance::Role::primary);
        QSignalSpy asked(&running, &SingleInstance::activationRequested);

        const QByteArrayList arguments { "/home/me/Downloads", QByteArray("/home/me/\xff\xfe odd", 15) };
        QCOMPARE(startElsewhere(data, sockets, arguments), SingleInstance::Role::secondary);
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).value<QByteArrayList>(), arguments);

        // Again, with nothing to hand over: the window still comes forward.
        QCOMPARE(startElsewhere(data, sockets, {}), SingleInstance::Role::secondary);
        QTRY_COMPARE(asked.count(), 2);
        QVERIFY(asked.at(1).at(0).value<QByteArrayList>().isEmpty());
    }

    // A copy that finishes its work before it quits tells a later start so; the later start waits until
    // that copy's process has gone (its event loop ended first), then runs in its place.
    void aLaterStartWaitsForALeavingCopyAndTakesItsPlace()
    {
        test::TemporaryFolder folder;
        const QString sockets = QString::fromStdString(folder.path());
        const QByteArray data = QByteArray::fromStdString(folder / "data");
        auto running = std::make_unique<SingleInstance>(data, sockets);
        QCOMPARE(running->start({}), SingleInstance::Role::primary);
        QSignalSpy asked(running.get(), &SingleInstance::activationRequested);
        QSignalSpy turnedAway(running.get(), &SingleInstance::laterStartTurnedAway);
        running->setLeaving();

        std::atomic<bool> gone = false;
        std::atomic<bool> startedAfterItWent = false;
        SingleInstance::Role role = SingleInstance::Role::alone;
        const std::unique_ptr<QThread> thread(QThread::create([&] {
            SingleInstance later(data, sockets);
            role = later.start({ "/home/me/Downloads" }, 10'000);
            startedAfterItWent = gone.load();
        }));
        thread->start();
        QVERIFY(turnedAway.wait(20'000));
        // The event loop ends: nobody listens, and the process is still there.
        running->stopListening();
        gone = true;
        running.reset();
        QVERIFY(QTest::qWaitFor([&] { return thread->isFinished(); }, 20'000));
        QCOMPARE(role, SingleInstance::Role::primary);
        QVERIFY(startedAfterItWent);
        QCOMPARE(asked.count(), 0);
    }

    // Each data folder has its own running copy.
    void anotherDataFolderRunsItsOwnCopy()
    {
        test::TemporaryFolder folder;
        const QString sockets = QString::fromStdString(folder.path());
        SingleInstance first(QByteArray::fromStdString(folder / "one"), sockets);
        SingleInstance second(QByteArray::fromStdString(folder / "two"), sockets);
        QVERIFY(first.socketPath() != second.socketPath());
        QCOMPARE(first.start({}), SingleInstance::Role::primary);
        QCOMPARE(second.start({}), SingleInstance::Role::primary);
    }

    // A copy that crashed left its socket behind: the next start takes it over and is reached there.
    void aStaleSocketIsTakenOver()
    {
        test::TemporaryFolder folder;
        const QString sockets = QString::fromStdString(folder.path());
        const QByteArray data = QByteArray::fromStdString(folder / "data");
        SingleInstance running(data, sockets);
        QVERIFY(leaveStaleSocket(running.socketPath()));
        QCOMPARE(running.start({}), SingleInstance::Role::primary);
        QSignalSpy asked(&running, &SingleInstance::activationRequested);
        QCOMPARE(startElsewhere(data, sockets, { "/srv" }), SingleInstance::Role::secondary);
        QTRY_COMPARE(asked.count(), 1);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTests)
#include "SingleInstanceTests.moc"
