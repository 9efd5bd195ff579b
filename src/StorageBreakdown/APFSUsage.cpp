/*
 * Runs the disk tool twice and joins the two property lists it prints. The info output names a
 * container and a device; the list output describes the containers, and the one with the matching
 * reference supplies the capacity, free space and volumes. The data device is then picked from
 * those volumes, with the info's device preferred. A failed run or a missing container gives
 * nothing, while missing details inside the container only leave zeros or gaps.
 */
#include "StorageBreakdown/APFSUsage.hpp"

#include <algorithm>

#include "Platform/PlistDictionary.hpp"
#include "StorageBreakdown/DiskTool.hpp"

namespace spacehound {
namespace {

// A number of bytes; absent, not a number, zero or negative all give 0.
std::uint64_t byteCount(const PlistDictionary& dictionary, const std::string& key)
{
    const std::int64_t count = dictionary.integer(key).value_or(0);
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::optional<APFSUsage::Volume> volumeFrom(const PlistDictionary& entry)
{
    auto device = entry.string("DeviceIdentifier");
    if (!device)
        return std::nullopt;
    APFSUsage::Volume volume;
    // The fallback copies the identifier, so this has to come before the move out of `device`
    // below.
    volume.name = entry.string("Name").value_or(*device);
    volume.roles = entry.stringArray("Roles").value_or(std::vector<std::string> {});
    volume.device = std::move(*device);
    volume.bytes = byteCount(entry, "CapacityInUse");
    return volume;
}

// The volume whose info was read, when it is a data volume; else the first data volume of the container.
std::optional<std::string> dataDeviceOf(
    const std::vector<APFSUsage::Volume>& volumes, const std::optional<std::string>& infoDevice)
{
    const auto isData = [](const APFSUsage::Volume& volume) { return volume.hasRole("Data"); };
    // The info may describe "/" instead of the data volume. Its device then counts only if it is
    // listed with the Data role; otherwise the search below decides.
    if (infoDevice) {
        const auto named = std::find_if(volumes.begin(), volumes.end(),
            [&](const APFSUsage::Volume& volume) { return volume.device == *infoDevice && isData(volume); });
        if (named != volumes.end())
            return named->device;
    }
    const auto first = std::find_if(volumes.begin(), volumes.end(), isData);
    if (first == volumes.end())
        return std::nullopt;
    return first->device;
}

} // namespace

bool APFSUsage::Volume::hasRole(std::string_view role) const
{
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

std::optional<APFSUsage::Volume> APFSUsage::dataVolume() const
{
    if (!dataDevice)
        return std::nullopt;
    const auto found = std::find_if(
        volumes.begin(), volumes.end(), [&](const Volume& volume) { return volume.device == *dataDevice; });
    if (found == volumes.end())
        return std::nullopt;
    return *found;
}

std::uint64_t APFSUsage::used() const
{
    // The subtraction is unsigned, and the min keeps it from wrapping: a capacity of 100 with 120
    // free gives 0.
    return capacity - std::min(free, capacity);
}

std::optional<APFSUsage> APFSUsage::read(const std::string& diskutil)
{
    std::optional<ProcessRunner::Output> info
        = runDiskTool(diskutil, { "info", "-plist", "/System/Volumes/Data" });
    // Tried only when the first run fails. Either answer will do, as parse needs the info mainly
    // for its container reference.
    if (!info)
        info = runDiskTool(diskutil, { "info", "-plist", "/" });
    if (!info)
        return std::nullopt;
    const std::optional<ProcessRunner::Output> list = runDiskTool(diskutil, { "apfs", "list", "-plist" });
    if (!list)
        return std::nullopt;
    return parse(info->stdout, list->stdout);
}

std::optional<APFSUsage> APFSUsage::parse(std::string_view info, std::string_view list)
{
    const std::optional<PlistDictionary> infoRoot = PlistDictionary::parse(info);
    const std::optional<std::string> containerReference
        = infoRoot ? infoRoot->string("APFSContainerReference") : std::nullopt;
    // Past this point infoRoot holds a value too, since the reference was read from it; the device
    // lookup further down relies on that.
    if (!containerReference)
        return std::nullopt;
    const std::optional<PlistDictionary> listRoot = PlistDictionary::parse(list);
    const auto containers = listRoot ? listRoot->dictionaryArray("Containers") : std::nullopt;
    if (!containers)
        return std::nullopt;
    const auto container
        = std::find_if(containers->begin(), containers->end(), [&](const PlistDictionary& entry) {
              // Compares two optionals. containerReference is set here, so an entry without a
              // reference never matches.
              return entry.string("ContainerReference") == containerReference;
          });
    if (container == containers->end())
        return std::nullopt;

    APFSUsage usage;
    // A container without a volume list still gives a usage, with no volumes and no data device.
    // Entries that lack a device identifier are skipped, and the rest keep their order.
    for (const PlistDictionary& entry :
        container->dictionaryArray("Volumes").value_or(std::vector<PlistDictionary> {})) {
        if (auto volume = volumeFrom(entry))
            usage.volumes.push_back(std::move(*volume));
    }
    // Has to follow the loop, because it searches the volumes just collected.
    usage.dataDevice = dataDeviceOf(usage.volumes, infoRoot->string("DeviceIdentifier"));
    usage.capacity = byteCount(*container, "CapacityCeiling");
    usage.free = byteCount(*container, "CapacityFree");
    return usage;
}

} // namespace spacehound
