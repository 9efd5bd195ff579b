#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/BlockDevices.hpp"
#include "Platform/MountTable.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"

namespace spacehound {

// Decides which folders a scan may enter. A scan of a folder stays on the root's device and enters no
// mount point. A scan of the whole computer ("/") also enters the local disks mounted into it: each mount
// of a block device that is neither removable nor a loop device (snaps, images), once per file system
// (a second view of one, such as a bind mount, stays out, or its files would count twice); a folder on
// another device that is not a mount point (a btrfs subvolume) is entered; pseudo, network and removable
// file systems stay out.
class ScanBoundary {
public:
    ScanBoundary() = default;
    [[nodiscard]] static ScanBoundary forRoot(const std::string& rootPath, std::uint64_t rootDevice,
        const std::string& mountTablePath, const Platform::BlockDevices& devices);

    // True when the scan enters the folder at `path` that the reader described as `info`.
    [[nodiscard]] bool enters(const std::string& path, const EntryInfo& info) const;

    // The mount points a whole-computer scan enters, in the table's order.
    [[nodiscard]] static std::vector<std::string> wholeComputerMountPoints(
        const Platform::MountTable& table, const Platform::BlockDevices& devices);

private:
    bool m_isWholeComputer = false;
    std::uint64_t m_rootDevice = 0;
    std::unordered_set<std::string> m_enteredMountPoints;
};

} // namespace spacehound
