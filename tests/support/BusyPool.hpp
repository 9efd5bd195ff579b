#pragma once

#include <future>

#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound::test {

// Holds every thread of the blocking-I/O pool until released, so that work queued meanwhile waits and then
// starts together.
class BusyPool {
public:
    BusyPool()
    {
        for (unsigned thread = 0; thread < BlockingIO::threadCount(); ++thread)
            BlockingIO::submit([opened = m_opened] { opened.wait(); });
    }
    ~BusyPool() { release(); }
    BusyPool(const BusyPool&) = delete;
    BusyPool& operator=(const BusyPool&) = delete;

    void release()
    {
        if (!m_released)
            m_open.set_value();
        m_released = true;
    }

private:
    std::promise<void> m_open;
    std::shared_future<void> m_opened = m_open.get_future().share();
    bool m_released = false;
};

} // namespace spacehound::test
