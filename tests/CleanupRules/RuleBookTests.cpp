/*
 * Feeds JSON text to RuleBook::decode and checks the decoded rules, the errors and the way back to
 * JSON, then URL syntax, the rule a path belongs to, and the JSON form of RuleSettings. The texts
 * are put together from `minimal`, a rule object left open without its closing brace, and book(),
 * which wraps finished objects in a versioned book. A test that uses `minimal` must therefore
 * close it, with "}" or with more keys and "}". No files are created; the paths are plain strings
 * below a made-up home.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CleanupRules/RuleBook.hpp"
#include "CleanupRules/RuleSettings.hpp"

namespace spacehound {
namespace {

// A book holding the given rule objects (JSON text, comma separated).
std::string book(const std::string& rules, const std::string& version = "\"version\": 1, ")
{
    // `version` goes in as raw text with its own comma, so passing an empty string drops the key
    // and still leaves valid JSON. Empty `rules` give an empty list.
    return "{" + version + "\"rules\": [" + rules + "]}";
}

const std::string minimal = R"({"id": "r", "category": "developer", "title": "T", "explanation": "E")";

// An absent group and symbol do not stay empty but follow from the category, here "Developer
// files" and the symbol of `developer`.
TEST(RuleBook, MinimalRuleTakesEveryDefault)
{
    const auto rules = RuleBook::decode(book(minimal + "}"));
    ASSERT_TRUE(rules) << rules.error().message();
    ASSERT_EQ(rules->size(), 1u);
    const CleanupRule& rule = rules->front();
    EXPECT_EQ(rule.id, "r");
    EXPECT_EQ(rule.category, ReclaimCategory::developer);
    EXPECT_EQ(rule.group, "Developer files");
    EXPECT_EQ(rule.symbol, symbol(ReclaimCategory::developer));
    EXPECT_EQ(rule.matcher, CleanupRule::Matcher::glob);
    EXPECT_EQ(rule.ageBasis, CleanupRule::AgeBasis::lastActivity);
    EXPECT_TRUE(
        rule.patterns.empty() && rule.exclude.empty() && rule.roots.empty() && rule.artifacts.empty());
    // These are tested for presence, not for value: a limit of 0 would count as set and fail here.
    EXPECT_FALSE(rule.minAgeDays || rule.minSizeBytes || rule.preselectOlderThanDays || rule.link
        || rule.staleAfterDays);
    EXPECT_FALSE(rule.preselected || rule.reportOnly || rule.needsFullDiskAccess);
}

TEST(RuleBook, EveryFieldReadsAndWritesBack)
{
    // The size is 2^64 - 1, which comes through only if the number is read as unsigned 64 bit and
    // not by way of a signed or floating-point type. "unknownKey" must be passed over without an
    // error.
    const std::string full = R"({"id": "x", "category": "logs", "group": "G", "title": "T", "symbol": "s",
        "explanation": "E", "matcher": "projectArtifacts", "patterns": ["~/a/*"], "exclude": ["*.keep"],
        "minAgeDays": 3, "ageBasis": "modified", "minSizeBytes": 18446744073709551615, "preselected": true,
        "preselectOlderThanDays": 9, "reportOnly": true, "link": "https://example.com/a%20b",
        "needsFullDiskAccess": true, "roots": ["~"], "staleAfterDays": 30,
        "artifacts": [{"name": "node_modules", "markers": ["package.json"]}], "unknownKey": 1})";
    const auto rules = RuleBook::decode(book(full));
    ASSERT_TRUE(rules) << rules.error().message();
    const CleanupRule& rule = rules->front();
    EXPECT_EQ(rule.minSizeBytes, UINT64_MAX);
    EXPECT_EQ(rule.link, "https://example.com/a%20b");
    EXPECT_EQ(
        rule.artifacts, (std::vector<CleanupRule::Artifact> { { "node_modules", { "package.json" } } }));
    // The round trip covers the fields that have no expectation of their own above: one that is
    // read but not written makes the two rules differ.
    EXPECT_EQ(JSON(rule).get<CleanupRule>(), rule);

    // Writing leaves out the optional fields that are absent, and only those.
    CleanupRule bare;
    bare.id = "y";
    const JSON written = bare;
    // The full text above has 20 known keys. Five of them are optional (minAgeDays, minSizeBytes,
    // preselectOlderThanDays, link, staleAfterDays), which leaves 15 for a rule that sets none of
    // those.
    EXPECT_EQ(written.size(), 15u);
    EXPECT_FALSE(written.contains("minAgeDays") || written.contains("link"));
}

// Covers an optional number, a derived string, a list and a flag, since each kind could treat null
// in its own way.
TEST(RuleBook, NullCountsAsAbsent)
{
    const auto rules = RuleBook::decode(
        book(minimal + R"(, "minAgeDays": null, "group": null, "patterns": null, "preselected": null})"));
    ASSERT_TRUE(rules) << rules.error().message();
    EXPECT_FALSE(rules->front().minAgeDays);
    EXPECT_EQ(rules->front().group, "Developer files");
}

TEST(RuleBook, AnyUnreadableValueFailsTheWholeBook)
{
    // Each entry spoils one value: the case of a matcher name, an unknown age basis, a negative
    // and a fractional number, two unreadable links, a string in place of a list, an artifact
    // without markers. The last two are written out in full because a required key is missing or
    // wrong there.
    const std::vector<std::string> badRules = {
        minimal + R"(, "matcher": "LargeOldFiles"})",
        minimal + R"(, "ageBasis": "added"})",
        minimal + R"(, "minSizeBytes": -1})",
        minimal + R"(, "minAgeDays": 1.5})",
        minimal + R"(, "link": ""})",
        minimal + R"(, "link": "not a url"})",
        minimal + R"(, "patterns": "~/x"})",
        minimal + R"(, "artifacts": [{"name": "target"}]})",
        R"({"id": "r", "category": "caches", "title": "T"})",
        R"({"id": "r", "category": "cache", "title": "T", "explanation": "E"})",
    };
    for (const std::string& bad : badRules) {
        // A good rule before the bad one does not save the book.
        const auto rules = RuleBook::decode(book(minimal + "}, " + bad));
        EXPECT_FALSE(rules) << bad;
    }
    // Both rules have the id "r", so the position tells them apart. It counts from 1: the good
    // rule is element 1, the bad one element 2.
    const auto named = RuleBook::decode(book(minimal + "}, " + badRules.front()));
    ASSERT_FALSE(named);
    EXPECT_NE(named.error().detail.find("element 2 (\"r\")"), std::string::npos) << named.error().detail;

    EXPECT_FALSE(RuleBook::decode(book(minimal + "}", ""))); // no "version"
    EXPECT_FALSE(RuleBook::decode("{\"version\": 1, \"rules\": [")); // not JSON
    // The version must be present, but a number above 1 is accepted.
    EXPECT_TRUE(RuleBook::decode(book(minimal + "}", "\"version\": 99, ")));
    const auto empty = RuleBook::decode(book(""));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(RuleBook, URLReferences)
{
    // A reference needs neither a web scheme nor any scheme at all.
    for (const char* good : { "https://example.com/x?y=1#z", "trash:///", "mailto:a@b.c", "relative/path" })
        EXPECT_TRUE(isReadableURL(good)) << good;
    // Among these are a scheme that starts with a digit, an escape that is not hexadecimal (%zz),
    // one cut short (%4), an empty scheme and bytes outside ASCII.
    for (const char* bad :
        { "", "https://a b", "1http://x", "http://x/%zz", "http://x/%4", ":x", "caf\xc3\xa9" })
        EXPECT_FALSE(isReadableURL(bad)) << bad;
}

TEST(RuleBook, RuleForAPath)
{
    const std::string home = "/home/ann";
    const auto glob
        = [](std::string id, std::vector<std::string> patterns, std::vector<std::string> exclude = {}) {
              CleanupRule rule;
              rule.id = std::move(id);
              rule.patterns = std::move(patterns);
              rule.exclude = std::move(exclude);
              return rule;
          };
    // This rule and the next come first and have patterns that match the downloads below, yet no
    // case expects them: a path is looked up among the glob rules.
    CleanupRule large = glob("large", { "~/*" });
    large.matcher = CleanupRule::Matcher::largeOldFiles;
    CleanupRule artifacts = glob("artifacts", { "~/Downloads/*" });
    artifacts.matcher = CleanupRule::Matcher::projectArtifacts;
    const std::vector<CleanupRule> rules = {
        large,
        artifacts,
        glob("logs", { "~/.cache/*/*.log", "~/Downloads/*" }, { "keep*" }),
        glob("downloads", { "~/Downloads/*" }),
    };
    struct Case {
        std::string path;
        std::string rule; // empty: none
    };
    const std::vector<Case> cases = {
        { home + "/Downloads/a.iso", "logs" }, // the first pattern that matches decides the rule
        { home + "/Downloads/keep.iso", "downloads" }, // excluded by "logs", found by the next rule
        { home + "/Downloads/folder/a.iso", "" }, // one component deeper
        { home + "/.cache/app/x.log", "logs" },
        { home + "/Downloads/.hidden", "" }, // "*" never matches a leading dot
        { home, "" },
    };
    for (const Case& c : cases) {
        const auto found = RuleBook::rule(c.path, rules, home);
        // No rule here has an empty id, so the empty string can stand for "none".
        EXPECT_EQ(found ? found->id : "", c.rule) << c.path;
    }
}

TEST(RuleSettings, JSONForm)
{
    const RuleSettings defaults;
    EXPECT_EQ(defaults.oldDownloadsDays, 90);
    EXPECT_EQ(defaults.projectStaleDays, 30);
    EXPECT_EQ(defaults.archivesAgeDays, 90);
    EXPECT_EQ(defaults.largeFileMinimumBytes, 500'000'000u);
    EXPECT_EQ(defaults.largeFileAgeDays, 365);
    EXPECT_EQ(RuleSettings::preferencesKey, "ruleSettings");

    // Each value differs from the default in the same place above, so a field lost on the way
    // cannot pass by falling back to it. 5'000'000'000 also needs more than 32 bits.
    const RuleSettings changed { 105, 7, 730, 5'000'000'000, 30 };
    const std::string text = changed.jsonText();
    EXPECT_EQ(parseJSON(text)->size(), 5u);
    EXPECT_EQ(RuleSettings::fromJSONText(text), changed);

    // The first text lacks "largeFileAgeDays". Unlike a rule, the settings do not fill a missing
    // key with its default; the whole text is refused.
    const std::vector<std::string> bad = {
        R"({"oldDownloadsDays": 90, "projectStaleDays": 30, "archivesAgeDays": 90, "largeFileMinimumBytes": 1})",
        R"({"oldDownloadsDays": 90, "projectStaleDays": 30, "archivesAgeDays": 90, "largeFileMinimumBytes": -1,
            "largeFileAgeDays": 365})",
        R"({"oldDownloadsDays": 90.5, "projectStaleDays": 30, "archivesAgeDays": 90, "largeFileMinimumBytes": 1,
            "largeFileAgeDays": 365})",
        R"({"oldDownloadsDays": "90", "projectStaleDays": 30, "archivesAgeDays": 90, "largeFileMinimumBytes": 1,
            "largeFileAgeDays": 365})",
        // Day counts below one day: a project changed today would look untouched.
        R"({"oldDownloadsDays": 90, "projectStaleDays": -30, "archivesAgeDays": 90, "largeFileMinimumBytes": 1,
            "largeFileAgeDays": 365})",
        R"({"oldDownloadsDays": 0, "projectStaleDays": 30, "archivesAgeDays": 90, "largeFileMinimumBytes": 1,
            "largeFileAgeDays": 365})",
        R"({"oldDownloadsDays": 90, "projectStaleDays": 30, "archivesAgeDays": -1, "largeFileMinimumBytes": 1,
            "largeFileAgeDays": 365})",
        R"({"oldDownloadsDays": 90, "projectStaleDays": 30, "archivesAgeDays": 90, "largeFileMinimumBytes": 1,
            "largeFileAgeDays": -365})",
        "",
        "[]",
    };
    for (const std::string& text : bad)
        EXPECT_FALSE(RuleSettings::fromJSONText(text)) << text;
}

} // namespace
} // namespace spacehound
