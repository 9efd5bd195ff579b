#pragma once

#include <cstdint>
#include <limits>

namespace spacehound {

// Sums sizes and counts without wrapping: a sum at the 64-bit limit stays there.
[[nodiscard]] constexpr std::uint64_t saturatingAdd(std::uint64_t total, std::uint64_t more)
{
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    return more > limit - total ? limit : total + more;
}

} // namespace spacehound
