#include "Persistence/StorageLocation.hpp"

#include <cstdlib>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::StorageLocation {

std::string applicationSupport()
{
    if (const char* redirected = std::getenv("SPACEHOUND_DATA_DIR"); redirected && *redirected)
        return redirected;
    // The base-directory rules say a relative $XDG_DATA_HOME is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string base = dataHome && dataHome[0] == '/' ? std::string(dataHome) : Paths::home() + "/.local/share";
    return Paths::appending("Spacehound", base);
}

} // namespace spacehound::StorageLocation
