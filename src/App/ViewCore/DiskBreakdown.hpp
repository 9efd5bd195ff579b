#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "App/ViewCore/RingChart.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// A volume split into what the current suggestions could free per reclaim category (in ring order), the
// rest of the used space ("Kept"), the space the system frees by itself ("Purgeable") and the free space,
// with the ring chart's slices for it. A plain value rebuilt whenever a view shows it.
struct DiskBreakdown {
    std::vector<RingSlice> slices; // one per category entry, then kept, purgeable and free
    std::uint64_t reclaimable = 0;
    std::uint64_t kept = 0;
    std::uint64_t purgeable = 0;
    std::uint64_t free = 0;
    // Every category with bytes, in ring order, with its amount after cutting (possibly 0).
    std::vector<std::pair<ReclaimCategory, std::uint64_t>> perCategory;

    // The category amounts are cut, earlier categories in ring order first, so that together they never
    // exceed the used space less the purgeable space. `userSelected` gets no slice. Byte texts use
    // `decimalSeparator`.
    [[nodiscard]] static DiskBreakdown build(const std::optional<VolumeInfo>& volume,
        const std::map<ReclaimCategory, std::uint64_t>& categoryBytes,
        std::string_view decimalSeparator = ".");

    friend bool operator==(const DiskBreakdown&, const DiskBreakdown&) = default;
};

} // namespace spacehound
