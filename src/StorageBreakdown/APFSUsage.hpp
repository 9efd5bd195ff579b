#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spacehound {

// What the system's disk utility says about the APFS container that holds the startup volume: its
// capacity, its free space and its volumes with their roles and bytes in use. Read by the breakdown to
// show the system's own volumes and to find the bytes no group accounts for. Where the tool is missing
// (as on Linux) there is no usage, and the breakdown leaves out what depends on it.
struct APFSUsage {
    struct Volume {
        std::string name; // the device identifier when the tool gave no name
        std::vector<std::string> roles; // as the tool spells them ("System", "Data", "VM", …)
        std::string device;
        std::uint64_t bytes = 0; // in use

        [[nodiscard]] bool hasRole(std::string_view role) const;

        friend bool operator==(const Volume&, const Volume&) = default;
    };

    std::uint64_t capacity = 0;
    std::uint64_t free = 0;
    std::vector<Volume> volumes; // in the order the tool listed them
    std::optional<std::string> dataDevice;

    // The first volume whose device is the data device; nothing without one.
    [[nodiscard]] std::optional<Volume> dataVolume() const;
    // capacity − min(free, capacity)
    [[nodiscard]] std::uint64_t used() const;

    // Runs `diskutil` (an absolute path) for the info of the data volume, else of "/", then for the APFS
    // list, 15 s at most each. Nothing when a run fails or its output does not parse. Blocks.
    [[nodiscard]] static std::optional<APFSUsage> read(const std::string& diskutil = defaultDiskutil);

    // The parsing half of `read`: the property lists the info and list runs printed. Nothing when either
    // is not what the tool prints.
    [[nodiscard]] static std::optional<APFSUsage> parse(std::string_view info, std::string_view list);

    static constexpr const char* defaultDiskutil = "/usr/sbin/diskutil";

    friend bool operator==(const APFSUsage&, const APFSUsage&) = default;
};

} // namespace spacehound
