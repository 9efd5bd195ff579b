/*
 * Runs one table of string pairs through both natural-order comparisons and checks each result
 * against the ordering listed for that function.
 */
#include <gtest/gtest.h>

#include "AppInventory/NaturalOrder.hpp"

namespace spacehound {
namespace {

struct OrderCase {
    const char* left;
    const char* right;
    std::weak_ordering names;
    std::weak_ordering versions;
};

TEST(NaturalOrder, ComparesDigitRunsByValue)
{
    const auto less = std::weak_ordering::less;
    const auto equal = std::weak_ordering::equivalent;
    const auto greater = std::weak_ordering::greater;
    // Names ignore case and versions don't: "Zed" follows "apple" as a name but precedes it as a
    // version, since 'Z' sorts before 'a' by character code. The pair of very long numbers exceeds
    // 64 bits, so digit runs can't be compared by converting them to integers.
    const OrderCase cases[] = {
        { "App 2", "App 10", less, less },
        { "1.9", "1.10", less, less },
        { "1.10", "1.9", greater, greater },
        { "7", "07", equal, equal },
        { "2.0", "2.0.1", less, less },
        { "app", "App", equal, greater },
        { "Zed", "apple", greater, less },
        { "1.0b2", "1.0b10", less, less },
        { "99999999999999999999999", "100000000000000000000000", less, less },
        { "", "a", less, less },
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(NaturalOrder::compareNames(c.left, c.right), c.names) << c.left << " vs " << c.right;
        EXPECT_EQ(NaturalOrder::compareVersions(c.left, c.right), c.versions) << c.left << " vs " << c.right;
    }
}

} // namespace
} // namespace spacehound
