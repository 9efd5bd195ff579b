/*
 * Fixes, before a scan starts, which mounted file systems it may cross into, then answers for each
 * folder whether to go in. forRoot() reads the mount table only when the root is "/", and keeps
 * the chosen mount points in a set. enters() then needs just that set, the root's device and the
 * entry's own facts, and changes nothing.
 */
#include "ScanEngine/ScanBoundary.hpp"

#include <algorithm>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

bool isLocalFixedDisk(const Platform::MountEntry& mount, const Platform::BlockDevices& devices)
{
    if (Platform::isPseudoFileSystem(mount.fileSystemType)
        || Platform::isNetworkFileSystem(mount.fileSystemType))
        return false;
    const std::optional<std::uint64_t> device = devices.deviceOf(mount);
    // A mount with no known device is refused, while a device whose removability is unknown counts
    // as fixed.
    return device && !Platform::BlockDevices::isLoopDevice(*device)
        && !devices.isRemovable(*device).value_or(false);
}

} // namespace

ScanBoundary ScanBoundary::forRoot(const std::string& rootPath, std::uint64_t rootDevice,
    const std::string& mountTablePath, const Platform::BlockDevices& devices)
{
    ScanBoundary boundary;
    boundary.m_rootDevice = rootDevice;
    boundary.m_isWholeComputer = rootPath == "/";
    if (boundary.m_isWholeComputer) {
        // If the table can't be read the set stays empty, so the scan still runs but enters no
        // mount point.
        if (const auto table = Platform::MountTable::read(mountTablePath)) {
            for (std::string& mountPoint : wholeComputerMountPoints(*table, devices))
                boundary.m_enteredMountPoints.insert(std::move(mountPoint));
        }
    }
    return boundary;
}

bool ScanBoundary::enters(const std::string& path, const EntryInfo& info) const
{
    // The device is not compared here, so a folder on another device passes unless it is a mount
    // point missing from the set.
    if (m_isWholeComputer)
        return !info.isMountPoint || m_enteredMountPoints.contains(path);
    return !info.isMountPoint && info.device == m_rootDevice;
}

std::vector<std::string> ScanBoundary::wholeComputerMountPoints(
    const Platform::MountTable& table, const Platform::BlockDevices& devices)
{
    std::vector<const Platform::MountEntry*> candidates;
    for (const Platform::MountEntry& mount : table.entries()) {
        // Of several mounts on one folder only the last listed can be reached.
        if (table.mountHolding(mount.mountPoint) == &mount && isLocalFixedDisk(mount, devices))
            candidates.push_back(&mount);
    }
    // The widest view of each file system first, so that views of a part of it are seen as second views.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const auto* a, const auto* b) { return a->root.size() < b->root.size(); });
    std::vector<const Platform::MountEntry*> entered;
    for (const Platform::MountEntry* mount : candidates) {
        // With one device mounted as root "/" and again as root "/home", the shorter root is
        // entered first and the second is dropped as its descendant. Two mounts with equal roots
        // also match, and the stable sort keeps the one listed first.
        const bool seen = std::any_of(entered.begin(), entered.end(), [&](const Platform::MountEntry* other) {
            return other->device == mount->device && Paths::isSameOrDescendant(mount->root, other->root);
        });
        if (!seen)
            entered.push_back(mount);
    }
    std::sort(entered.begin(), entered.end(), std::less<>()); // back to the table's order
    std::vector<std::string> mountPoints;
    for (const Platform::MountEntry* mount : entered)
        mountPoints.push_back(mount->mountPoint);
    return mountPoints;
}

} // namespace spacehound
