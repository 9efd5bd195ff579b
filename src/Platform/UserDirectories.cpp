/*
 * Finds the per-user data folders, letting an environment variable override a path built under the
 * home folder.
 */
#include "Platform/UserDirectories.hpp"

#include <cstdlib>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::UserDirectories {

std::string dataHome()
{
    // A relative or empty value is ignored, as the specification asks.
    if (const char* value = std::getenv("XDG_DATA_HOME"); value && value[0] == '/')
        return value;
    return Paths::appending(".local/share", Paths::home());
}

std::string spacehoundDataFolder()
{
    if (const char* value = std::getenv("SPACEHOUND_DATA_DIR"); value && *value)
        return value;
    return Paths::appending("Spacehound", dataHome());
}

} // namespace spacehound::UserDirectories
