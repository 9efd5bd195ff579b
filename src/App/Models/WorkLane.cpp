/*
 * Counts started jobs twice: m_active until the result is applied on the main thread, and
 * Running's locked count until the pool work ends, so waitForRunning can block the main thread
 * without needing an apply to run there.
 */
#include "App/Models/WorkLane.hpp"

#include <algorithm>

namespace spacehound {

WorkLane::WorkLane(int limit)
    : m_limit(std::max(limit, 1))
{
}

void WorkLane::waitForRunning()
{
    std::unique_lock lock(m_running->mutex);
    m_running->idle.wait(lock, [&] { return m_running->count == 0; });
}

void WorkLane::Running::enter()
{
    std::lock_guard lock(mutex);
    ++count;
}

void WorkLane::Running::leave()
{
    {
        std::lock_guard lock(mutex);
        --count;
    }
    idle.notify_all();
}

void WorkLane::startMore()
{
    while (m_active < m_limit && !m_waiting.empty()) {
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        // An unwanted job is dropped without taking a slot.
        if (job.wanted && !job.wanted())
            continue;
        ++m_active;
        m_running->enter();
        job.start();
    }
}

void WorkLane::finished()
{
    --m_active;
    startMore();
}

} // namespace spacehound
