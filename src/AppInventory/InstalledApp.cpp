#include "AppInventory/InstalledApp.hpp"

namespace spacehound {
namespace {

std::uint64_t saturatingAdd(std::uint64_t total, std::uint64_t value)
{
    return value > UINT64_MAX - total ? UINT64_MAX : total + value;
}

} // namespace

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
