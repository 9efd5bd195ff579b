#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Time.hpp"
#include "SpacehoundCore/UUID.hpp"

namespace spacehound {

// The header of a folder-size snapshot, and a row of the snapshot index.
struct SnapshotSummary {
    UUID id; // also names the snapshot's file
    Date date; // when the scan started
    std::string rootPath;
    std::uint64_t totalAllocated = 0;
    std::int64_t fileCount = 0;
    std::int64_t folderCount = 0;
    std::optional<std::string> label; // the only field that may change after saving

    // For "/" the root volume's name as the caller knows it now (its label, else "Disk", as the sidebar and
    // the breakdown name it); for any other root its folder's name.
    [[nodiscard]] std::string rootName(std::string_view rootVolumeName) const;

    friend bool operator==(const SnapshotSummary&, const SnapshotSummary&) = default;
};

// JSON form: "id", "date", "rootPath" (+ "rootPathBytes" when not UTF-8), "totalAllocated", "fileCount",
// "folderCount", and "label" only when there is one.
void to_json(JSON& json, const SnapshotSummary& summary);
void from_json(const JSON& json, SnapshotSummary& summary);

} // namespace spacehound
