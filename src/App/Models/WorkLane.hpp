#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "App/Models/BackgroundTask.hpp"
#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {

// Runs a model's jobs on the blocking-I/O pool, at most `limit` at a time, in the order they were queued,
// and hands each result to the main thread. Heavy work (encoding media) waits its turn here rather than on
// a pool thread, so the pool stays free for the rest of the program. A job still waiting when the lane goes
// away never starts; a running one finishes, and its result is dropped. Used on the main thread.
class WorkLane {
public:
    explicit WorkLane(int limit);
    WorkLane(const WorkLane&) = delete;
    WorkLane& operator=(const WorkLane&) = delete;

    // When its turn comes, and if `wanted()` (asked on the main thread then) still says so, runs `work()` off
    // the main thread, then `apply(result)` on the main thread while the lane lives.
    template <class Work, class Apply> void run(Work work, Apply apply, std::function<bool()> wanted = {})
    {
        m_waiting.push_back(
            { std::move(wanted), [this, work = std::move(work), apply = std::move(apply)]() mutable {
                 auto poster = m_poster.handle();
                 BlockingIO::submit([work = std::move(work), apply = std::move(apply), poster,
                                        running = m_running, lane = this]() mutable {
                     auto result = work();
                     poster.post([lane, apply = std::move(apply), result = std::move(result)]() mutable {
                         apply(std::move(result));
                         lane->finished();
                     });
                     running->leave();
                 });
             } });
        startMore();
    }

    // Blocks until none of the jobs that started is still running.
    void waitForRunning();

private:
    struct Job {
        std::function<bool()> wanted;
        std::function<void()> start;
    };
    // Shared with the pool threads, which may outlive the lane.
    struct Running {
        std::mutex mutex;
        std::condition_variable idle;
        int count = 0;

        void enter();
        void leave();
    };

    void startMore();
    void finished();

    int m_limit;
    int m_active = 0; // started and not yet applied
    std::deque<Job> m_waiting;
    std::shared_ptr<Running> m_running = std::make_shared<Running>();
    MainThreadPoster m_poster;
};

} // namespace spacehound
