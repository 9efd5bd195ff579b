#pragma once

#include <string>

#include "FieldGuide/FieldGuideEntry.hpp"

namespace spacehound {

// The field guide's answer for a path: the entry, the folder it describes (the asked path or its nearest
// described ancestor), and whether the asked path lies inside that folder rather than being it.
struct FieldGuideMatch {
    FieldGuideEntry entry;
    std::string path;
    bool isInside = false;

    friend bool operator==(const FieldGuideMatch&, const FieldGuideMatch&) = default;
};

} // namespace spacehound
