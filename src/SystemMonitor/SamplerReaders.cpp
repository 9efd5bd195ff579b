/*
 * Turns kernel figures from the proc and sys file systems into the monitor's disk, network, memory
 * pressure, battery and thermal values. The member functions without arguments fetch the raw
 * entries; the interpretation of pressure, battery and thermal data sits in functions that take
 * those entries as parameters and read no files. Nothing is kept between calls, and the disk and
 * network figures are plain sums of counters, so a rate needs the difference of two readings.
 */
#include "SystemMonitor/SamplerReaders.hpp"

#include <algorithm>
#include <cmath>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

constexpr double pressureThreshold = 10; // percent of the last 10 seconds

bool isDeviceScoped(const Platform::PowerSupply& supply)
{
    // Batteries of mice, keyboards and the like say "Device"; the system's own say "System" or nothing.
    return supply.text("scope") == "Device";
}

// The charge as a (current, maximum) pair: the kernel's capacity percentage, else the energy or charge
// figures. Neither gives (0, 100).
std::pair<double, double> chargeLevels(const Platform::PowerSupply& battery)
{
    if (const auto capacity = battery.integer("capacity"))
        return { static_cast<double>(*capacity), 100.0 };
    // Both figures must come from the same pair, since energy and charge use different units. A
    // full value below 1 is raised to 1, so the caller can divide by it.
    for (const auto& [now, full] :
        { std::pair { "energy_now", "energy_full" }, std::pair { "charge_now", "charge_full" } }) {
        const auto current = battery.integer(now);
        const auto maximum = battery.integer(full);
        if (current && maximum)
            return { static_cast<double>(*current),
                static_cast<double>(std::max<std::int64_t>(*maximum, 1)) };
    }
    return { 0.0, 100.0 };
}

std::optional<int> minutesFromSeconds(std::optional<std::int64_t> seconds)
{
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    // Rounds up to whole minutes: 60 seconds give 1 and 61 give 2. The cap keeps the result within
    // an int.
    return static_cast<int>(std::min<std::int64_t>((*seconds + 59) / 60, 1 << 30));
}

ThermalLevel levelOfTrip(const std::string& type)
{
    if (type == "critical")
        return ThermalLevel::critical;
    if (type == "hot")
        return ThermalLevel::serious;
    if (type == "passive")
        return ThermalLevel::fair;
    // Other kinds of trip point, such as "active", don't raise the level.
    return ThermalLevel::nominal;
}

} // namespace

SamplerReaders::SamplerReaders(Platform::ProcFileSystem proc, Platform::SysFileSystem sys)
    : m_proc(std::move(proc))
    , m_sys(std::move(sys))
{
}

DiskCounters SamplerReaders::diskCounters() const
{
    DiskCounters totals;
    for (const auto& device : m_sys.blockDevices()) {
        totals.bytesRead += device.bytesRead;
        totals.bytesWritten += device.bytesWritten;
    }
    return totals;
}

NetworkCounters SamplerReaders::networkCounters() const
{
    NetworkCounters totals;
    for (const auto& interface : m_proc.networkInterfaces()) {
        // Without readable flags, go by the name the kernel always gives loopback.
        if (m_sys.isLoopback(interface.name).value_or(interface.name == "lo"))
            continue;
        totals.bytesIn += interface.receivedBytes;
        totals.bytesOut += interface.sentBytes;
    }
    return totals;
}

MemoryPressure SamplerReaders::memoryPressure() const
{
    return pressureLevel(m_proc.memoryPressure());
}

MemoryPressure SamplerReaders::pressureLevel(const std::optional<Platform::PressureStall>& stall)
{
    // A kernel without pressure figures is reported as normal.
    if (!stall)
        return MemoryPressure::normal;
    // The full average is tested first because it is the graver sign: full 12 and some 30 is
    // critical, full 3 and some 15 only a warning.
    if (stall->fullAverage10 >= pressureThreshold)
        return MemoryPressure::critical;
    if (stall->someAverage10 >= pressureThreshold)
        return MemoryPressure::warning;
    return MemoryPressure::normal;
}

