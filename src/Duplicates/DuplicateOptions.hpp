#pragma once

#include <cstdint>

namespace spacehound {

// The settings of one duplicate search.
struct DuplicateOptions {
    // Smallest logical size taken into the search; 0 takes every file of at least 1 byte.
    std::uint64_t minimumSize = 524288;
    // Also walk hidden files and folders.
    bool includeHidden = false;
    // Also walk the user's Library folder, /Library and /System/Library.
    bool includeLibrary = false;

    friend bool operator==(const DuplicateOptions&, const DuplicateOptions&) = default;
};

} // namespace spacehound
