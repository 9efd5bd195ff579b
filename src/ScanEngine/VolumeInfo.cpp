/*
 * Turns mount table entries and statvfs figures into volume descriptions, and converts those to
 * and from JSON. A single path is measured first and then matched to the mount that holds it. The
 * listing filters the mount table and sends each remaining mount point through that same lookup,
 * so both routes fill a volume identically. Each such lookup reads the mount table again,
 * separately from the copy being listed.
 */
#include "ScanEngine/VolumeInfo.hpp"

#include <sys/statvfs.h>

#include <algorithm>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

void describeMount(
    VolumeInfo& volume, const Platform::MountEntry& mount, const Platform::BlockDevices& devices)
{
    volume.mountPath = mount.mountPoint;
    if (std::optional<std::string> label = devices.label(mount))
        volume.name = Text::displayString(*label);
    else if (const std::string last = Paths::lastComponent(mount.mountPoint); !last.empty())
        volume.name = Text::displayString(last);
    volume.isNetwork = Platform::isNetworkFileSystem(mount.fileSystemType);
    // With no known device, or no answer about it, the volume counts as not removable.
    if (const std::optional<std::uint64_t> device = devices.deviceOf(mount))
        volume.isRemovable = devices.isRemovable(*device).value_or(false);
    // Derived from the two flags above, so it has to be set after both.
    volume.isInternal = !volume.isRemovable && !volume.isNetwork;
}

bool isDiskOrShare(const Platform::MountEntry& mount, const Platform::BlockDevices& devices)
{
    if (Platform::isPseudoFileSystem(mount.fileSystemType)
        || Paths::isSameOrDescendant(mount.mountPoint, "/snap"))
        return false;
    // Decided before the device lookup, so a share is accepted even when no block device can be
    // found for it.
    if (Platform::isNetworkFileSystem(mount.fileSystemType))
        return true;
    const std::optional<std::uint64_t> device = devices.deviceOf(mount);
    return device && !Platform::BlockDevices::isLoopDevice(*device);
}

} // namespace

std::optional<VolumeInfo> VolumeInfo::forPath(const std::string& path, const VolumeSources& sources)
{
    struct statvfs figures { };
    if (::statvfs(path.c_str(), &figures) != 0)
        return std::nullopt;
    VolumeInfo volume;
    // statvfs counts blocks in units of f_frsize, not f_bsize. Widening before multiplying keeps
    // the product in 64 bits: 2,000,000 blocks of 4,096 bytes give 8,192,000,000, too large for 32
    // bits.
    volume.totalCapacity = static_cast<std::uint64_t>(figures.f_blocks) * figures.f_frsize;
    // f_bavail leaves out blocks reserved for privileged users, so used capacity, taken as total
    // minus available, includes that reserve.
    volume.availableCapacity = static_cast<std::uint64_t>(figures.f_bavail) * figures.f_frsize;
    volume.availableForImportantUsage = volume.availableCapacity;
    // Without a readable table or a matching mount the capacities are still returned, with the
    // default name, mount path and kind.
    if (const auto table = Platform::MountTable::read(sources.mountTablePath)) {
        if (const Platform::MountEntry* mount = table->mountHolding(Paths::realPath(path).value_or(path)))
            describeMount(volume, *mount, sources.blockDevices);
    }
    return volume;
}

std::vector<VolumeInfo> VolumeInfo::mountedVolumes(const VolumeSources& sources)
{
    const auto table = Platform::MountTable::read(sources.mountTablePath);
    if (!table)
        return {};
    std::vector<VolumeInfo> volumes;
    std::vector<std::uint64_t> listedDevices;
    // Iterates by reference because the check for hidden mounts below compares addresses; a copy
    // would never match.
    for (const Platform::MountEntry& mount : table->entries()) {
        if (!isDiskOrShare(mount, sources.blockDevices)
            || std::find(listedDevices.begin(), listedDevices.end(), mount.device) != listedDevices.end())
            continue;
        // A mount hidden under a later mount on the same folder cannot be examined through its path.
        if (table->mountHolding(mount.mountPoint) != &mount)
            continue;
        if (std::optional<VolumeInfo> volume = forPath(mount.mountPoint, sources)) {
            // Recorded only on success, so a mount that cannot be examined does not suppress a
            // later one of the same device.
            listedDevices.push_back(mount.device);
            volumes.push_back(std::move(*volume));
        }
    }
    return volumes;
}

void to_json(JSON& json, const VolumeInfo& volume)
{
    json = JSON { { "name", volume.name }, { "totalCapacity", volume.totalCapacity },
        { "availableCapacity", volume.availableCapacity },
        { "availableForImportantUsage", volume.availableForImportantUsage },
        { "isInternal", volume.isInternal }, { "isRemovable", volume.isRemovable },
        { "isNetwork", volume.isNetwork } };
    JSONField::putPath(json, "mountPath", volume.mountPath);
}

void from_json(const JSON& json, VolumeInfo& volume)
{
    volume.name = JSONField::string(json, "name");
    volume.mountPath = JSONField::path(json, "mountPath");
    volume.totalCapacity = JSONField::unsignedInteger(json, "totalCapacity");
    volume.availableCapacity = JSONField::unsignedInteger(json, "availableCapacity");
    volume.availableForImportantUsage = JSONField::unsignedInteger(json, "availableForImportantUsage");
    volume.isInternal = JSONField::boolean(json, "isInternal");
    volume.isRemovable = JSONField::boolean(json, "isRemovable");
    volume.isNetwork = JSONField::boolean(json, "isNetwork");
}

} // namespace spacehound
