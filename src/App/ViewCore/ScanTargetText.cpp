/*
 * Chooses a display name for a scan's target, with fixed words for the kinds that have no folder
 * name to show.
 */
#include "App/ViewCore/ScanTargetText.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

std::string scanPlaceName(const std::optional<ScanTarget>& target)
{
    if (!target)
        return "your scan";
    switch (target->kind) {
    case ScanTarget::Kind::home:
        return "Home folder";
    case ScanTarget::Kind::wholeMac:
        return "Whole Computer";
    case ScanTarget::Kind::folder:
        break;
    }
    const std::string name = Paths::lastComponent(target->path);
    // A path without a last component is shown whole rather than as an empty name.
    return name.empty() ? target->path : name;
}

} // namespace spacehound
