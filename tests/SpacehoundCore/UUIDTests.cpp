/*
 * Checks that identifiers are read from text strictly, written in one upper-case form and
 * generated at random. The text form is also the JSON form, so both readers must refuse malformed
 * input.
 */
#include <gtest/gtest.h>

#include <set>

#include "SpacehoundCore/UUID.hpp"

namespace spacehound {
namespace {

TEST(UUID, TextIsUpperCaseAndReadInEitherCase)
{
    const auto parsed = UUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), parsed);

    JSON json = *parsed;
    EXPECT_EQ(json, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(decode<UUID>(json), *parsed);
}

TEST(UUID, MalformedTextIsRefused)
{
    // In order: empty, no hyphens, one digit short, one digit too many, a letter that is not
    // hexadecimal, a plus where a hyphen belongs, and a space in place of the first digit, which a
    // lenient number parser would skip.
    for (const char* text : { "", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
             "E621E1F8+C36C-495A-93FC-0C247A3E6E5F", " 621E1F8-C36C-495A-93FC-0C247A3E6E5F" })
        EXPECT_FALSE(UUID::fromString(text)) << text;
    EXPECT_FALSE(decode<UUID>(JSON(42)));
    EXPECT_FALSE(decode<UUID>(JSON("not an id")));
}

TEST(UUID, RandomIdentifiersAreVersionFourAndDistinct)
{
    std::set<UUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const UUID uuid = UUID::random();
        // The version digit opens the third group: 8 + 1 + 4 + 1 = 14 characters come before it.
        EXPECT_EQ(uuid.uuidString()[14], '4');
        // The fourth group starts at 14 + 5 = 19. Its first digit begins with the bits 10, which
        // leaves 8, 9, A or B.
        EXPECT_NE(std::string("89AB").find(uuid.uuidString()[19]), std::string::npos);
        EXPECT_EQ(UUID::fromString(uuid.uuidString()), uuid);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace spacehound
