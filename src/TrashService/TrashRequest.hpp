#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SpacehoundCore/ItemStats.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// A copy of a file that stays on disk while another copy of the same content moves: the file as it was
// when the contents were compared.
struct KeptCopy {
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0; // logical
    std::int64_t modifiedNS = 0;

    friend bool operator==(const KeptCopy&, const KeptCopy&) = default;
};

// One item a caller wants moved to the Trash, with the fingerprint it had when it was scanned or staged:
// the Trash service refuses it when it no longer matches. Never stored.
struct TrashRequest {
    std::string path;
    ItemStats expected;
    ReclaimCategory category = ReclaimCategory::userSelected;
    // Copies the item's move leaves as the only ones of their content: each must still be a regular file,
    // the same file, of the same size and date, right before the move, or the item stays.
    std::vector<KeptCopy> keptCopies {};

    friend bool operator==(const TrashRequest&, const TrashRequest&) = default;
};

} // namespace spacehound
