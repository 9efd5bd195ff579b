/*
 * Hands XML text to AppcastParser::newestItem and compares the optional Item that comes back,
 * first for feeds of many shapes and then for feeds that break off or are malformed. The items are
 * wrapped by feed(), and the cut positions are searched for in the finished text. The last test
 * needs no XML: it passes Items and InstalledApp records straight to isNewer, which decides
 * whether a feed's item is an update.
 */
#include <gtest/gtest.h>

#include "AppInventory/AppcastParser.hpp"
#include "AppInventory/Fixture.hpp"

namespace spacehound {
namespace {

using AppcastParser::Item;

// Binds the sparkle prefix on the root element, so the items can use sparkle: names without
// declaring them. The raw string opens directly with the XML declaration, because a declaration
// may stand only at the very start of a document.
std::string feed(std::string_view items)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Editor</title>
)" + std::string(items)
        + "\n</channel>\n</rss>\n";
}

TEST(AppcastParser, ChoosesTheNewestFinishedItem)
{
    // Version parts compare as numbers, so 1.10 beats 1.9 in either order, and of two equal
    // versions the first stays. A lone short version fills both fields. Within an item the first
    // enclosure counts, but a version element with text overrides it after trimming; a blank or
    // CDATA one leaves the enclosure's 5. Text split by a comment is joined, 1 and 2 giving 12,
    // while a child element voids it. Versions outside an item or without the prefix are ignored.
    const std::pair<std::string, std::optional<Item>> cases[] = {
        { feed(R"(<item><enclosure url="a" sparkle:version="1.9"/></item>
                 <item><enclosure url="b" sparkle:version="1.10"/></item>)"),
            Item { "1.10", std::nullopt } },
        { feed(R"(<item><enclosure sparkle:version="1.10"/></item>
                 <item><enclosure sparkle:version="1.9"/></item>)"),
            Item { "1.10", std::nullopt } },
        { feed(
              R"(<item><sparkle:version>7</sparkle:version><sparkle:shortVersionString>first</sparkle:shortVersionString></item>
                 <item><sparkle:version>7</sparkle:version><sparkle:shortVersionString>second</sparkle:shortVersionString></item>)"),
            Item { "7", "first" } },
        { feed(R"(<item><enclosure sparkle:shortVersionString="2.0"/></item>)"), Item { "2.0", "2.0" } },
        { feed(R"(<item><enclosure sparkle:version="5" sparkle:shortVersionString="1.5"/>
                 <enclosure sparkle:version="6" sparkle:shortVersionString="1.6"/></item>)"),
            Item { "5", "1.5" } },
        { feed(R"(<item><enclosure sparkle:version="5"/><sparkle:version>
                    6 </sparkle:version></item>)"),
            Item { "6", std::nullopt } },
        { feed(R"(<item><enclosure sparkle:version="5"/><sparkle:version>  
                 </sparkle:version></item>)"),
            Item { "5", std::nullopt } },
        { feed(
              R"(<item><enclosure sparkle:version="5"/><sparkle:version><![CDATA[9]]></sparkle:version></item>)"),
            Item { "5", std::nullopt } },
        { feed(R"(<item><sparkle:version>1<!-- note -->2</sparkle:version></item>)"),
            Item { "12", std::nullopt } },
        { feed(R"(<item><sparkle:version>3 &amp; 4</sparkle:version></item>)"),
            Item { "3 & 4", std::nullopt } },
        { feed(R"(<item><sparkle:version>4<b>x</b></sparkle:version></item>)"), std::nullopt },
        { feed(R"(<item><title>no version</title></item>)"), std::nullopt },
        { feed(R"(<sparkle:version>8</sparkle:version><enclosure sparkle:version="9"/>)"), std::nullopt },
        { feed(
              R"(<item><enclosure sparkle:version="1"/><item><enclosure sparkle:version="2"/></item></item>)"),
            Item { "2", std::nullopt } },
        { feed(R"(<item><enclosure version="3" shortVersionString="3"/></item>)"), std::nullopt },
        { "", std::nullopt },
        { "this is not XML", std::nullopt },
        { "{\"version\": \"2.0\"}", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(AppcastParser::newestItem(text), expected) << text;
}

TEST(AppcastParser, KeepsItemsFinishedBeforeTheFeedBreaksOff)
{
    const std::string items = R"(<item><enclosure sparkle:version="1"/></item>
<item><enclosure sparkle:version="2"/></item><item><enclosure sparkle:version="3"/></item>)";
    const std::string whole = feed(items);
    // The closing tag has seven characters, so this is the position just past the last item's
    // final bracket.
    const std::size_t lastItemEnd = whole.rfind("</item>") + 7;
    // Each pair is a prefix length and the version expected from it. An item counts once its
    // closing tag is complete: one character short of lastItemEnd the third item is still open and
    // the answer is 2, while at lastItemEnd it is 3. Damage after that point, in the channel or
    // rss end tags, changes nothing.
    const std::pair<std::size_t, std::optional<std::string>> cuts[] = {
        { whole.find("<item>"), std::nullopt },
        { whole.find("<item>") + 3, std::nullopt },
        { whole.find("</item>") + 3, std::nullopt },
        { whole.find("</item>") + 7, "1" },
        { lastItemEnd - 1, "2" },
        { lastItemEnd, "3" },
        { lastItemEnd + 5, "3" },
        { whole.size() - 2, "3" },
    };
    for (const auto& [length, expected] : cuts) {
        // The view ends inside the larger string with no terminator there, so the parser has to go
        // by the view's length.
        const auto newest = AppcastParser::newestItem(std::string_view(whole).substr(0, length));
        EXPECT_EQ(newest ? std::optional(newest->version) : std::nullopt, expected)
            << whole.substr(0, length);
    }
    // The mismatched end tag comes while the second item is still open, so 5 is never finished and
    // 4 stands.
    const std::string broken = feed(
        R"(<item><enclosure sparkle:version="4"/></item><item><enclosure sparkle:version="5"/></wrong></item>)");
    EXPECT_EQ(AppcastParser::newestItem(broken), (Item { "4", std::nullopt }));
    const std::string cutInComment = feed(
        R"(<item><enclosure sparkle:version="4"/></item><item><enclosure sparkle:version="5"/><!-- a > b)");
    // Adding 5 ends the text right after "a > b", inside a comment that never closes. The bracket
    // in the comment must not pass for the end of a tag.
    EXPECT_EQ(AppcastParser::newestItem(cutInComment.substr(0, cutInComment.find("a > b") + 5)),
        (Item { "4", std::nullopt }));
}

TEST(AppcastParser, ComparesByBuildElseByShortVersion)
{
    // The path and name play no part here; the cases differ only in version and build.
    const auto app = [](std::optional<std::string> version, std::optional<std::string> build) {
        InstalledApp app = test::appRecord("x");
        app.version = std::move(version);
        app.build = std::move(build);
        return app;
    };
    // An installed build is compared with the item's version, and then the short versions don't
    // matter: 99 against build 100 is not newer although 9.0 is above 3.0. Without a build the
    // short version is compared with the installed version. If the item has no short version
    // either, as with 5 against 1.1, the answer is false rather than a comparison of unlike
    // numbers.
    const std::tuple<Item, InstalledApp, bool> cases[] = {
        { Item { "101", "3.1" }, app("3.0", "100"), true },
        { Item { "100", "3.1" }, app("3.0", "100"), false },
        { Item { "99", "9.0" }, app("3.0", "100"), false },
        { Item { "1.2", "1.2" }, app("1.2", std::nullopt), false },
        { Item { "1.2", "1.2" }, app("1.1", std::nullopt), true },
        { Item { "5", std::nullopt }, app("1.1", std::nullopt), false },
        { Item { "5", "5" }, app(std::nullopt, std::nullopt), false },
        { Item { "1.10", std::nullopt }, app(std::nullopt, "1.9"), true },
    };
    for (const auto& [item, installed, newer] : cases)
        EXPECT_EQ(AppcastParser::isNewer(item, installed), newer) << item.version;
}

} // namespace
} // namespace spacehound
