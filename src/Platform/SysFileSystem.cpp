/*
 * Gathers disk, zram, network, power supply and thermal figures by listing folders under the root
 * and parsing their small attribute files. The methods do not depend on each other and keep
 * nothing between calls, so each call reads afresh. What an unreadable file does depends on the
 * kind: a disk is left out, a zram device adds 0, and a power supply or thermal zone is still
 * listed with what could be read. Entries follow the sorted order of folderNames.
 */
#include "Platform/SysFileSystem.hpp"

#include <net/if.h>
#include <sys/stat.h>

#include "Platform/PseudoFiles.hpp"

namespace spacehound::Platform {
namespace {

// The stat file of a block device counts in 512-byte sectors whatever the device's own sector size.
constexpr std::uint64_t sectorBytes = 512;

// Only these attributes are looked for, so a name missing here is absent from
// PowerSupply::attributes even when the device has the file.
constexpr const char* powerSupplyAttributes[] = {
    "type",
    "scope",
    "status",
    "online",
    "capacity",
    "energy_now",
    "energy_full",
    "energy_full_design",
    "charge_now",
    "charge_full",
    "charge_full_design",
    "cycle_count",
    "time_to_empty_now",
    "time_to_full_now",
};

// lstat looks at the entry itself, so a symbolic link counts as present even when its target
// cannot be reached.
bool exists(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

std::optional<BlockDeviceTotals> deviceTotals(const std::string& folder, const std::string& name)
{
    const auto text = readSmallFile(folder + "/stat");
    if (!text)
        return std::nullopt;
    // read I/Os, read merges, sectors read, read ticks, write I/Os, write merges, sectors written, …
    const auto fields = words(*text);
    // Index 6 is the highest one used; further fields are ignored. With 2048 sectors read and 1024
    // written, the totals are 1048576 and 524288 bytes.
    if (fields.size() < 7)
        return std::nullopt;
    const auto read = parseUnsigned(fields[2]);
    const auto written = parseUnsigned(fields[6]);
    if (!read || !written)
        return std::nullopt;
    return BlockDeviceTotals { name, *read * sectorBytes, *written * sectorBytes };
}

} // namespace

std::optional<std::string> PowerSupply::text(std::string_view attribute) const
{
    // The map's std::less<> lets it be searched with a string_view, without building a string.
    const auto found = attributes.find(attribute);
    if (found == attributes.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::int64_t> PowerSupply::integer(std::string_view attribute) const
{
    const auto value = text(attribute);
    // A missing attribute and one that is not a whole number both give nothing; text() tells them
    // apart.
    return value ? parseInteger(*value) : std::nullopt;
}

SysFileSystem::SysFileSystem(std::string root)
    : m_root(std::move(root))
{
}

std::vector<BlockDeviceTotals> SysFileSystem::blockDevices() const
{
    std::vector<BlockDeviceTotals> devices;
    const std::string blocks = m_root + "/block";
    for (const auto& name : folderNames(blocks)) {
        const std::string folder = blocks + "/" + name;
        if (!exists(folder + "/device") || exists(folder + "/partition"))
            continue;
        // A device that disappears between the listing and this read is skipped, and the others
        // are still reported.
        if (auto totals = deviceTotals(folder, name))
            devices.push_back(std::move(*totals));
    }
    return devices;
}

std::uint64_t SysFileSystem::zramMemoryBytes() const
{
    std::uint64_t bytes = 0;
    const std::string blocks = m_root + "/block";
    for (const auto& name : folderNames(blocks)) {
        if (!name.starts_with("zram"))
            continue;
        // orig_data_size compr_data_size mem_used_total …
        const auto text = readSmallFile(blocks + "/" + name + "/mm_stat");
        // The fields are views into `text`, which therefore has to stay alive until the sum below
        // is done.
        const auto fields = text ? words(*text) : std::vector<std::string_view> {};
        // A device with too few fields or an unparsable third one adds 0 instead of spoiling the
        // sum.
        if (fields.size() >= 3)
            bytes += parseUnsigned(fields[2]).value_or(0);
    }
    return bytes;
}

std::optional<bool> SysFileSystem::isLoopback(const std::string& interface) const
{
    const auto flags = readTrimmed(m_root + "/class/net/" + interface + "/flags");
    // The file holds hexadecimal text, and its line end must be trimmed first because
    // parseUnsigned refuses anything after the digits. "0x9" has the loopback bit (8) set and
    // gives true; "0x1003" does not and gives false.
    const auto value = flags ? parseUnsigned(*flags, 16) : std::nullopt;
    if (!value)
        return std::nullopt;
    return (*value & IFF_LOOPBACK) != 0;
}

std::vector<PowerSupply> SysFileSystem::powerSupplies() const
{
    std::vector<PowerSupply> supplies;
    const std::string folder = m_root + "/class/power_supply";
    for (const auto& name : folderNames(folder)) {
        PowerSupply supply { name, {} };
        // Attributes that cannot be read are left out of the map, not stored as empty text.
        for (const char* attribute : powerSupplyAttributes)
            if (auto value = readTrimmed(folder + "/" + name + "/" + attribute))
                supply.attributes.emplace(attribute, std::move(*value));
        supplies.push_back(std::move(supply));
    }
    return supplies;
}

std::vector<ThermalZone> SysFileSystem::thermalZones() const
{
    std::vector<ThermalZone> zones;
    const std::string folder = m_root + "/class/thermal";
    for (const auto& name : folderNames(folder)) {
        if (!name.starts_with("thermal_zone"))
            continue;
        const std::string zone = folder + "/" + name;
        // A zone whose temperature cannot be read is kept, with no temperature, so its trip points
        // are still reported.
        ThermalZone result { readInteger(zone + "/temp"), {} };
        // Trip points are numbered from 0 without a count to read, so the loop runs until an index
        // lacks a readable type or temperature. With points 0, 1 and 3, only the first two are
        // taken.
        for (int index = 0;; ++index) {
            const std::string trip = zone + "/trip_point_" + std::to_string(index);
            auto type = readTrimmed(trip + "_type");
            const auto temperature = readInteger(trip + "_temp");
            if (!type || !temperature)
                break;
            result.tripPoints.push_back({ std::move(*type), *temperature });
        }
        zones.push_back(std::move(result));
    }
    return zones;
}

} // namespace spacehound::Platform
