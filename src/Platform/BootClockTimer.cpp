#include "Platform/BootClockTimer.hpp"

#include <sys/timerfd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spacehound::Platform {

Result<BootClockTimer> BootClockTimer::create()
{
    UniqueFd fd(::timerfd_create(CLOCK_BOOTTIME, TFD_CLOEXEC | TFD_NONBLOCK));
    if (!fd)
        return failure(Error::fromErrno(errno, {}, "Cannot create a timer"));
    return BootClockTimer(std::move(fd));
}

Result<void> BootClockTimer::arm(double seconds)
{
    acknowledge();
    // A zero time would disarm the timer, so "now" is one nanosecond from now.
    const double wait = std::isfinite(seconds) ? std::max(seconds, 1e-9) : 1e-9;
    const double whole = std::floor(wait);
    itimerspec spec {};
    spec.it_value.tv_sec = static_cast<time_t>(whole);
    spec.it_value.tv_nsec = static_cast<long>((wait - whole) * 1e9);
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1;
    if (::timerfd_settime(m_fd.get(), 0, &spec, nullptr) != 0)
        return failure(Error::fromErrno(errno, {}, "Cannot arm a timer"));
    return {};
}

void BootClockTimer::acknowledge()
{
    std::uint64_t expirations = 0;
    // Nothing to read (EAGAIN) is fine: the timer had not fired.
    (void)retryOnInterrupt([&] { return ::read(m_fd.get(), &expirations, sizeof expirations); });
}

} // namespace spacehound::Platform
