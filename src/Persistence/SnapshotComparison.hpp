#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Persistence/ScanSnapshot.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// One folder's change between two snapshots.
struct FolderChange {
    std::string path; // relative, as in ScanSnapshot::Entry
    std::uint64_t before = 0; // 0 when the older snapshot does not record the folder
    std::uint64_t after = 0; // 0 when the newer one does not

    // after - before; positive means the folder grew.
    [[nodiscard]] std::int64_t delta() const;
    // The number of non-empty parts of the path.
    [[nodiscard]] std::int64_t depth() const;
    // "Whole scan" for the root, else the folder's name.
    [[nodiscard]] std::string name() const;

    friend bool operator==(const FolderChange&, const FolderChange&) = default;
};

// What changed between two snapshots of one folder.
struct SnapshotComparison {
    SnapshotSummary older;
    SnapshotSummary newer;
    std::vector<FolderChange> changes; // largest absolute change first

    // Compares folder by folder: changes of at least `threshold` bytes, the scan root left out, a folder
    // left out when one direct subfolder accounts for 90 % or more of its change in the same direction,
    // at most `limit` of them. Snapshots of two different root folders are refused: their relative paths
    // name different places.
    [[nodiscard]] static Result<SnapshotComparison> compare(
        const ScanSnapshot& older, const ScanSnapshot& newer, std::uint64_t threshold, std::int64_t limit);

    [[nodiscard]] std::int64_t totalDelta() const;
    [[nodiscard]] std::vector<FolderChange> grew() const;
    [[nodiscard]] std::vector<FolderChange> shrank() const;

    friend bool operator==(const SnapshotComparison&, const SnapshotComparison&) = default;
};

} // namespace spacehound
