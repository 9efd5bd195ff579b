#include "SpacehoundCore/BlockingIO.hpp"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace spacehound::BlockingIO {
namespace {

// How long the end of the process waits for jobs still running before it goes without them.
constexpr std::chrono::seconds exitGrace { 1 };

// The pool behind `submit`. Its bodies block on the disk rather than compute, so it has more threads than
// the machine has processors: callers run up to ten items at once, and a slow volume should not starve
// the rest. It lives as long as the process: a thread may be stuck for good in a read of a mount that
// stopped answering, and the end of the process must not wait for it (see closeWithin).
class Pool {
public:
    explicit Pool(unsigned size)
        : m_size(size)
    {
        m_threads.reserve(size);
        for (unsigned index = 0; index < size; ++index)
            m_threads.emplace_back([this] { work(); });
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Closes the pool at the end of the process. Jobs still queued are dropped (their futures report a
    // broken promise); jobs running are given `grace` to end, and the threads that end are joined. The
    // others are let go, to end with the process: whatever must reach the disk was waited for by its
    // owner before this (the models' writers). The pool itself is never destroyed, since a thread let go
    // still uses it.
    void closeWithin(std::chrono::steady_clock::duration grace)
    {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            dropped.swap(m_jobs);
        }
        m_wake.notify_all();
        m_idle.notify_all();
        dropped.clear();
        std::unique_lock lock(m_mutex);
        const bool allEnded = m_ended.wait_for(lock, grace, [this] { return m_endedCount == m_size; });
        lock.unlock();
        for (auto& thread : m_threads) {
            if (allEnded)
                thread.join();
            else
                thread.detach();
        }
    }

    [[nodiscard]] unsigned size() const { return m_size; }

    void submit(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_closing || (m_jobs.empty() && m_waiting == m_size); });
    }

private:
    void work()
    {
        // Linux keeps 15 bytes of a thread name.
        ::pthread_setname_np(::pthread_self(), "SH blocking-io");
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                if (++m_waiting == m_size && m_jobs.empty())
                    m_idle.notify_all();
                m_wake.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
                --m_waiting;
                if (m_closing) {
                    ++m_endedCount;
                    m_ended.notify_all();
                    return;
                }
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        } // the finished job is destroyed here, before the thread counts itself waiting
    }

    const unsigned m_size;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::condition_variable m_ended;
    unsigned m_waiting = 0;
    unsigned m_endedCount = 0; // threads that left once the pool closed
    std::deque<std::function<void()>> m_jobs;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

unsigned poolSize()
{
    return std::max(16u, 2 * std::thread::hardware_concurrency());
}

// A forked child has none of the pool's threads, and its copy of the pool's condition may count waiters
// that do not exist there, so waking one can block forever: the child makes a pool of its own. Only tests
// fork without exec (to drop privileges before they scan), from one thread, and their children leave with
// _exit, so the abandoned pool is never destroyed.
bool inForkedChild = false;
Pool* childPool = nullptr;
std::atomic<Pool*> startedPool = nullptr;

void forgetThePoolInTheChild()
{
    inForkedChild = true;
    childPool = nullptr; // a grandchild cannot use its parent's either
}

// Closes the shared pool when the process ends (it is destroyed with the other statics).
struct ClosingAtExit {
    ClosingAtExit() = default;
    ClosingAtExit(const ClosingAtExit&) = delete;
    ClosingAtExit& operator=(const ClosingAtExit&) = delete;
    ~ClosingAtExit()
    {
        if (!inForkedChild)
            startedPool.load()->closeWithin(exitGrace);
    }
};

Pool& pool()
{
    static Pool& shared = *new Pool(poolSize());
    static const int watchingForks = [] {
        startedPool = &shared;
        return ::pthread_atfork(nullptr, nullptr, forgetThePoolInTheChild);
    }();
    (void)watchingForks;
    static const ClosingAtExit closing;
    if (!inForkedChild)
        return shared;
    if (!childPool)
        childPool = new Pool(poolSize());
    return *childPool;
}

// What the lanes of one bounded run share. Pool lanes may start after the caller has returned (when the
// pool was busy), so they hold this by shared pointer and find it closed; only lanes that started before
// it closed touch the caller's `work`.
class BoundedRun {
public:
    BoundedRun(std::size_t count, const std::function<void(std::size_t)>& work, std::stop_token stop)
        : m_count(count)
        , m_work(work)
        , m_stop(std::move(stop))
    {
    }

    void runPoolLane()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_closed)
                return;
            ++m_running;
        }
        takeItems();
        {
            std::lock_guard lock(m_mutex);
            --m_running;
        }
        m_laneFinished.notify_all();
    }

    // The caller's own lane, then the wait for the pool lanes that started; those not started by then
    // will find nothing to do.
    void runCallerLane()
    {
        takeItems();
        std::unique_lock lock(m_mutex);
        m_closed = true;
        m_laneFinished.wait(lock, [this] { return m_running == 0; });
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    void takeItems()
    {
        for (;;) {
            if (m_stop.stop_requested() || m_failed.load())
                return;
            const std::size_t index = m_next.fetch_add(1);
            if (index >= m_count)
                return;
            try {
                m_work(index);
            } catch (...) {
                std::lock_guard lock(m_mutex);
                if (!m_error)
                    m_error = std::current_exception();
                m_failed = true;
                return;
            }
        }
    }

    const std::size_t m_count;
    const std::function<void(std::size_t)>& m_work;
    const std::stop_token m_stop;
    std::atomic<std::size_t> m_next = 0;
    std::atomic<bool> m_failed = false;
    std::mutex m_mutex;
    std::condition_variable m_laneFinished;
    int m_running = 0;
    bool m_closed = false;
    std::exception_ptr m_error;
};

} // namespace

unsigned threadCount()
{
    return pool().size();
}

void submit(std::function<void()> job)
{
    pool().submit(std::move(job));
}

void waitUntilIdle()
{
    if (inForkedChild) {
        if (childPool)
            childPool->waitUntilIdle();
    } else if (Pool* shared = startedPool.load()) {
        shared->waitUntilIdle();
    }
}

namespace detail {

void runBounded(
    std::size_t count, int limit, const std::function<void(std::size_t)>& work, std::stop_token stop)
{
    if (count == 0)
        return;
    const std::size_t lanes = std::min(count, static_cast<std::size_t>(std::max(limit, 1)));
    auto run = std::make_shared<BoundedRun>(count, work, std::move(stop));
    for (std::size_t lane = 1; lane < lanes; ++lane)
        submit([run] { run->runPoolLane(); });
    run->runCallerLane();
}

} // namespace detail

} // namespace spacehound::BlockingIO
