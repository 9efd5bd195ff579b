/*
 * Evaluates the closed-form curve of a damped spring and finds by sampling when it has settled.
 * Both methods derive the same Motion from the tuning first. Settling is judged on the envelope,
 * because the curve itself can cross 1 and swing away again.
 */
#include "App/ViewCore/Spring.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spacehound {

namespace {

constexpr double settledWithin = 0.001;
constexpr double longestSettleSeconds = 10;

struct Motion {
    double natural = 0; // radians per second
    double decay = 0; // per second
    double damped = 0; // radians per second; 0 at or above critical damping
};

Motion motionOf(const Spring& spring)
{
    // The floor keeps the division finite; a response of 0.5 gives about 12.57 radians per second.
    const double natural = 2 * std::numbers::pi / std::max(spring.response, 1e-3);
    const double fraction = std::clamp(spring.dampingFraction, 1e-3, 1.0);
    return { natural, fraction * natural, natural * std::sqrt(1 - fraction * fraction) };
}

// The largest the distance to 1 can be at `seconds`.
double envelope(const Motion& motion, double seconds)
{
    const double fading = std::exp(-motion.decay * seconds);
    if (motion.damped <= 0)
        return fading * (1 + motion.natural * seconds);
    const double ratio = motion.decay / motion.damped;
    return fading * std::sqrt(1 + ratio * ratio);
}

} // namespace

double Spring::progress(double seconds) const
{
    // The negated test also sends a NaN time to 0.
    if (!(seconds > 0))
        return 0;
    const Motion motion = motionOf(*this);
    const double fading = std::exp(-motion.decay * seconds);
    if (motion.damped <= 0)
        return 1 - fading * (1 + motion.natural * seconds);
    return 1
        - fading
        * (std::cos(motion.damped * seconds)
            + motion.decay / motion.damped * std::sin(motion.damped * seconds));
}

double Spring::settleSeconds() const
{
    const Motion motion = motionOf(*this);
    constexpr double step = 0.001;
    double seconds = 0;
    // The envelope only falls, so the first sample within the limit holds from then on; the cap
    // bounds the search for weakly damped springs.
    while (seconds < longestSettleSeconds && envelope(motion, seconds) > settledWithin)
        seconds += step;
    return seconds;
}

} // namespace spacehound
