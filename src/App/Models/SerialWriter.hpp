#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace spacehound {

// Runs a model's file writes one at a time, in the order they were submitted, on the blocking-I/O pool,
// so that a slow earlier write can never land after a later one. Jobs must capture what they write by
// value. Submitting and waiting happen on the main thread.
class SerialWriter {
public:
    SerialWriter();
    SerialWriter(const SerialWriter&) = delete;
    SerialWriter& operator=(const SerialWriter&) = delete;

    void submit(std::function<void()> job);
    // Blocks until every job submitted so far has run.
    void waitUntilIdle();

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable idle;
        std::deque<std::function<void()>> jobs;
        bool draining = false;
    };
    static void drain(const std::shared_ptr<Queue>& queue);

    // Shared with the draining pool thread, which may outlive the writer.
    std::shared_ptr<Queue> m_queue;
};

} // namespace spacehound
