#include "App/Models/BackgroundTask.hpp"

#include <QCoreApplication>

namespace spacehound {

namespace {

// How long the end of the program waits for background work still running before it goes without it.
constexpr int exitGraceMs = 1000;

QThreadPool* sharedBackgroundPool = nullptr;

void waitForBackgroundWorkAMoment()
{
    sharedBackgroundPool->waitForDone(exitGraceMs);
}

} // namespace

QThreadPool& backgroundPool()
{
    // Never destroyed: a thread still in its work when the program ends uses the pool to the last.
    static QThreadPool* const pool = [] {
        sharedBackgroundPool = new QThreadPool;
        qAddPostRoutine(waitForBackgroundWorkAMoment);
        return sharedBackgroundPool;
    }();
    return *pool;
}

MainThreadPoster::MainThreadPoster()
    : m_receiver(std::make_unique<QObject>())
{
    m_handle.m_shared = std::make_shared<Handle::Shared>();
    m_handle.m_shared->receiver = m_receiver.get();
}

MainThreadPoster::~MainThreadPoster()
{
    std::lock_guard lock(m_handle.m_shared->mutex);
    m_handle.m_shared->receiver = nullptr;
    // m_receiver is destroyed after this, taking every call still queued for it along.
}

void MainThreadPoster::Handle::postFunction(std::function<void()> call) const
{
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->receiver)
        QMetaObject::invokeMethod(m_shared->receiver, std::move(call), Qt::QueuedConnection);
}

} // namespace spacehound
