#pragma once

#include <string>
#include <vector>

#include "AppInventory/InstalledApp.hpp"

namespace spacehound {

// An application the inventory found but could not list, with the reason in a sentence.
struct SkippedApp {
    std::string path;
    std::string reason;

    friend bool operator==(const SkippedApp&, const SkippedApp&) = default;
};

// What listing the installed applications gives: the applications, unmeasured, and those left out.
struct AppListing {
    std::vector<InstalledApp> apps;
    std::vector<SkippedApp> skipped;
};

} // namespace spacehound
