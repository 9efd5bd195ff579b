#pragma once

#include <string>

#include "SpacehoundCore/UUID.hpp"

namespace spacehound {

// One item a whole-cleanup undo could not bring back. Never stored.
struct RestoreFailure {
    UUID itemID;
    std::string path; // the item's original path
    std::string message; // for people

    friend bool operator==(const RestoreFailure&, const RestoreFailure&) = default;
};

} // namespace spacehound
