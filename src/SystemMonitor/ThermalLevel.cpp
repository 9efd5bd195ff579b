/*
 * Converts thermal levels to and from their text and from state numbers, with one table serving
 * both text directions.
 */
#include "SystemMonitor/ThermalLevel.hpp"

#include <array>

namespace spacehound {
namespace {

// Entries must stay in enum order, since rawValue uses the level's number as the index.
constexpr std::array<std::pair<ThermalLevel, std::string_view>, 4> rawValues { {
    { ThermalLevel::nominal, "nominal" },
    { ThermalLevel::fair, "fair" },
    { ThermalLevel::serious, "serious" },
    { ThermalLevel::critical, "critical" },
} };

} // namespace

std::string_view rawValue(ThermalLevel level)
{
    return rawValues[static_cast<std::size_t>(level)].second;
}

std::optional<ThermalLevel> thermalLevelFromRaw(std::string_view raw)
{
    for (const auto& [level, text] : rawValues)
        if (text == raw)
            return level;
    return std::nullopt;
}

std::string title(ThermalLevel level)
{
    std::string text(rawValue(level));
    // Works because each text in the table starts with a lowercase ASCII letter: 'n' - 'a' + 'A'
    // gives 'N'.
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

ThermalLevel thermalLevelFromState(long long state)
{
    return state >= 0 && state <= 3 ? static_cast<ThermalLevel>(state) : ThermalLevel::nominal;
}

} // namespace spacehound
