#include <gtest/gtest.h>

#include <poll.h>

#include "Platform/BootClockTimer.hpp"

namespace spacehound {
namespace {

constexpr int generousMs = 30000;

// Whether the timer's descriptor becomes readable within `waitMs`.
bool rings(const Platform::BootClockTimer& timer, int waitMs)
{
    pollfd watched { timer.fd(), POLLIN, 0 };
    return ::poll(&watched, 1, waitMs) == 1 && (watched.revents & POLLIN) != 0;
}

TEST(BootClockTimer, RingsOnceWhenItsTimeHasComeAndArmingAgainReplacesIt)
{
    auto created = Platform::BootClockTimer::create();
    ASSERT_TRUE(created) << created.error().message();
    Platform::BootClockTimer& timer = *created;

    EXPECT_FALSE(rings(timer, 0)); // not armed
    ASSERT_TRUE(timer.arm(0.02));
    EXPECT_TRUE(rings(timer, generousMs));
    timer.acknowledge();
    EXPECT_FALSE(rings(timer, 0));

    // An hour away, then now instead: the newer arming holds; no time (or less) rings at once.
    ASSERT_TRUE(timer.arm(3600));
    EXPECT_FALSE(rings(timer, 0));
    ASSERT_TRUE(timer.arm(0));
    EXPECT_TRUE(rings(timer, generousMs));
    ASSERT_TRUE(timer.arm(-5));
    EXPECT_TRUE(rings(timer, generousMs));

    // Arming again clears a ring nobody acknowledged.
    ASSERT_TRUE(timer.arm(3600));
    EXPECT_FALSE(rings(timer, 0));
}

} // namespace
} // namespace spacehound
