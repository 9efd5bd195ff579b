/*
 * Tests the small texts and sizes the views show: how long ago something happened, how wide a size
 * bar is filled, and what the field guide says about a path. The field guide tests share a fixture
 * that looks paths up through a FieldGuideMatchCache, then pass the match to the functions that
 * make the note, the short note and the card. Expected sentences are built from the predictable
 * texts that entry() fills in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "App/ViewCore/FieldGuideNotes.hpp"
#include "App/ViewCore/RelativeDate.hpp"
#include "App/ViewCore/SizeBarFill.hpp"

namespace spacehound {
namespace {

TEST(RelativeDate, UnderAMinuteOrInTheFutureIsJustNow)
{
    // A fixed moment is passed as the present, so the results do not depend on the clock.
    const Date now { 1'700'000'000 };
    EXPECT_EQ(relativeDateText(now.addingSeconds(-59), now, "en_US"), "just now");
    EXPECT_EQ(relativeDateText(now.addingSeconds(3600), now, "en_US"), "just now");
    // A date that is not a number fails ordinary comparisons; it falls back to the same text as a
    // date in the future.
    EXPECT_EQ(relativeDateText(Date { std::nan("") }, now, "en_US"), "just now");
    EXPECT_EQ(relativeDateText(now.addingSeconds(-60), now, "en_US"), "1 minute ago");
}

TEST(RelativeDate, TheLargestUnitThatFitsInNamedWords)
{
    const Date now { 1'700'000'000 };
    struct Case {
        double ago;
        const char* text;
    };
    // Units are cut down, not rounded: 330 seconds is 5 minutes and 70 days is 2 months. A single
    // day, week or year gets a named word, as 86410 seconds gives "yesterday", whereas a single
    // minute stays "1 minute ago".
    const Case cases[] = {
        { 5 * 60 + 30, "5 minutes ago" },
        { 2 * 3600, "2 hours ago" },
        { 86400 + 10, "yesterday" },
        { 3 * 86400, "3 days ago" },
        { 8 * 86400, "last week" },
        { 70 * 86400, "2 months ago" },
        { 400 * 86400, "last year" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeDateText(now.addingSeconds(-c.ago), now, "en_US"), c.text) << c.ago;
    EXPECT_EQ(relativeDateText(now.addingSeconds(-3 * 86400), now, "de_DE"), "vor 3 Tagen");
}

TEST(SizeBar, FillIsTheClampedFractionButNeverNarrowerThanTheBarIsHigh)
{
    // The arguments are fraction, available width and bar height. The fraction is held to 0 to 1
    // and the result to at least the height, so 0, negative and NaN fractions all give 6 here.
    EXPECT_EQ(sizeBarFillWidth(0.5, 200, 6), 100);
    EXPECT_EQ(sizeBarFillWidth(1.7, 200, 6), 200);
    EXPECT_EQ(sizeBarFillWidth(0, 200, 6), 6);
    EXPECT_EQ(sizeBarFillWidth(-1, 200, 6), 6);
    EXPECT_EQ(sizeBarFillWidth(std::nan(""), 200, 6), 6);
    EXPECT_EQ(sizeBarFillWidth(std::numeric_limits<double>::infinity(), 200, 6), 200);
    EXPECT_EQ(sizeBarFillWidth(0.5, -10, 3), 3); // not laid out yet
}

// The texts are derived from the id, so a test can tell from a sentence which entry was matched.
FieldGuideEntry entry(std::string id, std::string path, FieldGuideEntry::Regrowth regrows,
    std::optional<std::string> app = std::nullopt, std::optional<std::string> manage = std::nullopt)
{
    FieldGuideEntry e;
    e.id = std::move(id);
    e.paths = { std::move(path) };
    e.title = "Title of " + e.id;
    e.app = std::move(app);
    e.what = "What " + e.id + " is.";
    e.regrows = regrows;
    e.withoutIt = "Without " + e.id + ".";
    e.manage = std::move(manage);
    return e;
}

class FieldGuideNotesTest : public ::testing::Test {
protected:
    // The pip folder lies inside the cache folder, so a path under pip fits both entries and the
    // closer one must win. The "~" stands for the home folder given last. The guide is declared
    // before the cache, which is built from it.
    FieldGuide guide {
        { entry("pip", "~/.cache/pip", FieldGuideEntry::Regrowth::whenNeeded, "pip", "Use pip cache purge."),
            entry("cache", "~/.cache", FieldGuideEntry::Regrowth::quickly) },
        "/home/u"
    };
    FieldGuideMatchCache cache { guide };
};

TEST_F(FieldGuideNotesTest, ADescribedFolderItself)
{
    const auto& match = cache.match("/home/u/.cache/pip");
    ASSERT_TRUE(match);
    EXPECT_EQ(fieldGuideNote(match), "What pip is. Comes back when it's needed.");
    EXPECT_EQ(fieldGuideShortNote(match), "Title of pip \u00B7 comes back when needed");
    const FieldGuideCardText card = fieldGuideCard(*match);
    EXPECT_EQ(card.subtitle, "pip"); // the app
    EXPECT_EQ(card.regrowth.symbol, "arrow.down.circle");
    EXPECT_EQ(card.regrowth.tone, Tone::accent);
    EXPECT_EQ(card.manage, "Use pip cache purge.");
}

TEST_F(FieldGuideNotesTest, APathSeveralLevelsInside)
{
    const auto& match = cache.match("/home/u/.cache/pip/http/a/b");
    ASSERT_TRUE(match);
    EXPECT_EQ(fieldGuideNote(match), "Inside Title of pip. What pip is. Comes back when it's needed.");
    EXPECT_EQ(fieldGuideShortNote(match), "Inside Title of pip \u00B7 comes back when needed");
    EXPECT_EQ(fieldGuideCard(*match).subtitle, "Inside pip");
}

TEST_F(FieldGuideNotesTest, WithoutAppOrManageTheCardShowsNeither)
{
    const auto& match = cache.match("/home/u/.cache");
    ASSERT_TRUE(match);
    const FieldGuideCardText card = fieldGuideCard(*match);
    EXPECT_EQ(card.subtitle, "");
    EXPECT_FALSE(card.manage);
    EXPECT_EQ(card.regrowth.tone, Tone::good);
}

TEST_F(FieldGuideNotesTest, MissesAreRememberedAndTheRootNeverMatches)
{
    EXPECT_FALSE(cache.match("/"));
    EXPECT_FALSE(cache.match("/srv/data"));
    EXPECT_FALSE(cache.match("/srv/data"));
    // Three calls but two lookups: the second "/srv/data" is answered from the remembered miss.
    EXPECT_EQ(cache.guideLookups(), 2u);
    EXPECT_FALSE(fieldGuideNote(std::nullopt));
    EXPECT_FALSE(fieldGuideShortNote(std::nullopt));
}

TEST_F(FieldGuideNotesTest, TheCacheEmptiesOnTheFirstMissAboveItsLimit)
{
    for (std::size_t i = 0; i < FieldGuideMatchCache::limit; ++i)
        (void)cache.match("/x/" + std::to_string(i));
    // The size is checked before a new path is stored, and only a size above the limit empties the
    // cache. At exactly 4000 the next miss is still added, making 4001; the miss after that clears
    // everything and stores itself, leaving 1.
    EXPECT_EQ(cache.size(), 4000u);
    (void)cache.match("/y/1");
    EXPECT_EQ(cache.size(), 4001u);
    (void)cache.match("/x/0"); // a hit: kept as it is
    EXPECT_EQ(cache.size(), 4001u);
    (void)cache.match("/y/2");
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(FieldGuideNotesTest, ANameThatIsNotUtf8IsShownDecoded)
{
    // The byte E9 on its own is not valid UTF-8, though Linux allows it in a file name. The entry
    // has no app, so the subtitle falls back to the folder's name and has to decode it.
    FieldGuide odd { { entry("odd", "/data/caf\xE9", FieldGuideEntry::Regrowth::never) }, "/home/u" };
    FieldGuideMatchCache oddCache { odd };
    const auto& match = oddCache.match("/data/caf\xE9/inner");
    ASSERT_TRUE(match);
    const std::string subtitle = fieldGuideCard(*match).subtitle;
    EXPECT_EQ(subtitle.rfind("Inside caf", 0), 0u);
    EXPECT_EQ(subtitle.find('\xE9'), std::string::npos); // no raw byte reaches the view
}

} // namespace
} // namespace spacehound
