/*
 * Gives the stores their data folder by passing on UserDirectories' answer unchanged.
 */
#include "Persistence/StorageLocation.hpp"

#include "Platform/UserDirectories.hpp"

namespace spacehound::StorageLocation {

std::string applicationSupport()
{
    return UserDirectories::spacehoundDataFolder();
}

} // namespace spacehound::StorageLocation
