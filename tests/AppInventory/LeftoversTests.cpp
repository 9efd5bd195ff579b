/*
 * Exercises how support files of applications are located, identified, tied to an installed
 * application or reported as orphans. Tests on a hand-made index check the steps on plain values:
 * a file name and its location give an identifier, and an application is compared with the
 * entries. Tests on a temporary home and system root run the path from disk: files are written
 * first, the index is built from them, and orphans are picked from that index.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "AppInventory/AppInventoryService.hpp"
#include "AppInventory/Fixture.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/ChildProcess.hpp"

namespace spacehound {
namespace {

using test::makeFolder;
using test::writeFileAt;
using Location = LeftoverLocation;

TEST(LeftoverLocation, RawValuesTitlesAndFolders)
{
    EXPECT_EQ(LeftoverLocations::allCases.size(), 22u);
    for (const LeftoverLocation location : LeftoverLocations::allCases)
        EXPECT_EQ(leftoverLocationFromRaw(rawValue(location)), location);
    EXPECT_EQ(leftoverLocationFromRaw("Caches"), std::nullopt);
    EXPECT_EQ(title(Location::savedState), "Saved Application State");
    EXPECT_EQ(title(Location::preferencesByHost), "Preferences");
    EXPECT_EQ(path(Location::preferencesByHost, "/home/a"), "/home/a/Library/Preferences/ByHost");
    EXPECT_EQ(path(Location::httpStorages, "/home/a"), "/home/a/Library/HTTPStorages");
    EXPECT_EQ(path(Location::systemLaunchDaemons, "/home/a"), "/Library/LaunchDaemons");
    // The third argument is a prefix for system locations: /fixture goes before /Library/Caches,
    // while the same argument leaves the per-user flatpakData path below unchanged.
    EXPECT_EQ(path(Location::systemCaches, "/home/a", "/fixture"), "/fixture/Library/Caches");
    EXPECT_TRUE(isSystem(Location::systemLogs));
    EXPECT_FALSE(isSystem(Location::launchAgents));
    EXPECT_EQ(path(Location::flatpakData, "/home/a", "/fixture"), "/home/a/.var/app");
    EXPECT_EQ(path(Location::cacheHome, "/home/a"), "/home/a/.cache");
    EXPECT_EQ(title(Location::snapData), "App data");
    EXPECT_EQ(title(Location::configHome), "Settings");
    EXPECT_TRUE(isLibrary(Location::systemLaunchDaemons));
    // dataHome belongs to neither group, so a location that is not a system one need not be a
    // Library one.
    EXPECT_FALSE(isLibrary(Location::dataHome) || isSystem(Location::dataHome));
    EXPECT_EQ(JSON(Location::groupContainers), JSON("groupContainers"));
    EXPECT_EQ(JSON("webKit").get<LeftoverLocation>(), Location::webKit);
    EXPECT_THROW((void)JSON("WebKit").get<LeftoverLocation>(), JSONDecodeError);
}

TEST(LeftoverIndex, DerivesIdentifiersFromNames)
{
    // Each row is a name, the location it lies in and the identifier expected from both. A
    // trailing .plist goes before a trailing .savedState, so Editor.savedState.plist loses both,
    // but Editor.plist.savedState keeps its .plist. The host part is dropped in preferencesByHost,
    // but not in preferences, and needs its full form: the short 8E3F2A10 stays. In
    // groupContainers one leading group or team part is removed; with two, ABCDE12345 is left in
    // front and the name is refused.
    const std::tuple<const char*, Location, std::optional<std::string>> cases[] = {
        { "com.example.Editor.plist", Location::preferences, "com.example.Editor" },
        { "com.example.Editor.savedState", Location::savedState, "com.example.Editor" },
        { "com.example.Editor.binarycookies", Location::httpStorages, "com.example.Editor" },
        { "com.example.Editor.savedState.plist", Location::savedState, "com.example.Editor" },
        { "com.example.Editor.plist.savedState", Location::savedState, "com.example.Editor.plist" },
        { "com.example.Editor.8E3F2A10-5B7C-4D2E-9F01-23456789ABCD.plist", Location::preferencesByHost,
            "com.example.Editor" },
        { "com.example.Editor.8E3F2A10.plist", Location::preferencesByHost, "com.example.Editor.8E3F2A10" },
        { "com.example.Editor.8E3F2A10-5B7C-4D2E-9F01-23456789ABCD.plist", Location::preferences,
            "com.example.Editor.8E3F2A10-5B7C-4D2E-9F01-23456789ABCD" },
        { "group.com.example.shared", Location::groupContainers, "com.example.shared" },
        { "ABCDE12345.com.example.shared", Location::groupContainers, "com.example.shared" },
        { "group.ABCDE12345.com.example", Location::groupContainers, std::nullopt },
        { "group.com.example.shared", Location::containers, "group.com.example.shared" },
        { "com..example...Editor.", Location::caches, "com.example.Editor" },
        { "Google Chrome", Location::applicationSupport, std::nullopt },
        { "com.example.My App", Location::caches, std::nullopt },
        { "Com.example.app", Location::caches, std::nullopt },
        { "abcdefg.example.app", Location::caches, std::nullopt },
        { "x.example.app", Location::caches, std::nullopt },
        { "com.example", Location::caches, std::nullopt },
        { "caf\xC3\xA9.example.app", Location::caches, std::nullopt },
    };
    // The later rows set the shape of an identifier: empty parts are dropped, com.example with its
    // two parts is too short, and a first part is refused when it has a capital, one letter or
    // seven. A space or a non-ASCII byte also gives no identifier.
    for (const auto& [name, location, expected] : cases)
        EXPECT_EQ(LeftoverIndex::identifier(name, location), expected)
            << name << " in " << rawValue(location);
}

class LeftoverIndexTest : public test::TemporaryMachine {
protected:
    std::string library = home + "/Library";
};

TEST_F(LeftoverIndexTest, IndexesTheDirectEntriesOfEachLocation)
{
    writeFileAt(library + "/Preferences/com.example.Editor.plist", "");
    writeFileAt(library + "/Preferences/.GlobalPreferences.plist", "");
    writeFileAt(
        library + "/Preferences/ByHost/com.example.Editor.8E3F2A10-5B7C-4D2E-9F01-23456789ABCD.plist", "");
    // ByHost is passed over as an entry, both as a folder in Preferences and as a file in Caches.
    // The folder is still a location of its own, so the file inside it is indexed.
    writeFileAt(library + "/Caches/ByHost", "a file named ByHost is not indexed either");
    writeFileAt(library + "/Caches/Editor/deeper/cache.db", "");
    writeFileAt(root + "/Library/LaunchDaemons/com.example.helper.plist", "");

    const LeftoverIndex index = inventory().buildLeftoverIndex();

    using Entry = LeftoverIndex::Entry;
    // The vector is compared in order, with entries grouped by location. Each location here
    // contributes one entry, so the file system's listing order can't change the result.
    EXPECT_EQ(index.entries,
        (std::vector<Entry> {
            { library + "/Caches/Editor", "Editor", Location::caches, std::nullopt },
            { library + "/Preferences/com.example.Editor.plist", "com.example.Editor.plist",
                Location::preferences, "com.example.Editor" },
            { library + "/Preferences/ByHost/com.example.Editor.8E3F2A10-5B7C-4D2E-9F01-23456789ABCD.plist",
                "com.example.Editor.8E3F2A10-5B7C-4D2E-9F01-23456789ABCD.plist", Location::preferencesByHost,
                "com.example.Editor" },
            { root + "/Library/LaunchDaemons/com.example.helper.plist", "com.example.helper.plist",
                Location::systemLaunchDaemons, "com.example.helper" },
        }));
    EXPECT_TRUE(index.blockedLocations.empty());
}

TEST_F(LeftoverIndexTest, NamesAnUnlistableLocationOnce)
{
    // Root can list a folder whatever its mode bits say, so the check has to run in a child
    // without those privileges.
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop privileges";
    writeFileAt(library + "/Containers/com.example.Editor/data", "");
    writeFileAt(library + "/Caches/com.example.Editor", "");
    // Mode 0700 shuts out everyone but the owner, while 0755 on the temporary folder lets the
    // child reach the paths below it, Caches among them.
    ASSERT_EQ(::chmod((library + "/Containers").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string expectedCache = library + "/Caches/com.example.Editor";
    // A failed expectation in a child process would not reach the parent's result, so the lambda
    // reports by exit status: 1 for wrong blocked locations, 2 for wrong entries.
    const int status = test::runInChild(
        [&] {
            const LeftoverIndex index = inventory().buildLeftoverIndex();
            if (index.blockedLocations != std::vector<Location> { Location::containers })
                return 1;
            return index.entries.size() == 1 && index.entries[0].path == expectedCache ? 0 : 2;
        },
        true);
    EXPECT_EQ(status, 0);
}

// Builds an index entry without touching the disk. The identifier comes from
// LeftoverIndex::identifier, so the matching tests depend on its rules too:
// com.example.Editor.plist in preferences gets com.example.Editor.
LeftoverIndex::Entry entry(Location location, std::string name)
{
    return { "/L/" + std::string(rawValue(location)) + "/" + name, name, location,
        LeftoverIndex::identifier(name, location) };
}

std::vector<std::string> matchedNames(const std::vector<Leftover>& leftovers)
{
    std::vector<std::string> names;
    for (const Leftover& leftover : leftovers)
        names.push_back(
            leftover.path.substr(leftover.path.rfind('/') + 1) + " by " + leftover.matchedIdentifier);
    return names;
}

TEST(MatchLeftovers, TiesEntriesByBundleIdentifierEverywhereAndByNameInSixLocations)
{
    // Case is ignored on both sides. An entry's identifier matches when it equals the bundle
    // identifier or continues it after a dot: com.example.editor.agent does, com.example.EditorPro
    // does not. The bare name matches in locations such as applicationSupport and logs but not in
    // preferences, so two of the ten entries stay out.
    const LeftoverIndex index{.entries = {
        entry(Location::caches, "com.example.Editor"),
        entry(Location::containers, "com.example.editor.agent"),
        entry(Location::preferences, "com.example.Editor.plist"),
        entry(Location::caches, "com.example.EditorPro"),
        entry(Location::applicationSupport, "Editor"),
        entry(Location::logs, "editor"),
        entry(Location::preferences, "Editor"),
        entry(Location::systemCaches, "EDITOR"),
        entry(Location::webKit, "com.example.Editor"),
        entry(Location::groupContainers, "group.com.example.Editor"),
    }, .blockedLocations = {}};
    const AppInventoryService inventory("/home/a", SafetyGuard("/home/a", "/opt/Spacehound.app"));
    const InstalledApp editor = test::appRecord("Editor", "com.example.Editor");

    // The result follows the index order, and matchedIdentifier keeps the application's spelling:
    // the folder EDITOR is matched by Editor.
    EXPECT_EQ(matchedNames(inventory.matchLeftovers(editor, index)),
        (std::vector<std::string> {
            "com.example.Editor by com.example.Editor",
            "com.example.editor.agent by com.example.Editor",
            "com.example.Editor.plist by com.example.Editor",
            "Editor by Editor",
            "editor by Editor",
            "EDITOR by Editor",
            "com.example.Editor by com.example.Editor",
            "group.com.example.Editor by com.example.Editor",
        }));
    // The folder has exactly the application's name, yet a three-letter name or a generic word
    // such as Data or Cache is not enough to tie them.
    for (const char* name : { "Data", "Zed", "Cache" }) {
        const LeftoverIndex named { .entries = { entry(Location::caches, name) }, .blockedLocations = {} };
        EXPECT_TRUE(inventory.matchLeftovers(test::appRecord(name), named).empty()) << name;
    }
    InstalledApp apple = editor;
    apple.isApple = true;
    EXPECT_TRUE(inventory.matchLeftovers(apple, index).empty());
    EXPECT_TRUE(inventory.matchLeftovers(editor, index)[0].stats == std::nullopt);
}

class OrphansTest : public test::TemporaryMachine {
protected:
    std::string containers = home + "/Library/Containers";
};

TEST_F(OrphansTest, CollectsSupportFilesOfApplicationsThatAreGone)
{
    // Each name stands for a reason to report or keep a folder. com.example.Editor is installed,
    // and com.example.Other shares its vendor prefix com.example. com.apple, com.crashlytics and
    // org.sparkle-project are ignored prefixes, com.kept.safe is protected by its path, and "Gone
    // App" gives no identifier to judge by. Of this list com.gone.tool alone is reported.
    for (const char* name :
        { "com.example.Editor", "com.example.Other", "com.gone.tool", "com.apple.Notes", "apple.thing.x",
            "com.crashlytics.data", "org.sparkle-project.Sparkle", "com.kept.safe", "Gone App" })
        writeFileAt(containers + "/" + name + "/data", std::string(6000, 'x'));
    writeFileAt(home + "/Library/Group Containers/group.com.apple.notes/data", "");
    writeFileAt(home + "/Library/Group Containers/ABCDE12345.com.gone.shared/data", "");
    writeFileAt(home + "/Library/Preferences/com.gone.tool.plist", "");
    writeFileAt(home + "/Library/Preferences/com.Known.App.plist", "");
    // The same identifier is an orphan under home but is not reported here, in a system location.
    writeFileAt(root + "/Library/Caches/com.gone.tool/data", "");
    // Takes the place of the default lookup of known applications. The comparison is exact, so it
    // holds just when the identifier arrives with its capitals intact.
    const auto knowsOne = [](const std::string& identifier) { return identifier == "com.Known.App"; };

    const auto service = inventory(knowsOne, { containers + "/com.kept.safe" });

    const auto orphans = service.orphanedLeftovers(
        { test::appRecord("Editor", "com.example.Editor") }, service.buildLeftoverIndex());
    std::vector<std::string> paths;
    for (const Leftover& orphan : orphans)
        paths.push_back(orphan.path.substr(home.size() + 1));
    std::sort(paths.begin(), paths.end()); // listing order is the file system's
    EXPECT_EQ(paths,
        (std::vector<std::string> {
            "Library/Containers/com.gone.tool",
            "Library/Group Containers/ABCDE12345.com.gone.shared",
            "Library/Preferences/com.gone.tool.plist",
        }));
    const auto tool = std::find_if(orphans.begin(), orphans.end(),
        [&](const Leftover& l) { return l.path == containers + "/com.gone.tool"; });
    ASSERT_NE(tool, orphans.end());
    // With no application to name, an orphan carries the identifier derived from its own file
    // name. Unlike a result of matchLeftovers, it also has its stats.
    EXPECT_EQ(tool->matchedIdentifier, "com.gone.tool");
    EXPECT_EQ(tool->location, Location::containers);
    EXPECT_EQ(tool->stats, ItemInspector::stats(tool->path));
}

TEST_F(OrphansTest, AsksTheApplicationFoldersByDefault)
{
    writeFileAt(containers + "/net.helper.agent/data", "");
    writeFileAt(containers + "/net.other.agent/data", "");
    // The helper lies deep inside another bundle and spells its identifier net.helper.AGENT, yet
    // it keeps net.helper.agent from being an orphan.
    test::makeBundle(home + "/Applications/Suite.app/Contents/Library/LoginItems/Helper.app",
        test::plistString("CFBundleIdentifier", "net.helper.AGENT"));
    const auto service = inventory();
    const auto orphans = service.orphanedLeftovers(service.installedApps(), service.buildLeftoverIndex());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].path, containers + "/net.other.agent");
}

TEST(AppInventoryService, VendorPrefixesAndIgnoredIdentifiers)
{
    // The prefix is the first two parts that aren't empty; with fewer, what there is comes back.
    EXPECT_EQ(AppInventoryService::vendorPrefix("com.example.Editor.helper"), "com.example");
    EXPECT_EQ(AppInventoryService::vendorPrefix("..com...example.x"), "com.example");
    EXPECT_EQ(AppInventoryService::vendorPrefix("single"), "single");
    EXPECT_EQ(AppInventoryService::vendorPrefix(""), "");
    // com.applesoft.x is ignored too, because com.apple is compared as leading text and not as a
    // whole part. The word apple further along, as in com.example.apple, has no effect.
    for (const char* ignored : { "com.apple.x", "com.applesoft.x", "group.com.apple.notes",
             "systemgroup.com.x", "com.crashlytics.data", "org.sparkle-project.sparkle" })
        EXPECT_TRUE(AppInventoryService::isIgnoredIdentifier(ignored)) << ignored;
    EXPECT_FALSE(AppInventoryService::isIgnoredIdentifier("com.example.apple"));
}

} // namespace
} // namespace spacehound
