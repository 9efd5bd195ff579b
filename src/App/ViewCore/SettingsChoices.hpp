#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The settings window's choices that are worked out rather than stored: the steppers of the rule settings
// with their ranges, the fixed byte counts the size pickers offer, and the texts built from them. Plain
// functions over plain values.
namespace spacehound::SettingsChoices {

// A stepper of a whole number of days: each press adds or takes `step`, and the value never leaves
// `minimum`…`maximum` (both ends included).
struct Stepper {
    std::int64_t minimum;
    std::int64_t maximum;
    std::int64_t step;
};

inline constexpr Stepper oldDownloadsDays { 7, 730, 15 };
inline constexpr Stepper projectStaleDays { 7, 365, 7 };
inline constexpr Stepper archivesAgeDays { 7, 730, 15 };
inline constexpr Stepper largeFileAgeDays { 30, 1825, 30 };

// The value after one press up (`up`) or down, kept within the range; a stored value beyond the end a press
// goes towards stays as it is, and one beyond the other end comes into the range.
[[nodiscard]] std::int64_t stepped(std::int64_t value, bool up, const Stepper& stepper);
// Whether a press up (or down) would change the value.
[[nodiscard]] bool canStep(std::int64_t value, bool up, const Stepper& stepper);

// "Downloads older than 90 days": the words before, the value as a plain whole number, the words after.
[[nodiscard]] std::string stepperLabel(
    const std::string& before, std::int64_t value, const std::string& after);

// What "At least" offers for large files, and "Ignore files smaller than" for duplicates, in this order.
inline constexpr std::array<std::uint64_t, 5> largeFileSizes { 100'000'000, 250'000'000, 500'000'000,
    1'000'000'000, 5'000'000'000 };
inline constexpr std::array<std::uint64_t, 4> duplicateSizes { 100'000, 1'000'000, 10'000'000, 100'000'000 };

// The position of `bytes` among `options`, or -1 when it is none of them (a picker then selects nothing).
[[nodiscard]] int optionIndex(std::span<const std::uint64_t> options, std::uint64_t bytes);

} // namespace spacehound::SettingsChoices
