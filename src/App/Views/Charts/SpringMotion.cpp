#include "SpringMotion.hpp"

namespace spacehound {

SpringMotion::SpringMotion(Spring spring, double delaySeconds, QObject* parent)
    : QVariantAnimation(parent)
    , m_spring(spring)
    , m_delaySeconds(delaySeconds)
{
    setStartValue(0.0);
    setEndValue(1.0);
    setDuration(static_cast<int>((delaySeconds + spring.settleSeconds()) * 1000));
}

// `progress` is the share of the running time (the easing curve is linear).
QVariant SpringMotion::interpolated(const QVariant&, const QVariant&, qreal progress) const
{
    if (progress >= 1)
        return 1.0;
    const double seconds = progress * duration() / 1000.0 - m_delaySeconds;
    return m_spring.progress(seconds);
}

} // namespace spacehound
