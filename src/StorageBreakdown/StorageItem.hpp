#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// One row of the startup-disk breakdown: a place (or a set of volumes) with its size on disk, what it is,
// and badges that tell the page how to explain it. A plain value made by the group builders.
struct StorageItem {
    // Badges, in declaration order. The raw value of each is its case name; the page picks its own words.
    enum class Note {
        freesOnItsOwn, // the system gives this space back by itself
        needsFullDiskAccess, // unreadable, and access to the whole disk would let it be measured
        onlyMacOSCanRead, // unreadable, and no access the user can grant would help
        hasSuggestions, // the suggestions page has cleanup candidates here
        managedElsewhere, // another tool manages this content
    };

    std::string id;
    std::string title;
    std::string explanation;
    // Absent when the place could not be read, which is not the same as empty.
    std::optional<std::uint64_t> bytes;
    // Absent for rows that are not one place (volumes).
    std::optional<std::string> path;
    std::vector<Note> notes;
    // The largest pieces inside this row; their bytes are already in `bytes` and no total adds them again.
    std::vector<StorageItem> parts;
    // Bytes of this row's files whose blocks are shared with clones elsewhere, left out of `bytes`.
    std::uint64_t sharedWithClones = 0;
    // The part of `bytes` that lies on another file system than the startup volume (a separate /boot or
    // /home), and so is no part of that volume's in-use figure.
    std::uint64_t bytesOnOtherVolumes = 0;

    // Largest first, an absent size ranking as 0; items of equal size keep their order.
    static void sortBySize(std::vector<StorageItem>& items);

    friend bool operator==(const StorageItem&, const StorageItem&) = default;
};

[[nodiscard]] std::string_view rawValue(StorageItem::Note note);
// The note whose raw value is exactly `raw` (case-sensitive), or nothing.
[[nodiscard]] std::optional<StorageItem::Note> storageNoteFromRaw(std::string_view raw);

// Keys are the field names; "bytes" and "path" are null when absent; notes as their raw values.
void to_json(JSON& json, StorageItem::Note note);
void to_json(JSON& json, const StorageItem& item);

} // namespace spacehound
