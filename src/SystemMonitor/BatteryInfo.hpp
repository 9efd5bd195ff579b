#pragma once

#include <optional>

namespace spacehound {

// The internal battery.
struct BatteryInfo {
    double percent = 0; // charge, 0...100
    bool isCharging = false;
    bool onACPower = false;
    std::optional<int> minutesRemaining = std::nullopt; // until full while charging, else until empty
    std::optional<int> cycleCount = std::nullopt;
    std::optional<double> health = std::nullopt; // full-charge capacity over design capacity, at most 1.0

    friend bool operator==(const BatteryInfo&, const BatteryInfo&) = default;
};

} // namespace spacehound
