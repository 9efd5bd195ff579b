#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Time.hpp"
#include "StorageBreakdown/LocalSnapshots.hpp"
#include "StorageBreakdown/StorageGroup.hpp"

namespace spacehound {

// What fills the startup disk: the volume's totals, the groups in display order and the local snapshots.
// One per measurement, replaced whole; made by `StorageBreakdown::report`.
struct StorageReport {
    Date date; // when the report was assembled, after the last group
    std::string volumeName;
    std::uint64_t capacity = 0;
    std::uint64_t used = 0;
    std::uint64_t purgeable = 0; // bytes the system can free by itself; 0 when unknown
    // "macos", "apps", "your-files", "library", "shared", absent ones left out.
    std::vector<StorageGroup> groups;
    // Bytes in use that no row accounts for: on APFS the data volume's, against the rows outside "macos";
    // else `used`, against the rows' bytes on the startup volume. Nothing when the home folder was not
    // measured or the in-use figure is unknown.
    std::optional<std::uint64_t> unaccounted;
    // The bytes in use that `unaccounted` and `overlap` are reckoned against: the data volume's on APFS,
    // else `used`; nothing when `unaccounted` is nothing.
    std::optional<std::uint64_t> inUse;
    // Bytes by which those rows exceed the in-use figure; 0 when `unaccounted` is nothing.
    std::uint64_t overlap = 0;
    // The part of `unaccounted` that the file system keeps in reserve (free, yet not available to the
    // user, so counted as used); 0 when none or unknown.
    std::uint64_t reserved = 0;
    std::vector<LocalSnapshots::Snapshot> snapshots;
    bool homeMeasured = false;
    bool hasFullDiskAccess = false;

    // The totals of every group, "macos" included.
    [[nodiscard]] std::uint64_t accounted() const;
    // The same less the rows' bytes on other volumes than the startup volume: what the rows account for of
    // that volume.
    [[nodiscard]] std::uint64_t accountedOnVolume() const;
    // capacity − min(used, capacity)
    [[nodiscard]] std::uint64_t free() const;
};

// Keys are the field names; "date" in seconds since 1970, "unaccounted" null when absent.
void to_json(JSON& json, const StorageReport& report);

} // namespace spacehound
