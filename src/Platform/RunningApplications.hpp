#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/ApplicationKind.hpp"
#include "Platform/ProcFileSystem.hpp"

namespace spacehound::Platform {

// An installed application, as the application inventory found it.
struct ApplicationBundle {
    std::string path; // the bundle folder, the Flatpak or Snap folder, or the AppImage file
    std::string name; // the name shown for it
    // The Flatpak id, the Snap name or the AppImage's path for those kinds.
    std::optional<std::string> bundleIdentifier;
    AppKind kind = AppKind::bundle;

    friend bool operator==(const ApplicationBundle&, const ApplicationBundle&) = default;
};

// A process that is a running application.
struct RunningApplication {
    pid_t processIdentifier = 0;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundleIdentifier;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// Linux has no desktop-wide list of running applications, so one is made from the processes, each kind
// recognised by what it leaves on its processes: a bundle's process has its executable inside the bundle
// (the innermost when bundles nest); a Flatpak's runs in a sandbox whose ".flatpak-info" names the id; a
// Snap's sits in a control group named "snap.<name>.…"; an AppImage's executable is the file itself, or
// its APPIMAGE variable names the file. Another user's processes, which cannot be read, are not among them.
[[nodiscard]] std::vector<RunningApplication> runningApplications(
    const ProcFileSystem& proc, const std::vector<ApplicationBundle>& bundles);

} // namespace spacehound::Platform
