#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <latch>
#include <memory>
#include <semaphore>

#include "App/Models/BackgroundTask.hpp"

using namespace spacehound;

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
        QThreadPool::globalInstance()->waitForDone();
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
        QThreadPool::globalInstance()->waitForDone();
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
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(*applied, 0);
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
