#pragma once

#include <string>

#include "SpacehoundCore/ItemStats.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// One item a caller wants moved to the Trash, with the fingerprint it had when it was scanned or staged:
// the Trash service refuses it when it no longer matches. Never stored.
struct TrashRequest {
    std::string path;
    ItemStats expected;
    ReclaimCategory category = ReclaimCategory::userSelected;

    friend bool operator==(const TrashRequest&, const TrashRequest&) = default;
};

} // namespace spacehound
