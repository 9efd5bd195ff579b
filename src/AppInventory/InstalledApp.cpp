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
    return saturatingAdd(allocatedSize().value_or(0), leftoverBytes());
}

} // namespace spacehound
