#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <functional>

namespace spacehound {

// Instants are signed nanoseconds since 1970-01-01 UTC. The seconds are limited to ±9,000,000,000 before
// they are scaled, so every value fits in 64 bits whatever a file system reports.
inline constexpr std::int64_t secondsLimit = 9'000'000'000;

[[nodiscard]] constexpr std::int64_t nanoseconds(std::int64_t seconds, std::int64_t nanos)
{
    const std::int64_t clamped
        = seconds < -secondsLimit ? -secondsLimit : (seconds > secondsLimit ? secondsLimit : seconds);
    return clamped * 1'000'000'000 + nanos;
}

[[nodiscard]] constexpr std::int64_t nanoseconds(const timespec& time)
{
    return nanoseconds(static_cast<std::int64_t>(time.tv_sec), static_cast<std::int64_t>(time.tv_nsec));
}

// Seconds from 1970-01-01 to 2001-01-01 UTC, the time base of scan trees and property lists.
inline constexpr std::int64_t secondsFrom1970To2001 = 978'307'200;

// A point in time as stored in records: seconds since 1970 with a fraction.
struct Date {
    double secondsSince1970 = 0;

    [[nodiscard]] static Date now();
    [[nodiscard]] static constexpr Date fromSecondsSince2001(double seconds)
    {
        return Date { static_cast<double>(secondsFrom1970To2001) + seconds };
    }
    [[nodiscard]] static constexpr Date fromNanosecondsSince1970(std::int64_t ns)
    {
        return Date { static_cast<double>(ns) / 1e9 };
    }
    [[nodiscard]] constexpr Date addingSeconds(double seconds) const
    {
        return Date { secondsSince1970 + seconds };
    }
    [[nodiscard]] constexpr double secondsSince(Date other) const
    {
        return secondsSince1970 - other.secondsSince1970;
    }

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

// Where code needs "now", it takes a Clock so that tests can set the time.
using Clock = std::function<Date()>;

[[nodiscard]] Clock systemClock();

} // namespace spacehound
