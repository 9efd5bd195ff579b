#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <latch>
#include <memory>
#include <semaphore>
#include <string>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/SerialWriter.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 60000;
constexpr const char* stuckPipeVariable = "SPACEHOUND_TEST_STUCK_PIPE";

// Opens the pipe at `path` as a plain reader does, after counting down `started`: the open waits for a
// writer, and none comes, as a read of a mount that stopped answering never returns.
void readStuck(const std::string& path, std::latch& started)
{
    started.count_down();
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file >= 0)
        ::close(file);
}

// The child of theProgramEndsWithoutWaitingOnAStuckRead: reads that never end on both pools of background
// work, a write that ends, and then the end of the program, as when someone quits.
void runStuckReadsThenEnd(const std::string& pipe)
{
    auto started = std::make_shared<std::latch>(2);
    BackgroundTask task;
    task.start([pipe, started](std::stop_token) { readStuck(pipe, *started); }, [] {});
    BlockingIO::submit([pipe, started] { readStuck(pipe, *started); });
    SerialWriter writer;
    writer.submit([written = pipe + ".written"] {
        if (::close(::open(written.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)) != 0)
            qFatal("the write failed");
    });
    started->wait();
    // The writers are flushed, as the models do when they go; the reads are left as they are.
    writer.waitUntilIdle();
}

} // namespace

class BackgroundTaskTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appliesTheResultOnTheMainThread()
    {
        BackgroundTask task;
        QThread* workThread = nullptr;
        QThread* applyThread = nullptr;
        int applied = -1;
        task.start(
            [&](std::stop_token) {
                workThread = QThread::currentThread();
                return 42;
            },
            [&](int value) {
                applyThread = QThread::currentThread();
                applied = value;
            });
        QVERIFY(task.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(applied, 42, 10000);
        QVERIFY(workThread != QThread::currentThread());
        QCOMPARE(applyThread, QThread::currentThread());
        QVERIFY(!task.isRunning());
    }

    void startingAgainCancelsThePreviousTask()
    {
        BackgroundTask task;
        std::binary_semaphore release(0);
        std::atomic<bool> firstSawStop = false;
        int firstApplied = 0;
        int secondApplied = 0;
        task.start(
            [&](std::stop_token token) {
                release.acquire();
                firstSawStop = token.stop_requested();
            },
            [&] { ++firstApplied; });
        task.start([](std::stop_token) { return 2; }, [&](int value) { secondApplied = value; });
        release.release();
        QTRY_COMPARE_WITH_TIMEOUT(secondApplied, 2, 10000);
        backgroundPool().waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(firstSawStop);
        QCOMPARE(firstApplied, 0);
    }

    void cancelledWorkIsNotApplied()
    {
        BackgroundTask task;
        std::binary_semaphore release(0);
        int applied = 0;
        task.start([&](std::stop_token) { release.acquire(); }, [&] { ++applied; });
        task.cancel();
        QVERIFY(!task.isRunning());
        release.release();
        backgroundPool().waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(applied, 0);
    }

    void destroyingTheSlotWhileWorkRunsIsSafe()
    {
        auto task = std::make_unique<BackgroundTask>();
        std::binary_semaphore release(0);
        auto applied = std::make_shared<int>(0);
        task->start(
            [&](std::stop_token) {
                release.acquire();
                return std::make_unique<int>(7);
            },
            [applied](std::unique_ptr<int> value) { *applied = *value; });
        task.reset();
        release.release();
        backgroundPool().waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(*applied, 0);
    }

    // Once its writes are done, the program ends without waiting on work that only reads: a child whose
    // background task and blocking-I/O job are stuck opening a pipe nobody writes ends promptly and well.
    void theProgramEndsWithoutWaitingOnAStuckRead()
    {
        if (qEnvironmentVariableIsSet(stuckPipeVariable)) {
            runStuckReadsThenEnd(qEnvironmentVariable(stuckPipeVariable).toStdString());
            return;
        }
        const test::TemporaryFolder folder;
        const std::string pipe = folder / "stuck";
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(stuckPipeVariable, QString::fromStdString(pipe));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { "theProgramEndsWithoutWaitingOnAStuckRead" });
        QVERIFY(child.waitForStarted(generousMs));
        if (!child.waitForFinished(generousMs)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the program waited on its stuck reads");
        }
        QVERIFY2(
            child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
        QVERIFY(QFile::exists(QString::fromStdString(pipe + ".written")));
    }

    void postsQueuedBeforeDestructionAreDropped()
    {
        auto poster = std::make_unique<MainThreadPoster>();
        const MainThreadPoster::Handle handle = poster->handle();
        int calls = 0;
        handle.post([&] { ++calls; });
        poster.reset();
        handle.post([&] { ++calls; });
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(BackgroundTaskTests)
#include "BackgroundTaskTests.moc"
