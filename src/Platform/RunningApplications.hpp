#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/ProcFileSystem.hpp"

namespace spacehound::Platform {

// An installed application bundle, as the application inventory found it.
struct ApplicationBundle {
    std::string path; // the bundle folder
    std::string name; // the name shown for it
    std::optional<std::string> bundleIdentifier;

    friend bool operator==(const ApplicationBundle&, const ApplicationBundle&) = default;
};

// A process that is a running application.
struct RunningApplication {
    pid_t processIdentifier = 0;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundleIdentifier;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// Linux has no desktop-wide list of running applications, so one is made from the processes: every process
// whose executable lies inside one of `bundles` (the innermost when bundles nest) runs that application.
// Another user's processes, whose executable cannot be read, are not among them. On a desktop without
// application bundles the list is empty.
[[nodiscard]] std::vector<RunningApplication> runningApplications(
    const ProcFileSystem& proc, const std::vector<ApplicationBundle>& bundles);

} // namespace spacehound::Platform
