#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// A Library folder where applications leave support files. The first eleven lie in the user's home
// folder, the last six (raw values beginning with "system") are shared by every user. Stored as its raw
// text (the case name).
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
};

namespace LeftoverLocations {

inline constexpr std::array<LeftoverLocation, 17> allCases {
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
};

} // namespace LeftoverLocations

[[nodiscard]] std::string_view rawValue(LeftoverLocation location);
[[nodiscard]] std::optional<LeftoverLocation> leftoverLocationFromRaw(std::string_view raw);
[[nodiscard]] std::string_view title(LeftoverLocation location);
[[nodiscard]] bool isSystem(LeftoverLocation location);

// The folder that holds the location's entries: under `home` for the user's own locations, under
// `systemRoot` + "/Library" for the shared ones (`systemRoot` is empty on a real system; tests point it at a
// fixture).
[[nodiscard]] std::string path(
    LeftoverLocation location, std::string_view home, std::string_view systemRoot = {});

void to_json(JSON& json, LeftoverLocation location);
void from_json(const JSON& json, LeftoverLocation& location); // fails on any text but the raw values

} // namespace spacehound
