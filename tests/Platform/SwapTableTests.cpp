#include <gtest/gtest.h>

#include "Platform/SwapTable.hpp"

namespace spacehound {
namespace {

using Platform::SwapArea;

TEST(SwapTable, ListsFilesAndPartitionsWithTheirNamesUnescaped)
{
    const auto areas = Platform::SwapTable::parse(
        "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n"
        "/swapfile                               file\t\t2097148\t\t0\t\t-2\n"
        "/dev/nvme0n1p3                          partition\t8388604\t\t1024\t\t-3\n"
        "/srv/my\\040swap\\134file                  file\t\t1024\t\t0\t\t-4\n"
        "/dev/zram0                              \n"
        "\n");
    EXPECT_EQ(areas,
        (std::vector<SwapArea> { { "/swapfile", SwapArea::Kind::file },
            { "/dev/nvme0n1p3", SwapArea::Kind::partition },
            { "/srv/my swap\\file", SwapArea::Kind::file } }));
    EXPECT_TRUE(Platform::SwapTable::parse("Filename Type Size Used Priority\n").empty());
    EXPECT_TRUE(Platform::SwapTable::parse("").empty());
    EXPECT_FALSE(Platform::SwapTable::read("/nonexistent/swaps"));
}

} // namespace
} // namespace spacehound
