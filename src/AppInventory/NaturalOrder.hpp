#pragma once

#include <compare>
#include <string_view>

// Orders of text where runs of digits compare by their value ("App 2" before "App 10", "1.9" before
// "1.10"). A run compares with another run by value (leading zeros ignored, so "07" equals "7"); anything
// else compares byte by byte. Pure functions.
namespace spacehound::NaturalOrder {

// Names as people sort them (application names, job labels): ASCII letters compare without regard to case,
// so "app" and "App" are equal and a stable sort keeps them in the order found.
[[nodiscard]] std::weak_ordering compareNames(std::string_view left, std::string_view right);

// Version texts: case counts.
[[nodiscard]] std::weak_ordering compareVersions(std::string_view left, std::string_view right);

} // namespace spacehound::NaturalOrder
