/*
 * Turns a scan target into its starting folder, asking Paths for the home folder on each call.
 */
#include "App/Models/ScanTarget.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

std::string ScanTarget::rootPath() const
{
    switch (kind) {
    case Kind::home:
        return Paths::home();
    case Kind::wholeMac:
        return "/";
    case Kind::folder:
        break;
    }
    return path;
}

} // namespace spacehound
