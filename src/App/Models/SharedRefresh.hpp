#pragma once

#include <functional>
#include <stop_token>
#include <utility>

#include "App/Models/BackgroundTask.hpp"

namespace spacehound {

// A background read that several parts of the program ask to have done again (the volumes, asked for by
// the pages after a scan or a cleanup and by menus as they open). The asks made in one turn of the event
// loop cost one read. An ask made while a read runs is answered by one more read once it ends, since the
// running one may have looked before the change the asker wants to see (the space a cleanup freed). Each
// read's result goes to `apply` on the main thread. Lives on the main thread, in the model that owns it.
template <class Value> class SharedRefresh {
public:
    // `read` runs off the main thread, possibly on a new thread each time: it must share no state.
    SharedRefresh(std::function<Value()> read, std::function<void(Value)> apply)
        : m_read(std::move(read))
        , m_apply(std::move(apply))
    {
    }
    SharedRefresh(const SharedRefresh&) = delete;
    SharedRefresh& operator=(const SharedRefresh&) = delete;

    void request()
    {
        if (m_task.isRunning()) {
            m_askedDuringRead = true;
            return;
        }
        if (m_queued)
            return;
        m_queued = true;
        m_poster.post([this] { start(); });
    }

private:
    void start()
    {
        m_queued = false;
        m_askedDuringRead = false;
        m_task.start([read = m_read](std::stop_token) { return read(); },
            [this](Value value) {
                m_apply(std::move(value));
                if (m_askedDuringRead)
                    request();
            });
    }

    std::function<Value()> m_read;
    std::function<void(Value)> m_apply;
    bool m_queued = false;
    bool m_askedDuringRead = false;
    BackgroundTask m_task;
    // Last, so it goes first: a read queued for the next turn never starts once the owner is going.
    MainThreadPoster m_poster;
};

} // namespace spacehound
