/*
 * Tests the search for build artifacts, folders that count when a marker file lies beside them.
 * The first tests judge names and paths alone or look up the project a folder belongs to. The
 * later ones lay out projects in a temporary folder and run both searches over them: one through a
 * scanned tree, the other by walking the disk. Both must give the same hits, which are sorted by
 * path before they are compared, and the modification times that matter are set by hand after the
 * files exist.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "CleanupRules/ArtifactFinder.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "SpacehoundCore/Fixture.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// hit and outside the unnamed one. std::to_string writes the seconds in full, where the stream's
// default precision would shorten 1650000000 to 1.65e+09.
void PrintTo(const ArtifactHit& hit, std::ostream* out)
{
    *out << "{" << hit.path << " in " << hit.project.path << " (" << hit.project.name << ") at "
         << std::to_string(hit.project.lastModified.secondsSince1970) << "}";
}

namespace {

using test::TemporaryFolder;

// Each entry pairs a folder name with patterns for its siblings, of which one match is enough.
const std::vector<CleanupRule::Artifact> artifacts {
    { "node_modules", { "package.json" } },
    { "target", { "Cargo.toml", "*.csproj" } },
    { "target", { "pom.xml" } }, // a second entry of the same name is never consulted
    { "build", {} }, // no markers: never counts
    { "dist", { "?akefile" } },
    { "__pycache__", { "*.py" } },
};

// Sets access and modification time alike, on a link itself rather than its target. Call it after
// the folder's contents are in place, since adding an entry renews the folder's time. The
// assertion returns from this helper alone, not from its caller.
void setModified(const std::string& path, std::int64_t seconds)
{
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// ASSERT macros can't be used in a function that returns a value, so a failed run is recorded here
// and returned as null; callers assert the pointer before using it.
std::shared_ptr<const ScanTree> scan(const std::string& root)
{
    auto session = ScanSession::create(ScanOptions(root));
    EXPECT_TRUE(session);
    auto tree = (*session)->run();
    EXPECT_TRUE(tree);
    return tree ? *tree : nullptr;
}

// Works on its own copy, so the order in which a search found its hits stays available to the
// caller.
std::vector<ArtifactHit> sorted(std::vector<ArtifactHit> hits)
{
    std::sort(
        hits.begin(), hits.end(), [](const ArtifactHit& a, const ArtifactHit& b) { return a.path < b.path; });
    return hits;
}

TEST(ArtifactMarkers, NeedAMarkerBesideTheFolder)
{
    const ArtifactFinder finder(artifacts, { "~" }, "/home/u");
    struct Case {
        std::string_view artifact;
        std::vector<std::string_view> siblings;
        bool counts;
    };
    // Patterns must cover the whole name: "package.json" doesn't match "package.json.bak". A "?"
    // stands for exactly one character, so "?akefile" takes "Makefile" but not "akefile". The
    // sibling lists include the artifact folder itself, which doesn't count as its own marker.
    const Case cases[] = {
        { "node_modules", { "node_modules", "package.json" }, true },
        { "node_modules", { "node_modules", "package.json.bak" }, false },
        { "target", { "target", "App.csproj" }, true },
        { "target", { "target", ".csproj" }, false }, // a leading "*" never matches a leading "."
        { "target", { "target", "pom.xml" }, false }, // only the first "target" entry's markers count
        { "build", { "build", "Makefile", "package.json" }, false }, { "dist", { "dist", "Makefile" }, true },
        { "dist", { "dist", "akefile" }, false },
        { "obj", { "obj", "package.json" }, false }, // not an artifact of this finder
    };
    for (const Case& entry : cases)
        EXPECT_EQ(finder.hasMarker(entry.artifact, entry.siblings), entry.counts)
            << entry.artifact << " beside " << entry.siblings.back();
}

TEST(ArtifactLocations, SkipsLibraryBundlesAndSystemFolders)
{
    const ArtifactFinder finder(artifacts, { "~" }, "/home/u");
    // The paths are judged as text and need not exist. Library is skipped directly under home but
    // not deeper down, bundles are skipped inside and outside home, and system folders are matched
    // by whole components, so "/opt" does not cover "/optional".
    const std::pair<std::string_view, bool> cases[] = {
        { "/home/u/Library", true },
        { "/home/u/Library/Caches/p/node_modules", true },
        { "/home/u/Tools/Editor.app/Contents/node_modules", true },
        { "/srv/Editor.app/node_modules", true },
        { "/home/u/web/node_modules", false },
        { "/home/u/Other/Library/p/node_modules", false },
        { "/home/u", false }, // the home folder itself is judged like any place outside it
        { "/usr/lib/node_modules", true },
        { "/private/tmp/p/node_modules", true },
        { "/opt/app/node_modules", true },
        { "/etc/x/node_modules", true },
        { "/var/www/p/node_modules", true },
        { "/snap/code/1/node_modules", true },
        { "/proc/1/node_modules", true },
        { "/sys/node_modules", true },
        { "/media/disk/p/node_modules", false },
        { "/optional/p/node_modules", false },
    };
    for (const auto& [path, skipped] : cases)
        EXPECT_EQ(finder.isSkippedLocation(path), skipped) << path;
}

TEST(ArtifactProjects, PythonCachesBelongToTheNearestMarkedFolderInsideHome)
{
    TemporaryFolder folder;
    const std::string home = folder / "home";
    test::makeFolder(home + "/py/pkg/sub/__pycache__");
    test::writeFile(home + "/py/pyproject.toml", "");
    test::makeFolder(home + "/loose/pkg/__pycache__");
    test::makeFolder(folder / "outside/pkg/__pycache__");
    test::writeFile(folder / "outside/setup.py", "");
    test::writeFile(folder / "pyproject.toml", ""); // above home: never looked at
    const ArtifactFinder finder(artifacts, { "~" }, home);
    // The search climbs from sub through pkg to py, the first folder that holds a project file.
    EXPECT_EQ(finder.projectRoot(home + "/py/pkg/sub/__pycache__"), home + "/py");
    // Nothing up to home is marked, so the folder directly around the cache is the project.
    EXPECT_EQ(finder.projectRoot(home + "/loose/pkg/__pycache__"), home + "/loose/pkg");
    // Outside home there is no climbing: the setup.py one level up is ignored.
    EXPECT_EQ(finder.projectRoot(folder / "outside/pkg/__pycache__"), folder / "outside/pkg");
    EXPECT_EQ(finder.projectRoot(home + "/py/node_modules"), home + "/py");
    // The parent of a top-level folder must come out as "/" and not as an empty path.
    EXPECT_EQ(finder.projectRoot("/__pycache__"), "/");
}

// A home folder with projects, places that are never searched, and folders at the depth limit.
class ArtifactSearch : public testing::Test {
protected:
    ArtifactSearch()
    {
        project("web", "package.json", "node_modules");
        test::makeFolder(home + "/web/src");
        project("web/packages/ui", "package.json", "node_modules");
        project("web/node_modules/inner", "package.json", "node_modules"); // inside a hit: never reached
        project("plain/node_modules/nested", "package.json", "node_modules"); // no marker: not entered
        project("rust", "Cargo.toml", "target");
        project("notes/target/inner", "Cargo.toml", "target"); // an unmarked "target" is searched
        // The expected hits leave out the hidden folder, home's own Library and the app bundle,
        // but include the Library under Other.
        project(".hidden/p", "package.json", "node_modules");
        project("Library/p", "package.json", "node_modules");
        project("Other/Library/p", "package.json", "node_modules");
        project("Tools/Editor.app/Contents/p", "package.json", "node_modules");
        project("py", "pyproject.toml", "pkg/sub/__pycache__");
        // The cache needs a Python file beside it to count, while pyproject.toml two folders
        // further up makes py its project.
        test::writeFile(home + "/py/pkg/sub/mod.py", "");
        // "deep" and l2 to l13 make 13 levels, so the node_modules inside is the 14th; the one
        // under l14 is the 15th.
        std::string deep = "deep";
        for (int level = 2; level <= 13; ++level)
            deep += "/l" + std::to_string(level);
        project(deep, "package.json", "node_modules"); // 14 levels below home: found
        project(deep + "/l14", "package.json", "node_modules"); // 15 levels: beyond the limit
        test::makeFolder(folder / "elsewhere/node_modules");
        test::writeFile(folder / "elsewhere/package.json", "");
        // The target is a properly marked project, so a search that followed the link would report
        // an extra hit under "linked".
        test::makeSymlink(folder / "elsewhere", home + "/linked");
        // Times come last because creating entries would overwrite them. A project's time is that
        // of its newest direct entry that isn't an artifact: of 1.60, 1.65 and 1.62 billion, src
        // wins with 1.65. The web folder's own time, left at the present, must not count either.
        setModified(home + "/web/package.json", 1'600'000'000);
        setModified(home + "/web/src", 1'650'000'000);
        setModified(home + "/web/node_modules", 1'700'000'000); // an artifact: does not count
        setModified(home + "/web/packages", 1'620'000'000);
    }

    // The marker goes into the project folder itself, while the artifact may be a nested path, as
    // with "pkg/sub/__pycache__", and then doesn't lie beside it.
    void project(const std::string& relative, const std::string& marker, const std::string& artifact)
    {
        test::makeFolder(home + "/" + relative + "/" + artifact);
        test::writeFile(home + "/" + relative + "/" + marker, "");
    }

    // Lists seven hits, two of them under web. The deep path must be built exactly as in the
    // constructor, and the order must match that of the sorted hits.
    [[nodiscard]] std::vector<std::string> expectedPaths() const
    {
        std::string deep = home + "/deep";
        for (int level = 2; level <= 13; ++level)
            deep += "/l" + std::to_string(level);
        std::vector<std::string> paths { home + "/Other/Library/p/node_modules", deep + "/node_modules",
            home + "/notes/target/inner/target", home + "/py/pkg/sub/__pycache__", home + "/rust/target",
            home + "/web/node_modules", home + "/web/packages/ui/node_modules" };
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static std::vector<std::string> paths(const std::vector<ArtifactHit>& hits)
    {
        std::vector<std::string> found;
        for (const ArtifactHit& hit : sorted(hits))
            found.push_back(hit.path);
        return found;
    }

    // Must be declared before home, whose initial value is built from it.
    TemporaryFolder folder;
    std::string home = folder / "home";
};

TEST_F(ArtifactSearch, TreeAndDiskFindTheSameHits)
{
    // "~" stands for the home folder given as the last argument.
    const ArtifactFinder finder(artifacts, { "~" }, home);
    const auto tree = scan(home);
    ASSERT_TRUE(tree);
    const std::vector<ArtifactHit> inTree = sorted(finder.find(*tree));
    const std::vector<ArtifactHit> onDisk = sorted(finder.findByWalking());
    EXPECT_EQ(paths(inTree), expectedPaths());
    ASSERT_EQ(paths(onDisk), expectedPaths());
    for (std::size_t index = 0; index < inTree.size(); ++index) {
        // The tree keeps whole seconds, the disk nanoseconds.
        EXPECT_EQ(inTree[index].project.path, onDisk[index].project.path);
        EXPECT_EQ(inTree[index].project.name, onDisk[index].project.name);
        // Files without a time set by hand carry the current one, so dropping the fraction can put
        // the two values almost a second apart.
        EXPECT_NEAR(inTree[index].project.lastModified.secondsSince1970,
            onDisk[index].project.lastModified.secondsSince1970, 1.0);
    }

    // Returns the project of the first hit with this ending, which must exist because the result
    // is dereferenced at once. The leading slash in "/web/node_modules" pins the folder name.
    const auto project = [&](const std::vector<ArtifactHit>& hits, std::string_view suffix) {
        return std::find_if(hits.begin(), hits.end(), [&](const ArtifactHit& hit) {
            return hit.path.ends_with(suffix);
        })->project;
    };
    // Exact equality works on disk too, because this time was set with zero nanoseconds.
    const ProjectInfo web { home + "/web", "web", Date { 1'650'000'000 } };
    EXPECT_EQ(project(inTree, "/web/node_modules"), web);
    EXPECT_EQ(project(onDisk, "/web/node_modules"), web);
    EXPECT_EQ(project(inTree, "__pycache__").path, home + "/py");
}

TEST_F(ArtifactSearch, RootsDecideWhereEachSearchLooks)
{
    const auto tree = scan(home);
    ASSERT_TRUE(tree);
    // Overlapping roots list a hit once per root.
    const ArtifactFinder overlapping(artifacts, { "~", "~/web" }, home);
    // The second root adds the hits of web and web/packages/ui again: 7 + 2 = 9.
    EXPECT_EQ(overlapping.find(*tree).size(), expectedPaths().size() + 2);
    EXPECT_EQ(overlapping.findByWalking().size(), expectedPaths().size() + 2);

    // A root outside the tree is not searched in it; a missing root gives nothing on disk.
    const ArtifactFinder outside(artifacts, { folder / "elsewhere", folder / "missing" }, home);
    // The first root does hold a marked node_modules, but it lies beside home, outside the scanned
    // tree.
    EXPECT_TRUE(outside.find(*tree).empty());
    EXPECT_TRUE(ArtifactFinder(artifacts, { folder / "missing" }, home).findByWalking().empty());

    // A tree of one project deep inside the root is searched from the tree's root.
    const auto rust = scan(home + "/rust");
    ASSERT_TRUE(rust);
    EXPECT_EQ(paths(ArtifactFinder(artifacts, { "~" }, home).find(*rust)),
        std::vector<std::string> { home + "/rust/target" });

    // A tree without any artifact name walks nothing.
    EXPECT_TRUE(ArtifactFinder({ { "zig-cache", { "build.zig" } } }, { "~" }, home).find(*tree).empty());
}

TEST_F(ArtifactSearch, ACancelledWalkReturnsAtOnce)
{
    const ArtifactFinder finder(artifacts, { "~" }, home);
    int asked = 0;
    // The callback says yes the first time it is asked, and the count below shows that the walk
    // doesn't ask again.
    EXPECT_TRUE(finder.findByWalking([&] { return ++asked > 0; }).empty());
    EXPECT_EQ(asked, 1);
    // Cancelled after the home folder was read: what the first folder held is not searched further.
    asked = 0;
    // The first question is answered no and the second yes. No hit lies directly in home, so the
    // folders read by then give nothing.
    EXPECT_TRUE(finder.findByWalking([&] { return ++asked > 1; }).empty());
}

TEST(ArtifactProjectTime, AProjectOfOnlyArtifactsTakesItsOwnTimeInTheTreeAndNowOnDisk)
{
    TemporaryFolder folder;
    const std::string project = folder / "p";
    test::makeFolder(project + "/build");
    test::makeFolder(project + "/dist");
    // Set after both subfolders are made, since each of them renews the time of p.
    setModified(project, 1'500'000'000);
    // Build and dist serve as each other's marker, so both count and p has no other entry to take
    // a time from.
    const ArtifactFinder finder(
        { { "build", { "dist" } }, { "dist", { "build" } } }, { folder.path() }, folder / "home");
    const auto tree = scan(folder.path());
    ASSERT_TRUE(tree);
    const std::vector<ArtifactHit> inTree = finder.find(*tree);
    ASSERT_EQ(inTree.size(), 2U);
    // Both hits share this project, so it doesn't matter which comes first.
    EXPECT_EQ(inTree[0].project, (ProjectInfo { project, "p", Date { 1'500'000'000 } }));

    // The walk falls back to the current time, which is unknown beforehand, so it is bracketed by
    // a reading before and one after.
    const Date before = Date::now();
    const std::vector<ArtifactHit> onDisk = finder.findByWalking();
    ASSERT_EQ(onDisk.size(), 2U);
    EXPECT_GE(onDisk[0].project.lastModified, before);
    EXPECT_LE(onDisk[0].project.lastModified, Date::now());
}

TEST(ArtifactVolumes, NeitherSearchEntersAnotherFileSystem)
{
    TemporaryFolder folder;
    // Declared after the folder, so it is destroyed before the folder that contains its mount
    // point.
    test::ScratchMount mount(folder / "mounted");
    // Where the mount can't be made, the test is skipped with the reason instead of failing.
    if (!mount.isMounted())
        GTEST_SKIP() << mount.reason();
    // Created after mounting, so the project lies on the mounted file system and not beneath it.
    test::makeFolder(folder / "mounted/p/node_modules");
    test::writeFile(folder / "mounted/p/package.json", "");
    const ArtifactFinder finder(artifacts, { folder.path() }, folder / "home");
    const auto tree = scan(folder.path());
    ASSERT_TRUE(tree);
    EXPECT_TRUE(finder.find(*tree).empty());
    EXPECT_TRUE(finder.findByWalking().empty());
    // Searched from the other file system's own root, it is found: it lies outside the system folders.
    EXPECT_EQ(ArtifactFinder(artifacts, { folder / "mounted" }, folder / "home").findByWalking().size(), 1U);
}

} // namespace
} // namespace spacehound
