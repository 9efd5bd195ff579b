#include "App/Models/WakeAlarm.hpp"

#include <algorithm>
#include <utility>

namespace spacehound {

WakeAlarm::WakeAlarm()
{
    m_fallback.setSingleShot(true);
    QObject::connect(&m_fallback, &QTimer::timeout, [this] { ring(); });
    if (auto timer = Platform::BootClockTimer::create()) {
        m_timer = *std::move(timer);
        m_notifier = std::make_unique<QSocketNotifier>(m_timer->fd(), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            m_timer->acknowledge();
            ring();
        });
    }
}

void WakeAlarm::arm(double seconds, std::function<void()> wake)
{
    m_wake = std::move(wake);
    m_fallback.stop();
    if (m_timer && m_timer->arm(seconds))
        return;
    // A Qt timer counts milliseconds in an int: about 24 days at most, far beyond any wait asked here.
    m_fallback.start(static_cast<int>(std::clamp(seconds * 1000, 0.0, 2e9)));
}

void WakeAlarm::ring()
{
    if (m_wake)
        std::exchange(m_wake, {})();
}

} // namespace spacehound
