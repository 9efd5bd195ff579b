/*
 * Turns byte counts into short decimal text, with units that step by 1,000. The string and delta
 * overloads reduce their input to an unsigned magnitude, let components pick the unit and digits,
 * and put a sign in front where one is needed. The caller supplies the decimal separator.
 */
#include "SpacehoundCore/ByteFormat.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace spacehound::ByteFormat {
namespace {

constexpr std::array<std::string_view, 6> units { "bytes", "KB", "MB", "GB", "TB", "PB" };
constexpr std::string_view minusSign = "\xE2\x88\x92";

// Negates in unsigned arithmetic because the lowest int64 has no positive counterpart: it gives
// 2^63 here, where a signed negation would overflow.
std::uint64_t magnitude(std::int64_t value)
{
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// to_chars ignores the locale and writes '.', so there is one known character to replace.
std::string fixed(double value, int fractionDigits, std::string_view decimalSeparator)
{
    std::array<char, 64> buffer {};
    const auto result = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, fractionDigits);
    std::string text(buffer.data(), result.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

} // namespace

Components components(std::uint64_t bytes, std::string_view decimalSeparator)
{
    if (bytes <= 999)
        return { std::to_string(bytes), bytes == 1 ? "byte" : "bytes" };
    double x = static_cast<double>(bytes) / 1000.0;
    std::size_t index = 1;
    // The bound is 999.5 because such values would round to 1000: 999,500 bytes become 0.9995 MB
    // and print as "1 MB", not "1000 KB". The largest unit has no such bound.
    while (x >= 999.5 && index < units.size() - 1) {
        x /= 1000.0;
        ++index;
    }
    // A fraction that would show as .0 is dropped: 1,500 bytes give "1.5 KB", 1,040 give "1 KB".
    const bool showsFraction = x < 100 && std::fabs(x - std::round(x)) >= 0.05;
    return { fixed(x, showsFraction ? 1 : 0, decimalSeparator), std::string(units[index]) };
}

std::string string(std::uint64_t bytes, std::string_view decimalSeparator)
{
    Components parts = components(bytes, decimalSeparator);
    return parts.value + " " + parts.unit;
}

std::string string(std::int64_t bytes, std::string_view decimalSeparator)
{
    if (bytes >= 0)
        return string(static_cast<std::uint64_t>(bytes), decimalSeparator);
    return std::string(minusSign) + string(magnitude(bytes), decimalSeparator);
}

std::string string(double bytes, std::string_view decimalSeparator)
{
    constexpr double limit = 18446744073709551616.0; // 2^64
    if (std::isnan(bytes) || bytes <= 0)
        return string(std::uint64_t { 0 }, decimalSeparator);
    const double rounded = std::round(bytes);
    // Converting a double of 2^64 or more to uint64 is undefined, so such values are capped first.
    if (rounded >= limit)
        return string(std::numeric_limits<std::uint64_t>::max(), decimalSeparator);
    return string(static_cast<std::uint64_t>(rounded), decimalSeparator);
}

std::string delta(std::int64_t bytes, std::string_view decimalSeparator)
{
    if (bytes == 0)
        return string(std::uint64_t { 0 }, decimalSeparator);
    if (bytes > 0)
        return "+" + string(static_cast<std::uint64_t>(bytes), decimalSeparator);
    return std::string(minusSign) + string(magnitude(bytes), decimalSeparator);
}

} // namespace spacehound::ByteFormat
