#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace spacehound::Platform {

// The bytes one whole disk has read and written since boot.
struct BlockDeviceTotals {
    std::string name;
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesWritten = 0;

    friend bool operator==(const BlockDeviceTotals&, const BlockDeviceTotals&) = default;
};

// One entry of /sys/class/power_supply: its name and the attribute files it has (type, status, capacity,
// energy_*, charge_*, …), each as trimmed text.
struct PowerSupply {
    std::string name;
    std::map<std::string, std::string, std::less<>> attributes;

    [[nodiscard]] std::optional<std::string> text(std::string_view attribute) const;
    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view attribute) const;

    friend bool operator==(const PowerSupply&, const PowerSupply&) = default;
};

struct TripPoint {
    std::string type; // "critical", "hot", "passive", "active"
    std::int64_t temperature = 0; // millidegrees Celsius

    friend bool operator==(const TripPoint&, const TripPoint&) = default;
};

// One /sys/class/thermal zone: its temperature and its trip points.
struct ThermalZone {
    std::optional<std::int64_t> temperature; // millidegrees Celsius
    std::vector<TripPoint> tripPoints;

    friend bool operator==(const ThermalZone&, const ThermalZone&) = default;
};

// Reads device figures under a /sys tree; tests point it at a fixture tree. Holds nothing but the root, so
// it may be copied and used from any thread. Whatever cannot be read gives nothing or an empty list.
class SysFileSystem {
public:
    SysFileSystem() = default;
    explicit SysFileSystem(std::string root);

    [[nodiscard]] const std::string& root() const { return m_root; }

    // The disks of /sys/block that stand for hardware (they have a "device" link). Loop, RAM, zram,
    // device-mapper and RAID devices are left out, so that bytes are not counted twice on their way
    // through one of them to a disk; so are partitions.
    [[nodiscard]] std::vector<BlockDeviceTotals> blockDevices() const;
    // Bytes of memory that zram devices use to hold their compressed pages.
    [[nodiscard]] std::uint64_t zramMemoryBytes() const;
    // Whether the interface's flags have IFF_LOOPBACK; nothing when they cannot be read.
    [[nodiscard]] std::optional<bool> isLoopback(const std::string& interface) const;
    [[nodiscard]] std::vector<PowerSupply> powerSupplies() const;
    [[nodiscard]] std::vector<ThermalZone> thermalZones() const;

private:
    std::string m_root = "/sys";
};

} // namespace spacehound::Platform
