/*
 * Adds up sizes, counting whatever is unmeasured as 0, and turns application kinds into fixed
 * text.
 */
#include "AppInventory/InstalledApp.hpp"

#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

std::uint64_t InstalledApp::leftoverBytes() const
{
    std::uint64_t total = 0;
    for (const Leftover& leftover : leftovers)
        total = saturatingAdd(total, leftover.allocatedSize().value_or(0));
    return total;
}

std::uint64_t InstalledApp::totalBytes() const
{
    // An unmeasured bundle with leftovers of 10 and 5 bytes gives 0 + 15 = 15.
    return saturatingAdd(allocatedSize().value_or(0), leftoverBytes());
}

std::string_view rawValue(AppKind kind)
{
    switch (kind) {
    case AppKind::bundle:
        return "bundle";
    case AppKind::flatpak:
        return "flatpak";
    case AppKind::snap:
        return "snap";
    case AppKind::appImage:
        return "appimage";
    }
    // Reached only by a value outside the enumerators above.
    return "bundle";
}

} // namespace spacehound
