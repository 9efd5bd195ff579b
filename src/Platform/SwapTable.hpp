#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/Result.hpp"

namespace spacehound::Platform {

// One swap area the kernel uses.
struct SwapArea {
    enum class Kind { file, partition, other };

    std::string path; // bytes, with the kernel's octal escapes undone
    Kind kind = Kind::other;

    friend bool operator==(const SwapArea&, const SwapArea&) = default;
};

// The swap areas in use, as /proc/swaps lists them (proc(5)). Tests read a fixture file instead.
namespace SwapTable {

inline constexpr const char* systemPath = "/proc/swaps";

// Fails when the table cannot be read (no swap support, or no /proc).
[[nodiscard]] Result<std::vector<SwapArea>> read(const std::string& path = systemPath);
// Skips the heading and any line without a name and a type.
[[nodiscard]] std::vector<SwapArea> parse(std::string_view text);

} // namespace SwapTable
} // namespace spacehound::Platform
