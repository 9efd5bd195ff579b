#pragma once

#include <cstddef>
#include <functional>

namespace spacehound {

// One hash over several values, so that records equal field by field hash alike.
template <class... Values> [[nodiscard]] std::size_t hashCombine(const Values&... values) noexcept
{
    std::size_t seed = 0;
    ((seed ^= std::hash<Values> {}(values) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

} // namespace spacehound
