#pragma once

#include <optional>
#include <string_view>

namespace spacehound {

// How hard the system has to work to find memory.
enum class MemoryPressure {
    normal,
    warning,
    critical,
};

[[nodiscard]] std::string_view rawValue(MemoryPressure pressure);
[[nodiscard]] std::optional<MemoryPressure> memoryPressureFromRaw(std::string_view raw);
// "Normal", "Elevated", "Critical".
[[nodiscard]] std::string_view title(MemoryPressure pressure);

} // namespace spacehound
