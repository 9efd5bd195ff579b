#pragma once

#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/BootClockTimer.hpp"

namespace spacehound {

// Calls a function on the main thread once a time span has passed, counting the time the computer spends
// suspended, so a wait of hours is not stretched by a night's sleep. Where the kernel offers no such
// timer it falls back to a Qt timer, which does not count suspended time. Lives on the main thread.
class WakeAlarm {
public:
    WakeAlarm();
    WakeAlarm(const WakeAlarm&) = delete;
    WakeAlarm& operator=(const WakeAlarm&) = delete;

    // Replaces any earlier arming: only the newest `wake` is called, once.
    void arm(double seconds, std::function<void()> wake);

private:
    void ring();

    std::optional<Platform::BootClockTimer> m_timer;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_fallback;
    std::function<void()> m_wake;
};

} // namespace spacehound
