/*
 * Pins down the text for byte counts: decimal units, three significant digits at most below the
 * largest unit, and a tenth only when it is not zero. Signed, delta and floating-point inputs are
 * checked against the same texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SpacehoundCore/ByteFormat.hpp"

namespace spacehound {
namespace {

// The UTF-8 bytes of the true minus sign, U+2212, not the ASCII hyphen.
const std::string minus = "\xE2\x88\x92";

TEST(ByteFormat, UnsignedTable)
{
    struct Case {
        std::uint64_t bytes;
        std::string text;
    };
    // Rounding can change the form: 99'960 is 99.96 KB and becomes "100 KB", and 999'500 would
    // round to 1000 KB, so it moves up to "1 MB". PB is the last unit, so its number may exceed
    // 999.
    const std::vector<Case> cases = {
        { 0, "0 bytes" },
        { 1, "1 byte" },
        { 999, "999 bytes" },
        { 1'000, "1 KB" },
        { 1'500, "1.5 KB" },
        { 1'049, "1 KB" },
        { 99'940, "99.9 KB" },
        { 99'960, "100 KB" },
        { 123'456'789, "123 MB" },
        { 999'499, "999 KB" },
        { 999'500, "1 MB" },
        { 12'345'678, "12.3 MB" },
        { 2'000'000'000'000'000'000ULL, "2000 PB" },
        { std::numeric_limits<std::uint64_t>::max(), "18447 PB" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteFormat::string(c.bytes), c.text) << c.bytes;
}

TEST(ByteFormat, SeparatorSignAndDelta)
{
    EXPECT_EQ(ByteFormat::string(std::uint64_t { 1'500 }, ","), "1,5 KB");
    EXPECT_EQ(
        ByteFormat::components(std::uint64_t { 12'345'678 }), (ByteFormat::Components { "12.3", "MB" }));
    EXPECT_EQ(ByteFormat::string(std::int64_t { -1'500 }), minus + "1.5 KB");
    // The magnitude of this value, 2^63, does not fit in int64_t, so plain negation would
    // overflow.
    EXPECT_EQ(ByteFormat::string(std::numeric_limits<std::int64_t>::min()), minus + "9223 PB");
    EXPECT_EQ(ByteFormat::delta(1'500), "+1.5 KB");
    EXPECT_EQ(ByteFormat::delta(-1), minus + "1 byte");
    EXPECT_EQ(ByteFormat::delta(0), "0 bytes");
}

TEST(ByteFormat, DoublesAreRoundedAndClamped)
{
    EXPECT_EQ(ByteFormat::string(1'499.5), "1.5 KB");
    EXPECT_EQ(ByteFormat::string(-3.0), "0 bytes");
    EXPECT_EQ(ByteFormat::string(std::nan("")), "0 bytes");
    // Values beyond the 64-bit range stop at its maximum; converting them directly is undefined in
    // C++.
    EXPECT_EQ(ByteFormat::string(1e30), "18447 PB");
    EXPECT_EQ(ByteFormat::string(std::numeric_limits<double>::infinity()), "18447 PB");
}

} // namespace
} // namespace spacehound
