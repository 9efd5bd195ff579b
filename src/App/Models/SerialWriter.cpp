/*
 * Keeps jobs in a mutex-guarded queue that at most one pool task empties at a time; `draining`
 * tells submit whether such a task exists and waitUntilIdle whether to sleep.
 */
#include "App/Models/SerialWriter.hpp"

#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {

SerialWriter::SerialWriter()
    : m_queue(std::make_shared<Queue>())
{
}

void SerialWriter::submit(std::function<void()> job)
{
    std::lock_guard lock(m_queue->mutex);
    m_queue->jobs.push_back(std::move(job));
    if (m_queue->draining)
        return;
    m_queue->draining = true;
    BlockingIO::submit([queue = m_queue] { drain(queue); });
}

void SerialWriter::waitUntilIdle()
{
    std::unique_lock lock(m_queue->mutex);
    m_queue->idle.wait(lock, [&] { return !m_queue->draining; });
}

void SerialWriter::drain(const std::shared_ptr<Queue>& queue)
{
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(queue->mutex);
            // Checking for empty and clearing `draining` under one lock means a job submitted
            // meanwhile is either taken here or starts a new drain.
            if (queue->jobs.empty()) {
                queue->draining = false;
                queue->idle.notify_all();
                return;
            }
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        // Runs unlocked, so submit can add jobs meanwhile.
        job();
    }
}

} // namespace spacehound
