#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// A folder where applications leave support files. The seventeen Library folders come first: eleven in
// the user's home folder, then six (raw values beginning with "system") shared by every user. The last five
// are the Linux desktop's places in the home folder: the data folders of Flatpak and Snap applications, and
// the XDG configuration, data and cache folders where an AppImage keeps its files. Stored as its raw text
// (the case name).
enum class LeftoverLocation {
    applicationSupport,
    caches,
    containers,
    groupContainers,
    preferences,
    preferencesByHost,
    logs,
    savedState,
    httpStorages,
    webKit,
    launchAgents,
    systemApplicationSupport,
    systemCaches,
    systemPreferences,
    systemLogs,
    systemLaunchAgents,
    systemLaunchDaemons,
    flatpakData, // ~/.var/app/<id>
    snapData, // ~/snap/<name>
    configHome, // ~/.config
    dataHome, // ~/.local/share
    cacheHome, // ~/.cache
};

namespace LeftoverLocations {

inline constexpr std::array<LeftoverLocation, 22> allCases {
    LeftoverLocation::applicationSupport,
    LeftoverLocation::caches,
    LeftoverLocation::containers,
    LeftoverLocation::groupContainers,
    LeftoverLocation::preferences,
    LeftoverLocation::preferencesByHost,
    LeftoverLocation::logs,
    LeftoverLocation::savedState,
    LeftoverLocation::httpStorages,
    LeftoverLocation::webKit,
    LeftoverLocation::launchAgents,
    LeftoverLocation::systemApplicationSupport,
    LeftoverLocation::systemCaches,
    LeftoverLocation::systemPreferences,
    LeftoverLocation::systemLogs,
    LeftoverLocation::systemLaunchAgents,
    LeftoverLocation::systemLaunchDaemons,
    LeftoverLocation::flatpakData,
    LeftoverLocation::snapData,
    LeftoverLocation::configHome,
    LeftoverLocation::dataHome,
    LeftoverLocation::cacheHome,
};

} // namespace LeftoverLocations

[[nodiscard]] std::string_view rawValue(LeftoverLocation location);
[[nodiscard]] std::optional<LeftoverLocation> leftoverLocationFromRaw(std::string_view raw);
[[nodiscard]] std::string_view title(LeftoverLocation location);
[[nodiscard]] bool isSystem(LeftoverLocation location);
// One of the seventeen Library folders, where bundles leave their files.
[[nodiscard]] bool isLibrary(LeftoverLocation location);

// The folder that holds the location's entries: under `home` for the user's own locations, under
// `systemRoot` + "/Library" for the shared ones (`systemRoot` is empty on a real system; tests point it at a
// fixture).
[[nodiscard]] std::string path(
    LeftoverLocation location, std::string_view home, std::string_view systemRoot = {});

void to_json(JSON& json, LeftoverLocation location);
void from_json(const JSON& json, LeftoverLocation& location); // fails on any text but the raw values

} // namespace spacehound
