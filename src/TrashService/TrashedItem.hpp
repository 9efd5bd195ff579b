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
    // Which file arrived in the Trash: device, inode, birth time (0 where the file system keeps none) and
    // the file system's own identity (FolderAccess::fileSystemID; 0 where unknown, and in records from
    // before it was kept). Put back checks it, so that an item that took the same name after the Trash
    // was emptied, even one given the freed inode number, is never taken for this one; and so that the
    // item still counts as itself when its volume comes back under another device number (a remount, a
    // reboot on btrfs, a disk plugged in again).
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t stampNS = 0;
        std::uint64_t fileSystem = 0;

        enum class Match {
            same,
            other,
            // The file system may be the same one back under another device number, and the file cannot
            // tell (no birth time, or inode numbers the file system makes up at each mount): what the
            // Trash recorded for the entry decides.
            unsure,
        };

        // Whether `found`, the entry at the trash path now, is this item. Two different birth times are
        // two files. The same inode with the same birth time is this item whatever device number its file
        // system has now; without birth times, the same inode is this item on the same file system (the
        // same file-system identity where both know one, else the same device number), and another inode
        // there is another item.
        [[nodiscard]] Match match(const Identity& found) const
        {
            const bool stampsKnown = stampNS != 0 && found.stampNS != 0;
            if (stampsKnown && stampNS != found.stampNS)
                return Match::other;
            const bool sameFileSystem = fileSystem != 0 && found.fileSystem != 0
                ? fileSystem == found.fileSystem
                : device == found.device;
            if (inode == found.inode && (stampsKnown || sameFileSystem))
                return Match::same;
            return sameFileSystem ? Match::other : Match::unsure;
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
// when present, "restoredPath", "restoredAt" and "trashDevice" + "trashInode" + "trashStampNS" +
// "trashFileSystem" (a reader takes a missing "trashStampNS" or "trashFileSystem" as 0). Paths that are not
// UTF-8 keep their bytes under the key + "Bytes" as well.
void to_json(JSON& json, const TrashedItem& item);
void from_json(const JSON& json, TrashedItem& item);

} // namespace spacehound
