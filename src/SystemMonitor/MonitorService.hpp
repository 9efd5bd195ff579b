#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "SpacehoundCore/Time.hpp"
#include "SystemMonitor/SystemSample.hpp"
#include "SystemMonitor/SystemSampler.hpp"

namespace spacehound {

// The one owner of the system sampler and of the processor and memory history of every application seen
// running: each reading adds one point per bundle identifier (its processes summed), and each identifier
// keeps its last `historyLimit` points. Its operations take one lock, so readings and history queries run
// one at a time from any thread. Streams of readings run on threads of their own.
class MonitorService {
public:
    // One application at one reading.
    struct AppUsagePoint {
        Date date; // of the reading
        double cpuPercent = 0; // summed over the application's processes, percent of one processor
        std::uint64_t memoryBytes = 0; // summed likewise

        friend bool operator==(const AppUsagePoint&, const AppUsagePoint&) = default;
    };

    class SampleStream;

    // A limit below 0 counts as 0.
    explicit MonitorService(int historyLimit, SamplerSources sources = {});

    // Takes one reading (top lists of 8), records it and returns it.
    SystemSample sample();

    // The points kept for a bundle identifier, oldest first; empty for one never seen. An application that
    // quit keeps its points.
    [[nodiscard]] std::vector<AppUsagePoint> history(const std::string& bundleIdentifier) const;

    // Starts a producer thread that takes a reading at once and then one `interval` after the end of each
    // reading, recording each, until the stream is cancelled or dropped. Several streams may run at once;
    // they share the sampler and the history, and each of their readings is recorded. The stream may
    // outlive the service.
    [[nodiscard]] SampleStream samples(std::chrono::milliseconds interval);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The readings of one producer, in order. Every reading waits in an unbounded buffer until it is taken, so a
// slow consumer misses none. Cancelling stops the producer (within the reading in progress) and drops what
// was not taken. Used from one consumer thread; another thread ends it through the stop token of `next`.
class MonitorService::SampleStream {
public:
    SampleStream(SampleStream&&) noexcept;
    SampleStream& operator=(SampleStream&&) noexcept;
    ~SampleStream(); // cancels

    // Waits for the next reading. Nothing once the stream is cancelled; a stop requested while waiting
    // cancels the stream.
    [[nodiscard]] std::optional<SystemSample> next(std::stop_token stop = {});

    // Stops the producer and waits until it has ended: no reading is taken or recorded after this returns.
    void cancel();

private:
    friend class MonitorService;
    struct Channel;
    SampleStream(std::shared_ptr<State> state, std::chrono::milliseconds interval);

    std::shared_ptr<Channel> m_channel;
    std::jthread m_producer;
};

} // namespace spacehound
