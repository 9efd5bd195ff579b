#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ProcFileSystem.hpp"
#include "Platform/SysFileSystem.hpp"
#include "SystemMonitor/BatteryInfo.hpp"
#include "SystemMonitor/MemoryPressure.hpp"
#include "SystemMonitor/ThermalLevel.hpp"

namespace spacehound {

struct DiskCounters {
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesWritten = 0;

    friend bool operator==(const DiskCounters&, const DiskCounters&) = default;
};

struct NetworkCounters {
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;

    friend bool operator==(const NetworkCounters&, const NetworkCounters&) = default;
};

// The readers a sampler calls once per reading, over the /proc and /sys trees it was given. They keep
// nothing between calls and never fail: what cannot be read gives 0, a neutral level or nothing.
class SamplerReaders {
public:
    SamplerReaders(Platform::ProcFileSystem proc, Platform::SysFileSystem sys);

    [[nodiscard]] const Platform::ProcFileSystem& proc() const { return m_proc; }
    [[nodiscard]] const Platform::SysFileSystem& sys() const { return m_sys; }

    // Bytes read and written by the whole disks since boot; the sums wrap at 2^64.
    [[nodiscard]] DiskCounters diskCounters() const;
    // Bytes received and sent by every interface but loopback since it came up; the sums wrap at 2^64.
    [[nodiscard]] NetworkCounters networkCounters() const;
    [[nodiscard]] MemoryPressure memoryPressure() const;
    // The first system battery (not a mouse's or a keyboard's); nothing on a machine without one.
    [[nodiscard]] std::optional<BatteryInfo> battery() const;
    [[nodiscard]] ThermalLevel thermalLevel() const;
    // The last part of the process's executable path, as bytes; nothing when the path cannot be read.
    [[nodiscard]] std::optional<std::string> executableName(pid_t pid) const;

    // The rules, apart from the files.
    // From pressure stall figures: full waits 10% of the time or more is critical, some waits that much
    // is a warning; no figures is normal.
    [[nodiscard]] static MemoryPressure pressureLevel(const std::optional<Platform::PressureStall>& stall);
    [[nodiscard]] static BatteryInfo batteryInfo(const Platform::PowerSupply& battery, bool onACPower);
    // Full over design capacity, a design below 2 counting as 1, at most 1.0; nothing without both.
    [[nodiscard]] static std::optional<double> health(
        std::optional<std::int64_t> full, std::optional<std::int64_t> design);
    // The level of the highest trip point any zone has reached: "critical" critical, "hot" serious,
    // "passive" fair; nominal otherwise.
    [[nodiscard]] static ThermalLevel thermalLevel(const std::vector<Platform::ThermalZone>& zones);

private:
    Platform::ProcFileSystem m_proc;
    Platform::SysFileSystem m_sys;
};

} // namespace spacehound
