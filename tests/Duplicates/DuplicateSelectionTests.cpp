/*
 * Checks how one copy of each duplicate group is kept while the others are chosen for removal. A
 * strategy picks the keeper and the paths to remove follow from it; toggling edits a selection by
 * hand; a last pass over staged paths releases a copy where a whole group would go. The tests
 * share one rule: a group must not lose its last copy through these calls. Groups are built in
 * memory, and their order matters because it settles ties.
 */
#include <gtest/gtest.h>

#include "Duplicates/DuplicateSelection.hpp"

namespace spacehound {
namespace {

struct Copy {
    std::string path;
    double modified = 0;
};

// Copies keep the order given and share both sizes, so only path, time and position can decide a
// result.
DuplicateGroup group(std::vector<Copy> copies)
{
    DuplicateGroup result { .hash = std::string(64, 'b'), .size = 100, .files = {} };
    for (const Copy& copy : copies)
        result.files.push_back({ .path = copy.path,
            .size = 100,
            .allocatedSize = 4096,
            .modified = Date { copy.modified },
            .created = {} });
    return result;
}

TEST(KeepStrategy, titlesAndEquality)
{
    EXPECT_EQ(KeepStrategy::newest().title(), "Keep newest");
    EXPECT_EQ(KeepStrategy::oldest().title(), "Keep oldest");
    // The title shows just the last component of the folder, which is why "/" leaves the quotes
    // empty.
    EXPECT_EQ(KeepStrategy::preferredFolder("/Users/a/Photos").title(), "Keep in \u201CPhotos\u201D");
    EXPECT_EQ(KeepStrategy::preferredFolder("/").title(), "Keep in \u201C\u201D");

    EXPECT_EQ(KeepStrategy(), KeepStrategy::newest());
    EXPECT_NE(KeepStrategy::newest(), KeepStrategy::oldest());
    EXPECT_EQ(KeepStrategy::preferredFolder("/a"), KeepStrategy::preferredFolder("/a"));
    // Folders compare as plain text, so a trailing slash makes a different strategy.
    EXPECT_NE(KeepStrategy::preferredFolder("/a"), KeepStrategy::preferredFolder("/a/"));
}

TEST(DuplicateSelection, keeperUnderEachStrategy)
{
    const DuplicateGroup distinct = group({ { "/a/1", 20 }, { "/b/2", 30 }, { "/c/3", 10 } });
    const DuplicateGroup equalTimes = group({ { "/a/1", 5 }, { "/b/2", 5 }, { "/c/3", 5 } });
    const DuplicateGroup photos
        = group({ { "/Users/a/x", 30 }, { "/Users/a/Photos/deep/y", 10 }, { "/Users/a/Photos", 20 } });
    const DuplicateGroup pair = group({ { "/p/a", 30 }, { "/p/b", 10 } });
    struct Case {
        const char* name;
        // A reference, so the groups above must outlive the table of cases.
        const DuplicateGroup& group;
        KeepStrategy strategy;
        std::string kept;
    };
    // A preferred folder takes the first copy below it in group order, not the newest: "/" holds
    // all three, and "/a/1" wins over the newer "/b/2". When no copy lies below the folder, the
    // newest is kept. A copy whose own path equals the folder is not below it, so "/p/b" loses to
    // the newer "/p/a".
    const std::vector<Case> cases {
        { "newest", distinct, KeepStrategy::newest(), "/b/2" },
        { "oldest", distinct, KeepStrategy::oldest(), "/c/3" },
        { "newest among equal times", equalTimes, KeepStrategy::newest(), "/a/1" },
        { "oldest among equal times", equalTimes, KeepStrategy::oldest(), "/a/1" },
        { "folder holding a copy", distinct, KeepStrategy::preferredFolder("/c"), "/c/3" },
        { "folder holding none", distinct, KeepStrategy::preferredFolder("/z"), "/b/2" },
        { "the root folder", distinct, KeepStrategy::preferredFolder("/"), "/a/1" },
        { "any depth below", photos, KeepStrategy::preferredFolder("/Users/a/Photos"),
            "/Users/a/Photos/deep/y" },
        { "a name that only begins alike", photos, KeepStrategy::preferredFolder("/Users/a/Pho"),
            "/Users/a/x" },
        { "the copy itself is the folder", pair, KeepStrategy::preferredFolder("/p/b"), "/p/a" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DuplicateSelection::keeper(c.group, c.strategy).path, c.kept) << c.name;
        // The removal set must be exactly the rest of the group, so a keeper and its removals
        // cannot drift apart.
        PathSelection expected;
        for (const DuplicateFile& file : c.group.files)
            if (file.path != c.kept)
                expected.insert(file.path);
        EXPECT_EQ(DuplicateSelection::pathsToRemove(c.group, c.strategy), expected) << c.name;
    }
}

TEST(DuplicateSelection, aSingleCopyIsNeverRemoved)
{
    const DuplicateGroup single = group({ { "/a/1", 1 } });
    // The folder "/b" does not hold this copy, yet the fallback still keeps it.
    for (const KeepStrategy& strategy :
        { KeepStrategy::newest(), KeepStrategy::oldest(), KeepStrategy::preferredFolder("/b") })
        EXPECT_TRUE(DuplicateSelection::pathsToRemove(single, strategy).empty());
}

TEST(DuplicateSelection, toggleNeverSelectsTheLastUnselectedCopy)
{
    const DuplicateGroup pair = group({ { "/a/1", 1 }, { "/b/2", 2 } });
    PathSelection selection;
    EXPECT_TRUE(DuplicateSelection::toggle("/a/1", pair, selection));
    EXPECT_EQ(selection, PathSelection { "/a/1" });
    // "/b/2" is the last copy left unselected, so the call returns false and leaves the selection
    // as it was.
    EXPECT_FALSE(DuplicateSelection::toggle("/b/2", pair, selection));
    EXPECT_EQ(selection, PathSelection { "/a/1" });
    EXPECT_TRUE(DuplicateSelection::toggle("/a/1", pair, selection));
    EXPECT_TRUE(selection.empty());

    // Deselecting is allowed even where a selection holds every copy.
    selection = { "/a/1", "/b/2", "/elsewhere" };
    EXPECT_TRUE(DuplicateSelection::toggle("/b/2", pair, selection));
    EXPECT_EQ(selection, (PathSelection { "/a/1", "/elsewhere" }));
}

TEST(DuplicateSelection, keepOneCopyReleasesTheNewestOfEveryFullyStagedGroup)
{
    // In the first group "/b/1" and "/c/1" tie as newest, so the tie goes to "/b/1", which comes
    // first. The second group has a clear newest, "/b/2".
    const std::vector<DuplicateGroup> groups {
        group({ { "/a/1", 10 }, { "/b/1", 30 }, { "/c/1", 30 } }),
        group({ { "/a/2", 10 }, { "/b/2", 20 } }),
    };
    struct Case {
        const char* name;
        PathSelection staged;
        PathSelection expected;
    };
    // A staged folder counts as staging everything below it. Releasing a copy then drops the whole
    // folder from the set: with "/a" and "/b" staged, both copies of the second group are covered,
    // its newest is "/b/2", and "/b" goes. The first group needs no release there, since "/c/1" is
    // unstaged. Paths outside the groups, such as "/x", pass through untouched.
    const std::vector<Case> cases {
        { "every copy staged: the first of the newest goes free", { "/a/1", "/b/1", "/c/1", "/x" },
            { "/a/1", "/c/1", "/x" } },
        { "one copy left unstaged", { "/a/1", "/b/1", "/a/2" }, { "/a/1", "/b/1", "/a/2" } },
        { "the newest copy covered by a staged folder", { "/a/1", "/b", "/c/1" }, { "/a/1", "/c/1" } },
        { "copies covered by folders only", { "/a", "/b" }, { "/a" } },
        { "a staged root covers everything", { "/" }, {} },
        { "a folder that only begins alike covers nothing", { "/a/2", "/b2" }, { "/a/2", "/b2" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateSelection::keepOneCopy(c.staged, groups), c.expected) << c.name;
    // The page ticks the two newest: the oldest, which it marks "Keep", is the one that stays.
    EXPECT_EQ(DuplicateSelection::keepOneCopy({ "/a/1", "/b/1", "/c/1", "/x" }, groups, { "/b/1", "/c/1" }),
        (PathSelection { "/b/1", "/c/1", "/x" }));
}

// A copy with several names is staged only when all of them are, and stays with all of them.
TEST(DuplicateSelection, keepOneCopyWeighsEveryNameOfACopy)
{
    // The copy with three names is also the newest, so it is the one to release when the group is
    // fully staged.
    DuplicateGroup named = group({ { "/a/3", 30 }, { "/b/3", 10 } });
    named.files[0].otherNames = { "/c/3-link", "/d/3-link" };
    const std::vector<DuplicateGroup> groups { named };
    struct Case {
        const char* name;
        PathSelection staged;
        PathSelection expected;
    };
    // Releasing this copy must take out each path that covers one of its names, so "/a", "/c" and
    // "/d/3-link" all go. With "/d/3-link" unstaged the copy already survives, and the set comes
    // back unchanged.
    const std::vector<Case> cases {
        { "every name staged: the copy with them stays", { "/a/3", "/c/3-link", "/d/3-link", "/b/3" },
            { "/b/3" } },
        { "through a folder", { "/a", "/c", "/d/3-link", "/b/3" }, { "/b/3" } },
        { "a name left unstaged keeps the copy", { "/a/3", "/c/3-link", "/b/3" },
            { "/a/3", "/c/3-link", "/b/3" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateSelection::keepOneCopy(c.staged, groups), c.expected) << c.name;
    // Names may be covered in different ways, one staged itself and the others through folders.
    // Without "/d" the name "/d/3-link" is uncovered, so the copy is not staged.
    EXPECT_TRUE(DuplicateSelection::isStaged(named.files[0], { "/a/3", "/c", "/d" }));
    EXPECT_FALSE(DuplicateSelection::isStaged(named.files[0], { "/a/3", "/c" }));
}

} // namespace
} // namespace spacehound
