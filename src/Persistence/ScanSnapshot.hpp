#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Persistence/SnapshotSummary.hpp"

namespace spacehound {

class ScanTree;

// The allocated size and file count of every folder of one scan at or above a size, to compare with a
// later scan of the same place.
struct ScanSnapshot {
    // One recorded folder.
    struct Entry {
        std::string path; // relative to the scan root, no leading "/"; "" for the root itself
        std::uint64_t allocated = 0;
        std::uint32_t files = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    SnapshotSummary summary;
    std::vector<Entry> entries; // the root first, then depth-first, smallest qualifying subfolder first

    // Records every folder of at least `minimumSize` bytes, under a new random id. Files are never
    // recorded, and a folder below the size is not entered (nothing below it can reach the size).
    [[nodiscard]] static ScanSnapshot make(
        const ScanTree& tree, std::uint64_t minimumSize, std::optional<std::string> label);

    friend bool operator==(const ScanSnapshot&, const ScanSnapshot&) = default;
};

// JSON form: {"summary": …, "entries": [{"path", "allocated", "files"}, …]}; a path that is not UTF-8
// keeps its bytes under "pathBytes" as well.
void to_json(JSON& json, const ScanSnapshot::Entry& entry);
void from_json(const JSON& json, ScanSnapshot::Entry& entry);
void to_json(JSON& json, const ScanSnapshot& snapshot);
void from_json(const JSON& json, ScanSnapshot& snapshot);

} // namespace spacehound
