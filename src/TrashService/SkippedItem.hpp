#pragma once

#include <string>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"
#include "TrashService/SkipReason.hpp"

namespace spacehound {

// One requested item that was not moved, and why.
struct SkippedItem {
    std::string path;
    SkipReason reason;
    ReclaimCategory category = ReclaimCategory::userSelected;

    friend bool operator==(const SkippedItem&, const SkippedItem&) = default;
};

// JSON form: "path", "reason", "category" (all required); a path that is not UTF-8 keeps its bytes in
// "pathBytes" as well.
void to_json(JSON& json, const SkippedItem& item);
void from_json(const JSON& json, SkippedItem& item);

} // namespace spacehound
