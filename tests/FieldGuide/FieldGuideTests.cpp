/*
 * Checks how a guide finds the entry describing a path, and how entries are read from JSON. An
 * exact query tries the entries in order against one path, by path pattern or by name; a lookup
 * repeats that query on each parent until something matches. The tests build small guides in which
 * several entries could match, so the expected id shows which rule decided. Decoding is tested
 * apart from matching, with a round trip and a set of texts it must refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldGuide/FieldGuide.hpp"

namespace spacehound {
namespace {

// Passed to each guide as the meaning of "~", so results do not depend on who runs the tests.
const std::string home = "/home/ann";

FieldGuideEntry entry(std::string id, std::vector<std::string> paths, std::vector<std::string> names = {})
{
    FieldGuideEntry made;
    made.id = std::move(id);
    made.paths = std::move(paths);
    made.names = std::move(names);
    return made;
}

// A miss becomes the empty text, so a table row can expect "no entry" with an empty id.
std::string idOf(const FieldGuideEntry* found)
{
    return found ? found->id : "";
}

TEST(FieldGuide, EarlierEntryWinsWhateverItsPatternKind)
{
    // "~/src/node_modules" fits the first three entries and "~/src/app" fits two, so position
    // alone picks the winner. A name pattern is tried on the last component at any depth. The
    // entry without patterns matches nothing.
    const FieldGuide guide(
        {
            entry("byName", {}, { "node_*" }),
            entry("byWildcard", { "~/src/*" }),
            entry("byLiteral", { "~/src/node_modules", "~/src/app" }),
            entry("nothing", {}),
        },
        home);
    struct Case {
        std::string path, id;
    };
    const std::vector<Case> cases = {
        { home + "/src/node_modules", "byName" },
        { home + "/src/app", "byWildcard" },
        { home + "/deep/er/node_x", "byName" },
        { home + "/src/.hidden", "" }, // "*" does not match a leading dot
        { home + "/src", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(idOf(guide.entry(c.path)), c.id) << c.path;

    // Only the position decides: the literal entry wins when it comes first.
    const FieldGuide reversed(
        { entry("byLiteral", { "~/src/node_modules" }), entry("byName", {}, { "node_*" }) }, home);
    EXPECT_EQ(idOf(reversed.entry(home + "/src/node_modules")), "byLiteral");
}

TEST(FieldGuide, PathPatterns)
{
    // An exact query does not reach below a pattern: "~" is the home folder alone, and
    // "~/Library/Caches" does not cover "x" inside it.
    const FieldGuide guide(
        {
            entry("home", { "~" }),
            entry("caches", { "~/Library/Caches" }),
            entry("appCaches", { "~/Library/*/Caches" }),
            entry("varLog", { "/var/log" }),
        },
        home);
    struct Case {
        std::string path, id;
    };
    const std::vector<Case> cases = {
        { home, "home" },
        { home + "/Library/Caches", "caches" },
        { home + "/Library/Caches/x", "" },
        { home + "/Library/Mail/Caches", "appCaches" }, // a literal last component, a wildcard before it
        { "/var/log", "varLog" },
        { "/home/bob", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(idOf(guide.entry(c.path)), c.id) << c.path;
}

TEST(FieldGuide, LookupFindsTheNearestDescribedFolder)
{
    // The walk goes from the path upward, so the deepest described folder wins: "~/.cache/a/b.bin"
    // passes "~/.cache/a" and stops at "~/.cache" before reaching home.
    const FieldGuide guide(
        { entry("home", { "~" }), entry("caches", { "~/.cache" }), entry("top", { "/opt" }) }, home);
    struct Case {
        std::string path;
        std::string id, matched;
        // True when the match came from a parent, false when the path itself is described.
        bool isInside;
    };
    const std::vector<Case> cases = {
        { home + "/.cache", "caches", home + "/.cache", false },
        { home + "/.cache/a/b.bin", "caches", home + "/.cache", true },
        { home + "/Music", "home", home, true },
        { "/opt", "top", "/opt", false },
        { "/opt/app/bin", "top", "/opt", true },
    };
    for (const Case& c : cases) {
        const auto match = guide.lookup(c.path);
        // Stops the test on a miss, because the next lines dereference the match.
        ASSERT_TRUE(match) << c.path;
        EXPECT_EQ(match->entry.id, c.id) << c.path;
        EXPECT_EQ(match->path, c.matched) << c.path;
        EXPECT_EQ(match->isInside, c.isInside) << c.path;
    }
    // "/" is never looked up, nor the empty path; the walk up stops below "/".
    const FieldGuide everything({ entry("all", { "/", "/*" }, { "*" }) }, home);
    // "/.hidden" fails because "*" skips a leading dot and its only parent is "/". "/usr/.x" fails
    // the same way at first, but its parent "/usr" matches.
    for (const char* path : { "/", "", "/.hidden" })
        EXPECT_FALSE(everything.lookup(path)) << path;
    EXPECT_EQ(everything.lookup("/usr/.x")->path, "/usr");
    // A relative path is outside the contract, but its walk up ends too.
    for (const char* path : { ".", "a/b" })
        EXPECT_FALSE(guide.lookup(path)) << path;
}

TEST(FieldGuide, Decoding)
{
    // The first entry leaves out "names", sets optional keys to null and carries an unknown key;
    // the second fills each field in another order. Both must decode.
    const std::string good = R"({"version": 1, "entries": [
        {"id": "a", "title": "T", "what": "W", "regrows": "whenNeeded", "withoutIt": "X", "paths": null,
         "app": null, "extra": true},
        {"id": "b", "paths": ["~"], "names": ["n"], "title": "T", "app": "A", "what": "W", "regrows": "never",
         "withoutIt": "X", "manage": "M"}]})";
    const auto entries = FieldGuide::decode(good);
    ASSERT_TRUE(entries) << entries.error().message();
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_TRUE((*entries)[0].paths.empty() && !(*entries)[0].app && !(*entries)[0].manage);
    EXPECT_EQ((*entries)[0].regrows, FieldGuideEntry::Regrowth::whenNeeded);
    // Writing an entry and reading it back must give an equal one, including absent optionals.
    for (const FieldGuideEntry& decoded : *entries)
        EXPECT_EQ(JSON(decoded).get<FieldGuideEntry>(), decoded);
    // An absent optional is left out of the JSON, while an empty list is still written.
    EXPECT_FALSE(JSON((*entries)[0]).contains("app"));
    EXPECT_TRUE(JSON((*entries)[0]).contains("names"));

    const std::string entryTail = R"("title": "T", "what": "W", "withoutIt": "X")";
    // In order: no version, an unknown "regrows" value, a text where a list belongs, a missing
    // "withoutIt", a number as id, and text that is not JSON. One bad entry fails the whole decode
    // rather than being skipped.
    const std::vector<std::string> bad = {
        R"({"entries": []})",
        R"({"version": 1, "entries": [{"id": "a", "regrows": "sometimes", )" + entryTail + "}]}",
        R"({"version": 1, "entries": [{"id": "a", "regrows": "never", "names": "n", )" + entryTail + "}]}",
        R"({"version": 1, "entries": [{"id": "a", "regrows": "never", "title": "T", "what": "W"}]})",
        R"({"version": 1, "entries": [{"id": 7, "regrows": "never", )" + entryTail + "}]}",
        "not json",
    };
    for (const std::string& text : bad)
        EXPECT_FALSE(FieldGuide::decode(text)) << text;

    EXPECT_EQ(title(FieldGuideEntry::Regrowth::quickly), "Comes back on its own");
    EXPECT_EQ(title(FieldGuideEntry::Regrowth::whenNeeded), "Comes back when it's needed");
    EXPECT_EQ(title(FieldGuideEntry::Regrowth::never), "Doesn't come back");
}

} // namespace
} // namespace spacehound
