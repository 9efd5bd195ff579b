#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spacehound {

// How hot the machine runs, as the desktop's thermal state reports it.
enum class ThermalLevel {
    nominal,
    fair,
    serious,
    critical,
};

[[nodiscard]] std::string_view rawValue(ThermalLevel level);
[[nodiscard]] std::optional<ThermalLevel> thermalLevelFromRaw(std::string_view raw);
// The raw value with its first letter in upper case ("Nominal").
[[nodiscard]] std::string title(ThermalLevel level);
// The level of a thermal state number: 1 fair, 2 serious, 3 critical; 0 and anything else nominal.
[[nodiscard]] ThermalLevel thermalLevelFromState(long long state);

} // namespace spacehound
