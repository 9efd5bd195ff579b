#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/MountTable.hpp"

namespace spacehound::Platform {

// What sysfs and udev's /dev/disk/by-label say about the disks behind mounts. Tests point both folders at
// fixtures.
class BlockDevices {
public:
    BlockDevices() = default;
    BlockDevices(std::string sysRoot, std::string labelFolder);

    // The block device behind a mount: the number mountinfo lists when it is a real device, else the device
    // node named as the source (btrfs lists an anonymous number); absent when the mount has no disk.
    [[nodiscard]] std::optional<std::uint64_t> deviceOf(const MountEntry& mount) const;

    // Whether the kernel marks the disk that holds the device removable (a partition asks its disk);
    // absent when sysfs does not know the device.
    [[nodiscard]] std::optional<bool> isRemovable(std::uint64_t device) const;

    // The file-system label of the mount's source: the name of the link in the label folder that leads to
    // the same device node, with udev's "\xNN" escapes undone.
    [[nodiscard]] std::optional<std::string> label(const MountEntry& mount) const;

    // Loop devices carry disk images (snaps, mounted .iso files), not disks of their own.
    [[nodiscard]] static bool isLoopDevice(std::uint64_t device);

private:
    std::string m_sysRoot = "/sys";
    std::string m_labelFolder = "/dev/disk/by-label";
};

} // namespace spacehound::Platform
