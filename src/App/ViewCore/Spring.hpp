#pragma once

namespace spacehound {

// A spring that carries a value from 0 to 1, tuned as motion is usually described: the time of one
// undamped swing (`response`, in seconds) and the share of critical damping (`dampingFraction`, above 0,
// 1 for none of the swing past the end). The views' animations that move as a spring take their curve here.
struct Spring {
    double response = 0.5;
    double dampingFraction = 0.825;

    // How far the spring has gone `seconds` after it set off: 0 until then, then towards 1; below critical
    // damping it passes 1 by a little before it settles.
    [[nodiscard]] double progress(double seconds) const;
    // From when on it stays within a thousandth of 1: how long an animation that follows it runs.
    [[nodiscard]] double settleSeconds() const;

    friend bool operator==(const Spring&, const Spring&) = default;
};

} // namespace spacehound
