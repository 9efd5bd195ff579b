#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Platform/ProcFileSystem.hpp"
#include "Platform/RunningApplications.hpp"
#include "Platform/SysFileSystem.hpp"
#include "SpacehoundCore/Time.hpp"
#include "SystemMonitor/SamplerReaders.hpp"
#include "SystemMonitor/SystemSample.hpp"

namespace spacehound {

using RunningApplicationsProvider = std::function<std::vector<Platform::RunningApplication>()>;

// Where a sampler reads from. The defaults read this machine, with no running applications.
struct SamplerSources {
    Platform::ProcFileSystem proc;
    Platform::SysFileSystem sys;
    RunningApplicationsProvider runningApplications; // asked once per reading; unset means none
    Clock clock = systemClock();
};

// Takes readings of the machine: processor shares, memory, swap and pressure, disk and network
// throughput, the battery, the thermal state, and the processor time and memory of every process. Rates
// compare with the previous reading, so the sampler keeps its counters between calls. Not thread-safe: its
// owner (the monitor service) makes one call at a time.
class SystemSampler {
public:
    explicit SystemSampler(SamplerSources sources = {});

    // One reading, with at most `top` processes in each top list.
    [[nodiscard]] SystemSample sample(int top);

private:
    struct CPUShares {
        double usage = 0;
        double user = 0;
        double system = 0;
    };
    struct MemoryFigures {
        std::uint64_t used = 0;
        std::uint64_t compressed = 0;
        std::uint64_t wired = 0;
        std::uint64_t swapUsed = 0;
    };
    // A process's processor time at the previous reading, with its start time so that a later process
    // given the same pid is not measured against it.
    struct ProcessTime {
        std::uint64_t startTicks = 0;
        std::uint64_t nanoseconds = 0;
    };

    [[nodiscard]] CPUShares cpuLoad();
    [[nodiscard]] MemoryFigures memoryFigures() const;
    [[nodiscard]] std::vector<ProcessSample> processes(double elapsed);
    [[nodiscard]] std::string processName(pid_t pid, const std::string& kernelName) const;

    SamplerReaders m_readers;
    RunningApplicationsProvider m_runningApplications;
    Clock m_clock;
    std::uint64_t m_physicalMemory = 0;
    std::optional<Platform::CPUTicks> m_previousCPU;
    std::optional<DiskCounters> m_previousDisk;
    std::optional<NetworkCounters> m_previousNetwork;
    std::optional<Date> m_previousDate;
    std::unordered_map<pid_t, ProcessTime> m_previousProcessTimes;
};

} // namespace spacehound
