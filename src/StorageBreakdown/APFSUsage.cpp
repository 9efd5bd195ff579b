#include "StorageBreakdown/APFSUsage.hpp"

#include <algorithm>

#include "StorageBreakdown/DiskTool.hpp"
#include "StorageBreakdown/PropertyList.hpp"

namespace spacehound {
namespace {

bool hasRole(const APFSUsage::Volume& volume, std::string_view role)
{
    return std::find(volume.roles.begin(), volume.roles.end(), role) != volume.roles.end();
}

std::optional<APFSUsage::Volume> volumeFrom(plist_t entry)
{
    auto device = PropertyList::text(entry, "DeviceIdentifier");
    if (!device)
        return std::nullopt;
    APFSUsage::Volume volume;
    volume.name = PropertyList::text(entry, "Name").value_or(*device);
    volume.roles = PropertyList::texts(entry, "Roles").value_or(std::vector<std::string> {});
    volume.device = std::move(*device);
    volume.bytes = PropertyList::byteCount(entry, "CapacityInUse");
    return volume;
}

// The volume whose info was read, when it is a data volume; else the first data volume of the container.
std::optional<std::string> dataDeviceOf(
    const std::vector<APFSUsage::Volume>& volumes, const std::optional<std::string>& infoDevice)
{
    const auto isData = [](const APFSUsage::Volume& volume) { return hasRole(volume, "Data"); };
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
    return capacity - std::min(free, capacity);
}

std::optional<APFSUsage> APFSUsage::read(const std::string& diskutil)
{
    std::optional<ProcessRunner::Output> info
        = runDiskTool(diskutil, { "info", "-plist", "/System/Volumes/Data" });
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
    const PropertyList::Document infoRoot = PropertyList::parse(info);
    const std::optional<std::string> containerReference
        = PropertyList::text(infoRoot.get(), "APFSContainerReference");
    if (!containerReference)
        return std::nullopt;
    const PropertyList::Document listRoot = PropertyList::parse(list);
    const auto containers = PropertyList::dictionaries(listRoot.get(), "Containers");
    if (!containers)
        return std::nullopt;
    const auto container = std::find_if(containers->begin(), containers->end(),
        [&](plist_t entry) { return PropertyList::text(entry, "ContainerReference") == containerReference; });
    if (container == containers->end())
        return std::nullopt;

    APFSUsage usage;
    for (plist_t entry :
        PropertyList::dictionaries(*container, "Volumes").value_or(std::vector<plist_t> {})) {
        if (auto volume = volumeFrom(entry))
            usage.volumes.push_back(std::move(*volume));
    }
    usage.dataDevice = dataDeviceOf(usage.volumes, PropertyList::text(infoRoot.get(), "DeviceIdentifier"));
    usage.capacity = PropertyList::byteCount(*container, "CapacityCeiling");
    usage.free = PropertyList::byteCount(*container, "CapacityFree");
    return usage;
}

} // namespace spacehound
