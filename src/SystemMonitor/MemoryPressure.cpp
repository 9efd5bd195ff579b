/*
 * Converts memory pressure levels to and from their raw names and gives their display titles, all
 * from one table.
 */
#include "SystemMonitor/MemoryPressure.hpp"

#include <array>

namespace spacehound {
namespace {

struct Names {
    MemoryPressure pressure;
    std::string_view raw;
    std::string_view title;
};

// Rows must follow the enum's order, because the lookups use the enumerator's value as index:
// `warning` is 1 and reads the second row.
constexpr std::array<Names, 3> names { {
    { MemoryPressure::normal, "normal", "Normal" },
    { MemoryPressure::warning, "warning", "Elevated" },
    { MemoryPressure::critical, "critical", "Critical" },
} };

} // namespace

std::string_view rawValue(MemoryPressure pressure)
{
    return names[static_cast<std::size_t>(pressure)].raw;
}

std::optional<MemoryPressure> memoryPressureFromRaw(std::string_view raw)
{
    for (const auto& entry : names)
        if (entry.raw == raw)
            return entry.pressure;
    // An unknown or differently cased name gives nothing.
    return std::nullopt;
}

std::string_view title(MemoryPressure pressure)
{
    return names[static_cast<std::size_t>(pressure)].title;
}

} // namespace spacehound
