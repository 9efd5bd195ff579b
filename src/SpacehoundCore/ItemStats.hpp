#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// The fingerprint of one item on disk, taken when it is suggested or staged and again right before it is
// moved to the Trash. Folder figures are sums over everything below, each multiply linked file once;
// times are nanoseconds since 1970.
struct ItemStats {
    // A regular file with several names (hard links): which file it is and how many names it has. Moving
    // one name frees nothing while another stays.
    struct Links {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t count = 0;

        [[nodiscard]] bool isSameFile(const Links& other) const
        {
            return device == other.device && inode == other.inode;
        }
        friend bool operator==(const Links&, const Links&) = default;
    };

    bool isDirectory = false;
    std::uint64_t allocatedSize = 0;
    std::uint64_t logicalSize = 0;
    std::int64_t fileCount = 0; // non-folder entries below a folder; 1 for anything else
    std::int64_t directoryCount = 0; // folders below a folder, itself not counted
    std::int64_t modifiedNS = 0; // the item's own modification time
    std::int64_t newestModifiedNS = 0;
    std::optional<std::int64_t>
        addedNS; // absent where the file system keeps no added date (always, on Linux)
    // Only for a regular file with two names or more, and only where it was measured on disk (not for an
    // item a scan tree describes).
    std::optional<Links> links {};
    // A folder's: the folders' own blocks, which allocatedSize includes as every Linux disk tool counts
    // them. Absent in a fingerprint taken before they were counted, whose allocatedSize leaves them out.
    std::optional<std::uint64_t> folderBytes {};

    [[nodiscard]] Date modified() const { return Date::fromNanosecondsSince1970(modifiedNS); }
    [[nodiscard]] Date newestModified() const { return Date::fromNanosecondsSince1970(newestModifiedNS); }
    [[nodiscard]] std::optional<Date> added() const;
    [[nodiscard]] Date lastActivity() const;

    // True when everything but the added date and the names elsewhere is equal: what the Trash service
    // compares before a move. A fingerprint taken before folders counted their own blocks is compared with
    // this one without them.
    [[nodiscard]] bool isUnchanged(const ItemStats& comparedTo) const;

    friend bool operator==(const ItemStats&, const ItemStats&) = default;
};

// JSON form: keys are the field names; "addedNS", "links" ({"device","inode","count"}) and "folderBytes"
// are written only when present.
void to_json(JSON& json, const ItemStats& stats);
void from_json(const JSON& json, ItemStats& stats);

} // namespace spacehound

template <> struct std::hash<spacehound::ItemStats> {
    std::size_t operator()(const spacehound::ItemStats& stats) const noexcept;
};
