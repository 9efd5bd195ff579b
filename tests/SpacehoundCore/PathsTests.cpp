/*
 * Checks the text rules for paths, the cleaning of raw bytes into text, the conversion of times to
 * nanoseconds and the matching of glob patterns. Most of it runs on tables of plain strings with a
 * made-up home folder passed in, so those cases need nothing on disk. Only the test for real paths
 * and the home folder creates folders and links and changes HOME. Paths are treated as bytes
 * throughout, so names that are not valid UTF-8 must come through unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpacehoundCore/PathGlob.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"
#include "SpacehoundCore/Time.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

TEST(Paths, ParentAndLastComponent)
{
    struct Case {
        std::string path, parent, last;
    };
    // A trailing slash is not trimmed: "/a/b/" splits into "/a/b" and an empty name. A path
    // without a slash has "." as its parent, and the root is its own parent.
    const std::vector<Case> cases = {
        { "/a/b", "/a", "b" },
        { "/a", "/", "a" },
        { "/", "/", "" },
        { "a", ".", "a" },
        { "/a/b/", "/a/b", "" },
        { "", ".", "" },
        { "/a/\xff\xfe", "/a", "\xff\xfe" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths::parent(c.path), c.parent) << c.path;
        EXPECT_EQ(Paths::lastComponent(c.path), c.last) << c.path;
    }
}

TEST(Paths, Components)
{
    using List = std::vector<std::string>;
    // Repeated, leading and trailing slashes give no empty components, which differs from
    // lastComponent, where a trailing slash does give an empty name.
    EXPECT_EQ(Paths::components("//a///b"), (List { "a", "b" }));
    EXPECT_EQ(Paths::components("/a//b/"), (List { "a", "b" }));
    EXPECT_EQ(Paths::components(""), List {});
    EXPECT_EQ(Paths::components("/"), List {});
    // The name comes first and the folder second. Joining to the root must not double the slash,
    // as "//x" would.
    EXPECT_EQ(Paths::appending("x", "/"), "/x");
    EXPECT_EQ(Paths::appending("x", "/a"), "/a/x");
}

TEST(Paths, SameOrDescendant)
{
    struct Case {
        std::string path, ancestor;
        bool sameOrInside, inside;
    };
    // A plain prefix test is not enough: "/ab" begins with "/a" but lies beside it, so the match
    // has to end at a slash. The root and "/a/" already end in one and must not need a second. A
    // relative path is inside nothing absolute, not even the root.
    const std::vector<Case> cases = {
        { "/a/b", "/a", true, true },
        { "/a", "/a", true, false },
        { "/ab", "/a", false, false },
        { "/a/b", "/a/", true, true },
        { "/x", "/", true, true },
        { "x", "/", false, false },
        { "/", "/", true, false },
        // Bytes, not characters: a precomposed and a decomposed "é" are two different names on Linux.
        { "/caf\xc3\xa9/x", "/cafe\xcc\x81", false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths::isSameOrDescendant(c.path, c.ancestor), c.sameOrInside)
            << c.path << " in " << c.ancestor;
        EXPECT_EQ(Paths::isDescendant(c.path, c.ancestor), c.inside) << c.path << " in " << c.ancestor;
    }
}

TEST(Paths, TildeForms)
{
    const std::string home = "/Users/ann";
    struct Case {
        std::string in, expanded;
    };
    // Only "~" alone or before a slash stands for the given home; "~user" is left as it is and not
    // looked up.
    for (const Case& c : std::vector<Case> { { "~", home }, { "~/Documents", home + "/Documents" },
             { "~user/x", "~user/x" }, { "~x", "~x" }, { "/etc", "/etc" } }) {
        EXPECT_EQ(Paths::expandingTilde(c.in, home), c.expanded) << c.in;
    }
    EXPECT_EQ(Paths::abbreviatingHome(home, home), "~");
    EXPECT_EQ(Paths::abbreviatingHome(home + "/Music", home), "~/Music");
    // "/Users/anna" begins with the text of the home folder but is another folder, so it must not
    // become "~a".
    EXPECT_EQ(Paths::abbreviatingHome("/Users/anna", home), "/Users/anna");
}

TEST(Paths, FirmlinkNormalized)
{
    EXPECT_EQ(Paths::firmlinkNormalized("/System/Volumes/Data/Users/x"), "/Users/x");
    // The prefix goes only when a slash and more follow it. Stripping it from the bare mount point
    // would leave an empty path, and "DataX" is merely a longer name.
    EXPECT_EQ(Paths::firmlinkNormalized("/System/Volumes/Data"), "/System/Volumes/Data");
    EXPECT_EQ(Paths::firmlinkNormalized("/System/Volumes/DataX/y"), "/System/Volumes/DataX/y");
}

TEST(Paths, HomeAndRealPathResolveLinks)
{
    test::TemporaryFolder folder;
    test::makeFolder(folder / "real");
    test::makeSymlink(folder / "real", folder / "link");
    // The comparison also needs the temporary folder's own path to be free of links, since
    // realPath resolves every component and not just the last.
    EXPECT_EQ(Paths::realPath(folder / "link"), folder / "real");
    EXPECT_EQ(Paths::realPath(folder / "missing"), std::nullopt);

    test::TemporaryHome temporaryHome;
    // HOME names a link here, and home() must give the folder behind it, so that it compares equal
    // to other resolved paths.
    test::makeSymlink(temporaryHome.home(), folder / "home-link");
    ::setenv("HOME", (folder / "home-link").c_str(), 1);
    EXPECT_EQ(Paths::home(), temporaryHome.home());
}

TEST(Text, NulTerminatedAndDisplay)
{
    const char ab[] = { 'a', 'b', 0, 'c' };
    EXPECT_EQ(Text::fromNulTerminated(ab, sizeof ab), "ab");
    const char empty[] = { 0, 'x' };
    EXPECT_EQ(Text::fromNulTerminated(empty, sizeof empty), "");
    // There is no terminator in this array, so the given size alone has to stop the reading.
    const char whole[] = { 'x', 'y', 'z' };
    EXPECT_EQ(Text::fromNulTerminated(whole, sizeof whole), "xyz");
    // A byte that is not valid UTF-8 becomes the replacement character U+FFFD, which is EF BF BD
    // in UTF-8.
    const char invalid[] = { 'a', '\xff', 0 };
    EXPECT_EQ(Text::fromNulTerminated(invalid, sizeof invalid), "a\xEF\xBF\xBD");
    EXPECT_FALSE(Text::isValidUtf8("\xed\xa0\x80")); // an encoded surrogate
    EXPECT_TRUE(Text::isValidUtf8("caf\xc3\xa9"));
}

TEST(Time, NanosecondsClampTheSeconds)
{
    EXPECT_EQ(nanoseconds(1, 5), 1'000'000'005);
    // Ten billion seconds would be 10^19 ns, beyond the signed 64-bit limit of about 9.22 * 10^18,
    // so the seconds are held at 9 billion in either direction before they are multiplied.
    EXPECT_EQ(nanoseconds(10'000'000'000, 0), 9'000'000'000'000'000'000);
    EXPECT_EQ(nanoseconds(-10'000'000'000, 0), -9'000'000'000'000'000'000);
    EXPECT_DOUBLE_EQ(Date::fromNanosecondsSince1970(1'500'000'000).secondsSince1970, 1.5);
}

TEST(PathGlob, MatchesComponentByComponent)
{
    const std::string home = "/Users/ann";
    struct Case {
        std::string path, pattern;
        bool matches;
    };
    // A star stays within one component and skips names that start with a dot unless the pattern
    // spells the dot out. "**" does not reach into deeper folders either, letter case counts, and
    // a pattern with neither "~" nor a leading slash does not match an absolute path.
    const std::vector<Case> cases = {
        { home + "/Library/Caches/com.example", "~/Library/Caches/*", true },
        { home + "/Library/Caches/com.example/x", "~/Library/Caches/*", false },
        { home + "/Library/Caches/.hidden", "~/Library/Caches/*", false },
        { home + "/Library/Caches/.hidden", "~/Library/Caches/.*", true },
        { home + "/Library/x", "Library/*", false },
        { "/Users/ann/Desktop", "/Users/*/Desktop", true },
        { home, "~", true },
        { home + "/a/b", "~/**", false },
        { home + "/A", "~/a", false },
        // Byte-wise: "?" matches one byte of a name that is not UTF-8, and one byte of a UTF-8 letter only.
        { "/x/\xff", "/x/?", true },
        { "/x/\xc3\xa9", "/x/?", false },
        { "/x/\xc3\xa9", "/x/??", true },
        { "/", "/", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathGlob::matches(c.path, c.pattern, home), c.matches) << c.path << " ~ " << c.pattern;
}

TEST(PathGlob, MatchesName)
{
    EXPECT_TRUE(PathGlob::matchesName("error.log", "*.log"));
    EXPECT_FALSE(PathGlob::matchesName(".log", "*.log"));
    EXPECT_TRUE(PathGlob::matchesName(".DS_Store", ".*"));
    // The C++ literal holds a single backslash, which makes the star an ordinary character: it
    // matches "a*b" itself and no longer stands for the "x" in "axb".
    EXPECT_TRUE(PathGlob::matchesName("a*b", "a\\*b"));
    EXPECT_FALSE(PathGlob::matchesName("axb", "a\\*b"));
}

} // namespace
} // namespace spacehound
