#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {

// Delivers calls from any thread to the main thread for as long as its owner lives. Once the poster is
// destroyed, calls made afterwards are dropped and calls already queued are discarded with the receiver.
class MainThreadPoster {
public:
    MainThreadPoster();
    ~MainThreadPoster();
    MainThreadPoster(const MainThreadPoster&) = delete;
    MainThreadPoster& operator=(const MainThreadPoster&) = delete;

    // A handle that worker threads keep; posting through it after the poster died does nothing.
    class Handle {
    public:
        // Takes any callable, move-only ones included.
        template <class Call> void post(Call call) const
        {
            postFunction([holder = std::make_shared<Call>(std::move(call))] { (*holder)(); });
        }

    private:
        void postFunction(std::function<void()> call) const;
        friend class MainThreadPoster;
        struct Shared {
            std::mutex mutex;
            QObject* receiver = nullptr;
        };
        std::shared_ptr<Shared> m_shared;
    };

    [[nodiscard]] Handle handle() const { return m_handle; }
    template <class Call> void post(Call call) const { m_handle.post(std::move(call)); }

private:
    std::unique_ptr<QObject> m_receiver;
    Handle m_handle;
};

// Runs `work` on the engine's blocking-I/O pool, then `apply` with its result on the main thread, unless
// the poster's owner went away meanwhile.
template <class Work, class Apply>
void runThenApply(const MainThreadPoster::Handle& poster, Work work, Apply apply)
{
    BlockingIO::submit([poster, work = std::move(work), apply = std::move(apply)]() mutable {
        auto result = work();
        poster.post(
            [apply = std::move(apply), result = std::move(result)]() mutable { apply(std::move(result)); });
    });
}

// The threads of the models' background work: the tasks below, and the freeing and warming up of scan
// trees. Such work only reads (it scans, measures, searches, previews), so the end of the program gives it
// a second and then goes without it: a read stuck on a mount that stopped answering never keeps the program
// alive, as it would on Qt's global pool, which the application object waits for to the end.
[[nodiscard]] QThreadPool& backgroundPool();

// One slot of background work of a model: engine work that runs on the background pool, off the main
// thread, and whose result is applied on the main thread. Starting again cancels the previous task (its
// stop token is requested) and its result is never applied; so is the result of a cancelled task and of
// any task whose slot (and so model) was destroyed. The slot lives in the model, on the main thread.
class BackgroundTask {
public:
    BackgroundTask() = default;
    ~BackgroundTask() { cancel(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Runs work(std::stop_token) off the main thread, then apply(result) on the main thread if this task is
    // still the slot's current one and was not cancelled. Work that returns void has apply() called.
    template <class Work, class Apply> void start(Work work, Apply apply)
    {
        cancel();
        const std::uint64_t generation = ++m_generation;
        std::stop_source stop;
        m_stop = stop;
        m_running = true;
        auto poster = m_poster.handle();
        auto deliver = [this, generation, stop](auto&& applyResult) {
            // Runs on the main thread, and only while this slot exists (the poster dies with it).
            if (generation != m_generation || stop.stop_requested())
                return;
            m_running = false;
            applyResult();
        };
        auto run = [work = std::move(work), apply = std::move(apply), poster, deliver,
                       token = stop.get_token()]() mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&, std::stop_token>>) {
                work(token);
                poster.post([deliver, apply = std::move(apply)]() mutable { deliver([&] { apply(); }); });
            } else {
                auto result = work(token);
                poster.post([deliver, apply = std::move(apply), result = std::move(result)]() mutable {
                    deliver([&] { apply(std::move(result)); });
                });
            }
        };
        // The pool wants a copyable function; the work and its result may be move-only.
        backgroundPool().start([holder = std::make_shared<decltype(run)>(std::move(run))] { (*holder)(); });
    }

    // Requests the running task to stop; its result will not be applied.
    void cancel()
    {
        m_stop.request_stop();
        m_running = false;
    }

    // True from start until the result is applied or the task is cancelled.
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    MainThreadPoster m_poster;
    std::stop_source m_stop { std::nostopstate };
    std::uint64_t m_generation = 0;
    bool m_running = false;
};

} // namespace spacehound
