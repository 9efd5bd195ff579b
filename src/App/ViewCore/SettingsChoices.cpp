#include "SettingsChoices.hpp"

#include <algorithm>

namespace spacehound::SettingsChoices {

std::int64_t stepped(std::int64_t value, bool up, const Stepper& stepper)
{
    // A stored value at or beyond the end a press goes towards stays; only then could the sum overflow.
    if (up ? value >= stepper.maximum : value <= stepper.minimum)
        return value;
    return std::clamp(up ? value + stepper.step : value - stepper.step, stepper.minimum, stepper.maximum);
}

bool canStep(std::int64_t value, bool up, const Stepper& stepper)
{
    return stepped(value, up, stepper) != value;
}

std::string stepperLabel(const std::string& before, std::int64_t value, const std::string& after)
{
    return before + std::to_string(value) + after;
}

int optionIndex(std::span<const std::uint64_t> options, std::uint64_t bytes)
{
    const auto found = std::find(options.begin(), options.end(), bytes);
    return found == options.end() ? -1 : static_cast<int>(found - options.begin());
}

} // namespace spacehound::SettingsChoices
