#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one byte formatter: decimal units (1 KB = 1,000 bytes) up to PB, at most one fraction digit, no
// digit grouping. The decimal separator is the caller's (the app passes its locale's); "." by default.
// Negative values carry U+2212 MINUS SIGN.
namespace spacehound::ByteFormat {

struct Components {
    std::string value;
    std::string unit;
    friend bool operator==(const Components&, const Components&) = default;
};

[[nodiscard]] Components components(std::uint64_t bytes, std::string_view decimalSeparator = ".");

[[nodiscard]] std::string string(std::uint64_t bytes, std::string_view decimalSeparator = ".");
[[nodiscard]] std::string string(std::int64_t bytes, std::string_view decimalSeparator = ".");
// Rounded to whole bytes (halves away from zero); negative and NaN as 0, beyond 2^64 as the largest count.
[[nodiscard]] std::string string(double bytes, std::string_view decimalSeparator = ".");

// A change with its sign: "0 bytes", "+1.5 KB", "−1 byte".
[[nodiscard]] std::string delta(std::int64_t bytes, std::string_view decimalSeparator = ".");

// Keep integer arguments from picking an overload by accident.
template <class T> std::string string(T, std::string_view = ".") = delete;

} // namespace spacehound::ByteFormat