std::optional<BatteryInfo> SamplerReaders::battery() const
{
    const auto supplies = m_sys.powerSupplies();
    // The first battery that belongs to the system is used; further ones are not added to it.
    const auto battery
        = std::find_if(supplies.begin(), supplies.end(), [](const Platform::PowerSupply& supply) {
              return supply.text("type") == "Battery" && !isDeviceScoped(supply);
          });
    if (battery == supplies.end())
        return std::nullopt;
    // One online supply that is neither a battery nor part of a device is enough to count as
    // external power.
    const bool onACPower
        = std::any_of(supplies.begin(), supplies.end(), [](const Platform::PowerSupply& supply) {
              return supply.text("type") != "Battery" && !isDeviceScoped(supply)
                  && supply.integer("online") == 1;
          });
    return batteryInfo(*battery, onACPower);
}

BatteryInfo SamplerReaders::batteryInfo(const Platform::PowerSupply& battery, bool onACPower)
{
    const auto [current, maximum] = chargeLevels(battery);
    const double percent = current * 100 / maximum;
    BatteryInfo info;
    // Energy of 30 out of 40 gives 75. Figures outside the range are clamped, so a current value
    // above the full one shows as 100.
    info.percent = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
    info.isCharging = battery.text("status") == "Charging";
    info.onACPower = onACPower;
    // The kernel has a separate figure for each direction, so `isCharging` must be set before this
    // line.
    info.minutesRemaining
        = minutesFromSeconds(battery.integer(info.isCharging ? "time_to_full_now" : "time_to_empty_now"));
    if (const auto cycles = battery.integer("cycle_count"); cycles && *cycles >= 0 && *cycles <= (1 << 30))
        info.cycleCount = static_cast<int>(*cycles);
    // Energy figures come first, and charge figures are used only when either energy figure is
    // missing.
    info.health = health(battery.integer("energy_full"), battery.integer("energy_full_design"));
    if (!info.health)
        info.health = health(battery.integer("charge_full"), battery.integer("charge_full_design"));
    return info;
}

std::optional<double> SamplerReaders::health(
    std::optional<std::int64_t> full, std::optional<std::int64_t> design)
{
    if (!full || !design)
        return std::nullopt;
    // A design value below 2 divides as 1, which rules out division by zero. A full capacity of 45
    // against a design of 50 gives 0.9, and 52 against 50 is held at 1.0.
    const double divisor = *design >= 2 ? static_cast<double>(*design) : 1.0;
    return std::min(static_cast<double>(*full) / divisor, 1.0);
}

ThermalLevel SamplerReaders::thermalLevel() const
{
    return thermalLevel(m_sys.thermalZones());
}

ThermalLevel SamplerReaders::thermalLevel(const std::vector<Platform::ThermalZone>& zones)
{
    // The gravest trip point reached in any zone decides. A zone at 85 with a passive point at 80
    // and a critical one at 100 gives fair. Taking the maximum relies on the levels being declared
    // from mild to grave.
    ThermalLevel highest = ThermalLevel::nominal;
    for (const auto& zone : zones) {
        // A zone without a reading can't be compared with its trip points.
        if (!zone.temperature)
            continue;
        for (const auto& trip : zone.tripPoints) {
            // A trip point at or below freezing is a disabled one, not a heat limit.
            if (trip.temperature > 0 && *zone.temperature >= trip.temperature)
                highest = std::max(highest, levelOfTrip(trip.type));
        }
    }
    return highest;
}

std::optional<std::string> SamplerReaders::executableName(pid_t pid) const
{
    const auto path = m_proc.executablePath(pid);
    if (!path)
        return std::nullopt;
    const auto parts = Paths::components(*path);
    if (parts.empty())
        return std::nullopt;
    // The last path component is the name: "/usr/bin/env" gives "env".
    return parts.back();
}

} // namespace spacehound
