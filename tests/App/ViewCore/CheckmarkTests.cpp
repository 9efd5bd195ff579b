/*
 * Checks the geometry of a checkmark: its three corner points inside a frame, and the part of a
 * line that is drawn at a given fraction of its length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "App/ViewCore/Checkmark.hpp"

namespace spacehound {
namespace {

TEST(Checkmark, PointsFollowTheFrame)
{
    const auto points = checkmarkPoints(10, 20, 44, 36);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].x, 10);
    // Half the height plus a twentieth of it, below the top edge: 20 + 18 + 1.8 = 39.8.
    EXPECT_DOUBLE_EQ(points[0].y, 20 + 18 + 1.8);
    EXPECT_DOUBLE_EQ(points[1].x, 10 + 0.36 * 44);
    EXPECT_DOUBLE_EQ(points[1].y, 56);
    EXPECT_EQ(points[2], (PolylinePoint { 54, 20 }));
}

TEST(Checkmark, TrimmingDrawsFromTheStart)
{
    // Two segments of 3 and 4 units.
    const std::vector<PolylinePoint> path { { 0, 0 }, { 3, 0 }, { 3, 4 } };
    EXPECT_TRUE(trimmedPolyline(path, 0).empty());
    // NaN compares false with everything, so a test for "zero or less" alone would let it through.
    EXPECT_TRUE(trimmedPolyline(path, std::numeric_limits<double>::quiet_NaN()).empty());
    EXPECT_TRUE(trimmedPolyline(path, -1).empty());
    EXPECT_EQ(trimmedPolyline(path, 1.0 / 7), (std::vector<PolylinePoint> { { 0, 0 }, { 1, 0 } }));
    // The fraction is of the whole length of 7: five units are the full first segment of 3 and 2
    // units of the second. A fraction above 1 gives the whole line.
    EXPECT_EQ(trimmedPolyline(path, 5.0 / 7), (std::vector<PolylinePoint> { { 0, 0 }, { 3, 0 }, { 3, 2 } }));
    const auto whole = trimmedPolyline(path, 2);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_NEAR(whole[2].y, 4, 1e-9);
    EXPECT_TRUE(trimmedPolyline({ { 1, 1 } }, 1).empty());
}

} // namespace
} // namespace spacehound
