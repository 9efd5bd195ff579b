#pragma once

#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound::Platform {

// A one-shot timer on the clock that goes on counting while the computer is suspended (CLOCK_BOOTTIME),
// so that a wait of hours ends on time after a suspend, unlike a timer on the monotonic clock. Its
// descriptor becomes readable once the time has come; the owner watches it with its event loop.
class BootClockTimer {
public:
    // Fails where the kernel has no such timer.
    [[nodiscard]] static Result<BootClockTimer> create();

    [[nodiscard]] int fd() const { return m_fd.get(); }
    // Fires once, `seconds` from now (at once for 0 or less); replaces an earlier arming and clears a
    // firing not yet acknowledged.
    [[nodiscard]] Result<void> arm(double seconds);
    // Makes the descriptor unreadable until the next firing.
    void acknowledge();

private:
    explicit BootClockTimer(UniqueFd fd)
        : m_fd(std::move(fd))
    {
    }

    UniqueFd m_fd;
};

} // namespace spacehound::Platform
