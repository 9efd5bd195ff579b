#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "CleanupRules/PathPattern.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using List = std::vector<std::string>;

// home/
//   Caches/ b.app/ A/ .hidden/ a (file)   each folder but "a" holds Data/
//   Other/ linked -> ../Caches (a link to a folder), dangling -> missing
class PathPatternFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "b.app", "A", ".hidden" })
            test::makeFolder(home() + "/Caches/" + std::string(name) + "/Data");
        test::writeFile(home() + "/Caches/a", "");
        test::makeFolder(home() + "/Other");
        test::makeSymlink("../Caches", home() + "/Other/linked");
        test::makeSymlink("missing", home() + "/Other/dangling");
    }

    [[nodiscard]] const std::string& home() const { return m_folder.path(); }
    [[nodiscard]] List expand(const std::string& pattern) const
    {
        return PathPattern::expand(pattern, home());
    }

    test::TemporaryFolder m_folder;
};

TEST_F(PathPatternFixture, WildcardLevelsListSortedAndSkipDotNames)
{
    const std::string caches = home() + "/Caches";
    // Byte order: upper case before lower case, whatever order the file system lists them in.
    EXPECT_EQ(expand("~/Caches/*"), (List { caches + "/A", caches + "/a", caches + "/b.app" }));
    EXPECT_EQ(expand("~/Caches/.*"), (List { caches + "/.hidden" }));
    EXPECT_EQ(expand("~/Caches/[ab]*"), (List { caches + "/a", caches + "/b.app" }));
    // A literal tail keeps the folders below which it exists, and only those (not the file "a").
    EXPECT_EQ(expand("~/Caches/*/Data"), (List { caches + "/A/Data", caches + "/b.app/Data" }));
    EXPECT_EQ(expand("~/*/*/Data"), (List { caches + "/A/Data", caches + "/b.app/Data" }));
}

TEST_F(PathPatternFixture, LiteralPatterns)
{
    EXPECT_EQ(expand("~/Caches/a"), List { home() + "/Caches/a" });
    EXPECT_EQ(expand("~/Other/dangling"), List { home() + "/Other/dangling" }); // a dangling link exists
    EXPECT_EQ(expand("~/Caches/missing"), List {});
    EXPECT_EQ(expand("~"), List { home() });
    EXPECT_EQ(expand("/"), List { "/" });
    EXPECT_EQ(expand("Caches/*"), List {}); // relative
    EXPECT_EQ(expand("~root/Caches"), List {}); // a tilde with a user name stays relative
}

TEST_F(PathPatternFixture, LinksToFoldersAreNeverFollowed)
{
    const std::string other = home() + "/Other";
    // The link itself can be a result; what lies behind it never is.
    EXPECT_EQ(expand("~/Other/*"), (List { other + "/dangling", other + "/linked" }));
    EXPECT_EQ(expand("~/Other/*/*"), List {});
    EXPECT_EQ(expand("~/Other/linked/a"), List {});
    EXPECT_EQ(expand("~/Other/linked/*"), List {});
}

TEST_F(PathPatternFixture, UnreadableFoldersAndBlockedPatterns)
{
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    ::chmod(home().c_str(), 0755);
    test::makeFolder(home() + "/Closed/inner");
    test::makeFolder(home() + "/Open/inner");
    ::chmod((home() + "/Closed").c_str(), 0700);
    for (const char* folder : { "/Caches", "/Caches/A", "/Caches/b.app", "/Other" })
        ::chmod((home() + folder).c_str(), 0755);

    const int status = test::runInChild(
        [&] {
            // An unreadable folder at a wildcard level contributes nothing and stops nothing.
            const List found = expand("~/*/inner");
            if (found != List { home() + "/Open/inner" })
                return 1;
            struct Case {
                std::string pattern;
                bool blocked;
            };
            const std::vector<Case> cases = {
                { "~/Closed/*", true }, // ends in a wildcard: probes the folder before it
                { "~/Closed/inner", true }, // no wildcard: probes the parent
                { "~/Closed/*/x", false }, // wildcard inside, literal end: probes the parent of ~/Closed
                { "~/*/x", false }, // probes the parent of the home folder, which opens
                { "~/Open/*", false }, // opens
                { "~/Missing/*", false }, // missing
                { "~/Caches/a/*", false }, // a file
                { "~/Other/linked/*", false }, // a link
            };
            for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
                if (PathPattern::isBlocked(cases[i].pattern, home()) != cases[i].blocked)
                    return 10 + i;
            }
            return 0;
        },
        true);
    EXPECT_EQ(status, 0);
}

TEST(PathPattern, Wildcards)
{
    for (const char* component : { "*", "a?", "[ab]", "x*.log" })
        EXPECT_TRUE(PathPattern::hasWildcard(component)) << component;
    for (const char* component : { "", "Caches", "a.b", "~" })
        EXPECT_FALSE(PathPattern::hasWildcard(component)) << component;
}

} // namespace
} // namespace spacehound
