/*
 * Takes system readings, on request or on a stream's own thread, and keeps a bounded history for
 * each application. Direct calls and streams go through the same shared `State`, whose mutex
 * covers both sampling and recording. A stream's producer then pushes each reading into a
 * `Channel`, where `next` waits for it; the channel has its own mutex, so a waiting consumer
 * doesn't hold up the sampler.
 */
#include "SystemMonitor/MonitorService.hpp"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace spacehound {
namespace {

constexpr int topCount = 8;

} // namespace

struct MonitorService::State {
    State(int limit, SamplerSources sources)
        : sampler(std::move(sources))
        , historyLimit(std::max(limit, 0))
    {
    }

    SystemSample sample()
    {
        // Held over both steps, so readings enter the history in the order they were taken.
        std::lock_guard lock(mutex);
        SystemSample reading = sampler.sample(topCount);
        record(reading);
        return reading;
    }

    // One point per bundle identifier, its processes added together, appended to that identifier's list.
    void record(const SystemSample& reading)
    {
        std::map<std::string, AppUsagePoint> points;
        for (const auto& process : reading.apps) {
            if (!process.bundleIdentifier)
                continue;
            // The first process of an application creates a zeroed point and later ones add to it:
            // two processes at 12% and 5% give one point of 17%.
            auto& point = points[*process.bundleIdentifier];
            point.date = reading.date;
            point.cpuPercent += process.cpuPercent;
            point.memoryBytes += process.memoryBytes;
        }
        for (const auto& [identifier, point] : points) {
            auto& list = history[identifier];
            list.push_back(point);
            // With a limit of 0 the point just added is removed again, leaving an empty list.
            while (list.size() > static_cast<std::size_t>(historyLimit))
                list.pop_front();
        }
    }

    mutable std::mutex mutex;
    SystemSampler sampler;
    std::map<std::string, std::deque<AppUsagePoint>, std::less<>> history;
    const int historyLimit;
};

struct MonitorService::SampleStream::Channel {
    void push(SystemSample reading)
    {
        {
            std::lock_guard lock(mutex);
            // A reading that arrives after closing is dropped, so the emptied queue stays empty.
            if (closed)
                return;
            readings.push_back(std::move(reading));
        }
        arrived.notify_one();
    }

    void close()
    {
        {
            std::lock_guard lock(mutex);
            closed = true;
            readings.clear();
        }
        arrived.notify_all();
    }

    std::mutex mutex;
    // The `_any` variant is needed because its waits accept a stop token.
    std::condition_variable_any arrived;
    std::deque<SystemSample> readings;
    bool closed = false;
};

MonitorService::MonitorService(int historyLimit, SamplerSources sources)
    : m_state(std::make_shared<State>(historyLimit, std::move(sources)))
{
}

SystemSample MonitorService::sample()
{
    return m_state->sample();
}

std::vector<MonitorService::AppUsagePoint> MonitorService::history(const std::string& bundleIdentifier) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->history.find(bundleIdentifier);
    if (found == m_state->history.end())
        return {};
    return { found->second.begin(), found->second.end() };
}

MonitorService::SampleStream MonitorService::samples(std::chrono::milliseconds interval)
{
    return SampleStream(m_state, interval);
}

MonitorService::SampleStream::SampleStream(std::shared_ptr<State> state, std::chrono::milliseconds interval)
    : m_channel(std::make_shared<Channel>())
{
    // The thread holds shared pointers to the state and channel, never the stream itself, so the
    // stream can be moved and the service can go away while it runs.
    m_producer
        = std::jthread([state = std::move(state), channel = m_channel, interval](std::stop_token stop) {
              ::pthread_setname_np(::pthread_self(), "SH monitor");
              std::mutex pause;
              std::condition_variable_any never;
              while (!stop.stop_requested()) {
                  channel->push(state->sample());
                  std::unique_lock lock(pause);
                  // Nothing notifies this condition and its predicate stays false, so the wait
                  // ends only after the interval or at once on a stop request.
                  never.wait_for(lock, stop, interval, [] { return false; });
              }
          });
}

MonitorService::SampleStream::SampleStream(SampleStream&&) noexcept = default;

MonitorService::SampleStream& MonitorService::SampleStream::operator=(SampleStream&& other) noexcept
{
    if (this != &other) {
        // The old producer must end before its channel is replaced.
        cancel();
        m_channel = std::move(other.m_channel);
        m_producer = std::move(other.m_producer);
    }
    return *this;
}

MonitorService::SampleStream::~SampleStream()
{
    cancel();
}

void MonitorService::SampleStream::cancel()
{
    // A stream already cancelled or moved from has no thread to join, so repeated calls do no
    // harm.
    if (m_producer.joinable()) {
        m_producer.request_stop();
        m_producer.join();
    }
    if (m_channel)
        m_channel->close();
}

std::optional<SystemSample> MonitorService::SampleStream::next(std::stop_token stop)
{
    if (!m_channel)
        return std::nullopt;
    std::unique_lock lock(m_channel->mutex);
    m_channel->arrived.wait(lock, stop, [&] { return m_channel->closed || !m_channel->readings.empty(); });
    // A requested stop wins over readings still queued; they are dropped by the cancel below.
    if (!stop.stop_requested() && !m_channel->readings.empty()) {
        SystemSample reading = std::move(m_channel->readings.front());
        m_channel->readings.pop_front();
        return reading;
    }
    // `cancel` closes the channel, which locks this same mutex, and the producer may need it to
    // finish its last push. Holding it here would deadlock.
    lock.unlock();
    cancel();
    return std::nullopt;
}

} // namespace spacehound
