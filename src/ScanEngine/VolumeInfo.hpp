#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/BlockDevices.hpp"
#include "Platform/MountTable.hpp"
#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// Where volume facts come from: the mount table and sysfs/udev. Tests point them at fixtures.
struct VolumeSources {
    std::string mountTablePath = Platform::MountTable::systemPath;
    Platform::BlockDevices blockDevices;
};

// The volume (mounted file system) that holds a path, with its capacity and kind.
struct VolumeInfo {
    // The name of a volume without a label or a folder name of its own ("/"), also where none was read.
    static constexpr std::string_view unnamed = "Disk";

    // For display (UTF-8): the file-system label, else the mount folder's name, else `unnamed`.
    std::string name = std::string(unnamed);
    std::string mountPath = "/";
    std::uint64_t totalCapacity = 0;
    std::uint64_t availableCapacity = 0;
    // Linux has no purgeable space, so this equals availableCapacity.
    std::uint64_t availableForImportantUsage = 0;
    bool isInternal = true;
    bool isRemovable = false;
    bool isNetwork = false;

    [[nodiscard]] std::uint64_t usedCapacity() const
    {
        return availableCapacity > totalCapacity ? 0 : totalCapacity - availableCapacity;
    }
    [[nodiscard]] std::uint64_t purgeable() const
    {
        return availableForImportantUsage > availableCapacity ? availableForImportantUsage - availableCapacity
                                                              : 0;
    }

    // The volume of a path, or absent when the path cannot be examined (for example when it does not exist).
    [[nodiscard]] static std::optional<VolumeInfo> forPath(
        const std::string& path, const VolumeSources& sources = {});

    // The volumes a person would call disks: mounts of block devices and network shares, without pseudo
    // file systems, loop devices (snaps, images) and second views of a volume already listed.
    [[nodiscard]] static std::vector<VolumeInfo> mountedVolumes(const VolumeSources& sources = {});

    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

void to_json(JSON& json, const VolumeInfo& volume);
void from_json(const JSON& json, VolumeInfo& volume);

} // namespace spacehound
