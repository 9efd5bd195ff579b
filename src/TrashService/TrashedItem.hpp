#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"
#include "SpacehoundCore/Time.hpp"
#include "SpacehoundCore/UUID.hpp"

namespace spacehound {

// One item that was moved to the Trash. It gains `restoredPath` and `restoredAt` when it is put back;
// nothing else changes after it is made.
struct TrashedItem {
    // Which file arrived in the Trash: device, inode and birth time (0 where the file system keeps none).
    // Put back checks it, so that an item that took the same name after the Trash was emptied, even one
    // given the freed inode number, is never taken for this one.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t stampNS = 0;

        // Same device and inode, and the same birth time where both know one.
        [[nodiscard]] bool isSameItem(const Identity& other) const
        {
            const bool stampsAgree = stampNS == 0 || other.stampNS == 0 || stampNS == other.stampNS;
            return device == other.device && inode == other.inode && stampsAgree;
        }
        friend bool operator==(const Identity&, const Identity&) = default;
    };

    UUID id;
    std::string originalPath;
    std::string trashPath; // where it went inside the Trash; kept after it is put back
    std::uint64_t allocatedSize = 0;
    ReclaimCategory category = ReclaimCategory::userSelected;
    Date trashedAt;
    std::optional<std::string> restoredPath;
    std::optional<Date> restoredAt;
    std::optional<Identity> identity; // absent in records from before it was kept

    [[nodiscard]] bool isRestored() const { return restoredAt.has_value(); }

    friend bool operator==(const TrashedItem&, const TrashedItem&) = default;
};

// JSON form: "id", "originalPath", "trashPath", "allocatedSize", "category", "trashedAt", and, each only
// when present, "restoredPath", "restoredAt" and "trashDevice" + "trashInode" + "trashStampNS" (a reader
// takes a missing "trashStampNS" as 0). Paths that are not UTF-8 keep their bytes under the key + "Bytes"
// as well.
void to_json(JSON& json, const TrashedItem& item);
void from_json(const JSON& json, TrashedItem& item);

} // namespace spacehound
