/*
 * Reads the system's wall clock as fractional seconds and wraps that reading in a callable Clock.
 */
#include "SpacehoundCore/Time.hpp"

#include <chrono>

namespace spacehound {

Date Date::now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date { std::chrono::duration<double>(since).count() };
}

Clock systemClock()
{
    return [] { return Date::now(); };
}

} // namespace spacehound
