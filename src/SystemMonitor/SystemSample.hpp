#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "SpacehoundCore/Time.hpp"
#include "SystemMonitor/BatteryInfo.hpp"
#include "SystemMonitor/MemoryPressure.hpp"
#include "SystemMonitor/ProcessSample.hpp"
#include "SystemMonitor/ThermalLevel.hpp"

namespace spacehound {

// One reading of the machine. Shares, rates and processor percentages compare with the previous reading
// of the same sampler and are 0 in its first.
struct SystemSample {
    Date date; // when the reading started
    double cpuUsage = 0; // busy share of all processors, 0...1
    double cpuUser = 0; // user and nice time, 0...1
    double cpuSystem = 0; // kernel time, 0...1
    std::uint64_t memoryUsed = 0;
    std::uint64_t memoryTotal = 0;
    std::uint64_t memoryCompressed = 0;
    std::uint64_t memoryWired = 0;
    std::uint64_t swapUsed = 0;
    MemoryPressure pressure = MemoryPressure::normal;
    double diskReadPerSecond = 0;
    double diskWritePerSecond = 0;
    double networkInPerSecond = 0; // every interface but loopback
    double networkOutPerSecond = 0;
    std::optional<BatteryInfo> battery;
    ThermalLevel thermal = ThermalLevel::nominal;
    std::vector<ProcessSample> topByCPU; // highest cpuPercent first, ties in process-list order
    std::vector<ProcessSample> topByMemory; // highest memoryBytes first, ties in process-list order
    std::vector<ProcessSample> apps; // the processes with a bundle identifier, in process-list order

    friend bool operator==(const SystemSample&, const SystemSample&) = default;
};

} // namespace spacehound
