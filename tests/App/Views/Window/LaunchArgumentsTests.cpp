/*
 * Checks how LaunchArguments::parse sorts a command line into items to open and an optional tour
 * folder, given the working folder that relative names are resolved against. Paths are compared as
 * bytes, since a Linux file name need not be UTF-8.
 */
#include <gtest/gtest.h>

#include "App/Desktop/LaunchArguments.hpp"

namespace spacehound {
namespace {

TEST(LaunchArguments, ItemsAreMadeAbsoluteAndFileUrlsBecomePaths)
{
    // Ten arguments give eight items in the same order: the unknown switch "--reverse" and the
    // empty argument drop out. "." becomes the working folder without a trailing slash, %E9
    // decodes to the single byte E9, and the https address passes through unchanged.
    const LaunchArguments parsed = LaunchArguments::parse(
        { "Music", "./Videos", ".", "/srv/data", "file:///home/ann/Caf%C3%A9", "file:///home/ann/%E9t%E9",
            "file://localhost/tmp", "https://example.com/share", "--reverse", "" },
        "/home/ann");
    const std::vector<std::string> expected { "/home/ann/Music", "/home/ann/Videos", "/home/ann", "/srv/data",
        "/home/ann/Caf\xC3\xA9", "/home/ann/\xE9t\xE9", "/tmp", "https://example.com/share" };
    EXPECT_EQ(parsed.items, expected);
    EXPECT_FALSE(parsed.tourFolder);
}

TEST(LaunchArguments, NamesThatAreNotUtf8StayTheirBytes)
{
    const LaunchArguments parsed = LaunchArguments::parse({ "Archive \xE9t\xE9" }, "/home/ann");
    EXPECT_EQ(parsed.items, std::vector<std::string> { "/home/ann/Archive \xE9t\xE9" });
}

TEST(LaunchArguments, TheTourFolderFollowsTheFirstSwitch)
{
    EXPECT_EQ(
        LaunchArguments::parse({ "-SpacehoundScreenshotTour", "shots" }, "/work").tourFolder, "/work/shots");
    // With the switch given twice, the first folder wins.
    EXPECT_EQ(LaunchArguments::parse(
                  { "-SpacehoundScreenshotTour", "/tmp/a", "-SpacehoundScreenshotTour", "/tmp/b" }, "/work")
                  .tourFolder,
        "/tmp/a");
    // A switch at the end has no folder to take, so the tour stays unset and the item before it is
    // kept.
    const LaunchArguments last = LaunchArguments::parse({ "/srv", "-SpacehoundScreenshotTour" }, "/work");
    EXPECT_FALSE(last.tourFolder);
    EXPECT_EQ(last.items, std::vector<std::string> { "/srv" });
    // The folder after the switch is the tour's, not one to scan.
    EXPECT_TRUE(LaunchArguments::parse({ "-SpacehoundScreenshotTour", "shots" }, "/work").items.empty());
}

} // namespace
} // namespace spacehound
