/*
 * Checks that categories keep their stored names, their titles and symbols, and their two orders.
 * Raw names are what JSON carries, so renaming one would make values written earlier unreadable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {
namespace {

TEST(ReclaimCategory, RawValuesRoundTrip)
{
    // Going through allCases covers a newly listed category without a change here.
    for (const ReclaimCategory category : ReclaimCategories::allCases) {
        EXPECT_EQ(reclaimCategoryFromRaw(rawValue(category)), category);
        const JSON json = category;
        EXPECT_EQ(json.get<ReclaimCategory>(), category);
    }
    EXPECT_EQ(reclaimCategoryFromRaw("caches"), ReclaimCategory::caches);
    // Names are matched exactly: neither another letter case nor a shortened form is accepted, and
    // the JSON reader below refuses the same way.
    EXPECT_EQ(reclaimCategoryFromRaw("Caches"), std::nullopt);
    EXPECT_EQ(reclaimCategoryFromRaw("cache"), std::nullopt);
    EXPECT_EQ(rawValue(ReclaimCategory::oldDownloads), "oldDownloads");
    EXPECT_EQ(title(ReclaimCategory::oldDownloads), "Old downloads & files");
    EXPECT_EQ(symbol(ReclaimCategory::userSelected), "hand.point.up.left");
    EXPECT_FALSE(decode<ReclaimCategory>(JSON("Caches")));
    EXPECT_FALSE(decode<ReclaimCategory>(JSON(3)));
}

TEST(ReclaimCategory, Orders)
{
    EXPECT_EQ(ReclaimCategories::allCases.front(), ReclaimCategory::caches);
    EXPECT_EQ(ReclaimCategories::allCases.back(), ReclaimCategory::userSelected);
    EXPECT_EQ(ReclaimCategories::ringOrder.front(), ReclaimCategory::developer);
    // The ring leaves out userSelected although allCases ends with it, so the two lists can't be
    // used in place of each other.
    EXPECT_EQ(std::count(ReclaimCategories::ringOrder.begin(), ReclaimCategories::ringOrder.end(),
                  ReclaimCategory::userSelected),
        0);
}

} // namespace
} // namespace spacehound
