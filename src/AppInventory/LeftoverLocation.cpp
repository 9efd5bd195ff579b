/*
 * Ties each support-file location to its stored text, heading and folder through one table, from
 * which paths and JSON values are made. The table is read by the enumeration's value, so rows and
 * cases must keep the same order. The raw text does more than storage: its beginning decides
 * whether a folder lies below the system root or the home folder.
 */
#include "AppInventory/LeftoverLocation.hpp"

namespace spacehound {
namespace {

struct LocationText {
    std::string_view raw;
    // Not unique: "Caches" heads three rows, so only the raw text can be turned back into a
    // location.
    std::string_view title;
    std::string_view folder; // below the home folder, or below the system root for the shared ones
};

// Indexed by the enumeration's value.
constexpr std::array<LocationText, 22> texts { {
    { "applicationSupport", "Application Support", "/Library/Application Support" },
    { "caches", "Caches", "/Library/Caches" },
    { "containers", "Containers", "/Library/Containers" },
    { "groupContainers", "Group Containers", "/Library/Group Containers" },
    { "preferences", "Preferences", "/Library/Preferences" },
    { "preferencesByHost", "Preferences", "/Library/Preferences/ByHost" },
    { "logs", "Logs", "/Library/Logs" },
    { "savedState", "Saved Application State", "/Library/Saved Application State" },
    { "httpStorages", "HTTP Storage", "/Library/HTTPStorages" },
    { "webKit", "WebKit Data", "/Library/WebKit" },
    { "launchAgents", "Launch Agents", "/Library/LaunchAgents" },
    { "systemApplicationSupport", "Application Support", "/Library/Application Support" },
    { "systemCaches", "Caches", "/Library/Caches" },
    { "systemPreferences", "Preferences", "/Library/Preferences" },
    { "systemLogs", "Logs", "/Library/Logs" },
    { "systemLaunchAgents", "Launch Agents", "/Library/LaunchAgents" },
    { "systemLaunchDaemons", "Launch Daemons", "/Library/LaunchDaemons" },
    { "flatpakData", "App data", "/.var/app" },
    { "snapData", "App data", "/snap" },
    { "configHome", "Settings", "/.config" },
    { "dataHome", "App data", "/.local/share" },
    { "cacheHome", "Caches", "/.cache" },
} };

const LocationText& textsOf(LeftoverLocation location)
{
    // The index isn't checked, so a new case needs its row here at the same position.
    return texts[static_cast<std::size_t>(location)];
}

} // namespace

std::string_view rawValue(LeftoverLocation location)
{
    return textsOf(location).raw;
}

std::optional<LeftoverLocation> leftoverLocationFromRaw(std::string_view raw)
{
    // A case left out of allCases could still be written as JSON but would not be recognised when
    // read back.
    for (const LeftoverLocation location : LeftoverLocations::allCases) {
        if (rawValue(location) == raw)
            return location;
    }
    return std::nullopt;
}

std::string_view title(LeftoverLocation location)
{
    return textsOf(location).title;
}

bool isSystem(LeftoverLocation location)
{
    // Rests on the wording of the raw value, so a location in the home folder must not get one
    // that begins with "system".
    return rawValue(location).starts_with("system");
}

bool isLibrary(LeftoverLocation location)
{
    // Compares positions in the declaration: a new Library case must stand before
    // systemLaunchDaemons, and any other kind after it.
    return location <= LeftoverLocation::systemLaunchDaemons;
}

std::string path(LeftoverLocation location, std::string_view home, std::string_view systemRoot)
{
    // With the home folder /home/u, `caches` gives /home/u/Library/Caches; `systemCaches` with an
    // empty root gives /Library/Caches. The folder texts bring their own leading slash.
    return std::string(isSystem(location) ? systemRoot : home).append(textsOf(location).folder);
}

void to_json(JSON& json, LeftoverLocation location)
{
    json = std::string(rawValue(location));
}

void from_json(const JSON& json, LeftoverLocation& location)
{
    // Checked before get_ref, which needs a value that holds text. When either check throws,
    // `location` keeps its old value.
    if (!json.is_string())
        throw JSONDecodeError("a leftover location must be text");
    const auto found = leftoverLocationFromRaw(json.get_ref<const std::string&>());
    if (!found)
        throw JSONDecodeError("unknown leftover location \"" + json.get<std::string>() + "\"");
    location = *found;
}

} // namespace spacehound
