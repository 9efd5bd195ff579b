/*
 * Lays out application bundles and Library files in a temporary machine and checks what
 * AppInventoryService makes of them. Each test writes its files first and then asks a service from
 * inventory(), either for the whole list or for one bundle through readApp. The last test goes
 * through the full sequence: list the applications, build the leftover index, match it against one
 * application, and measure that application with the same index.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "AppInventory/AppInventoryService.hpp"
#include "AppInventory/Fixture.hpp"
#include "SpacehoundCore/ItemInspector.hpp"

namespace spacehound {
namespace {

using test::makeBundle;
using test::makeFolder;
using test::PlistFormat;
using test::plistString;
using test::writeFileAt;

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> namesOf(const std::vector<InstalledApp>& apps)
{
    std::vector<std::string> names;
    for (const InstalledApp& app : apps)
        names.push_back(app.name);
    return names;
}

// The pointer leads into the given vector, so it is valid only while that vector lives unchanged.
// It is null when no application has the name.
const InstalledApp* find(const std::vector<InstalledApp>& apps, std::string_view name)
{
    const auto found
        = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& app) { return app.name == name; });
    return found == apps.end() ? nullptr : &*found;
}

// The base class is constructed first, so root and home are already set when these paths are built
// from them. The folders themselves appear only when a test writes into them.
class InstalledAppsTest : public test::TemporaryMachine {
protected:
    std::string systemApps = root + "/Applications";
    std::string userApps = home + "/Applications";
};

TEST_F(InstalledAppsTest, ListsBundlesOfBothFoldersInNaturalNameOrder)
{
    makeBundle(systemApps + "/Editor.app",
        plistString("CFBundleIdentifier", "com.example.Editor")
            + plistString("CFBundleShortVersionString", "1.2") + plistString("CFBundleVersion", "120")
            + plistString("SUFeedURL", "https://example.com/appcast.xml"));
    makeBundle(systemApps + "/Store.app", plistString("CFBundleIdentifier", "com.example.Store"),
        PlistFormat::binary);
    // A receipt file holding plain text is enough for isAppStore, which is expected to be true
    // below.
    writeFileAt(systemApps + "/Store.app/Contents/_MASReceipt/receipt", "receipt");
    makeBundle(
        systemApps + "/Utilities/Terminal.app", plistString("CFBundleIdentifier", "com.apple.Terminal"));
    // Two hidden bundles share this name, here and directly in the applications folder, but the
    // expected list has it once.
    makeBundle(systemApps + "/Utilities/.Hidden.app", "");
    makeBundle(systemApps + "/.Hidden.app", "");
    // The search goes one folder down, as for Utilities/Terminal.app, but not two. It doesn't
    // enter a bundle either, so Nested.app is missing from the expected list, and Notes.app is
    // left out because it is a file.
    makeBundle(systemApps + "/Utilities/Deep/Two.app", "");
    makeBundle(systemApps + "/Editor.app/Contents/Helpers/Nested.app", "");
    writeFileAt(systemApps + "/Notes.app", "a plain file named like a bundle");
    makeBundle(userApps + "/App 10.app", "");
    makeBundle(userApps + "/App 2.app", "", PlistFormat::binary);
    // The expected name is Foo, from the folder, not the Bar of the property list. The identifier
    // begins with "com.apple" but has no dot after it, so a bare prefix comparison would wrongly
    // match.
    makeBundle(userApps + "/Foo.app",
        plistString("CFBundleName", "Bar") + plistString("CFBundleIdentifier", "com.applesoft.x"));

    const auto apps = inventory().installedApps();

    // Natural order compares the digits as numbers and puts App 2 before App 10; plain character
    // order would reverse them.
    EXPECT_EQ(namesOf(apps),
        (std::vector<std::string> { ".Hidden", "App 2", "App 10", "Editor", "Foo", "Store", "Terminal" }));
    const InstalledApp* editor = find(apps, "Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(*editor,
        (InstalledApp {
            .path = systemApps + "/Editor.app",
            .name = "Editor",
            .bundleID = "com.example.Editor",
            .version = "1.2",
            .build = "120",
            .isApple = false,
            .isAppStore = false,
            .feedURL = "https://example.com/appcast.xml",
            .kind = AppKind::bundle,
            .iconPath = std::nullopt,
            .desktopEntry = std::nullopt,
            .bundleStats = std::nullopt,
            .leftovers = {},
        }));
    EXPECT_TRUE(find(apps, "Store")->isAppStore);
    EXPECT_TRUE(find(apps, "Terminal")->isApple);
    EXPECT_FALSE(find(apps, "Foo")->isApple) << "com.applesoft.x is not an Apple identifier";
    const InstalledApp* empty = find(apps, "App 2");
    // An empty property list leaves the optional fields unset. appRecord gives a path under
    // /Applications, so the path is replaced by the one in the user's folder before the whole
    // records are compared.
    InstalledApp expectedEmpty = test::appRecord("App 2");
    expectedEmpty.path = userApps + "/App 2.app";
    EXPECT_EQ(*empty, expectedEmpty);
    EXPECT_EQ(empty->totalBytes(), 0u);
    EXPECT_FALSE(empty->isMeasured());
}

TEST_F(InstalledAppsTest, LeavesOutWhatCannotBeRead)
{
    makeBundle(userApps + "/Good.app", "");
    makeFolder(userApps + "/Missing.app/Contents");
    makeFolder(userApps + "/Damaged.app/Contents");
    // The text stops in the middle of a closing tag, so it can't be parsed as a property list.
    writeFileAt(
        userApps + "/Damaged.app/Contents/Info.plist", "<?xml version=\"1.0\"?><plist><dict><key>x</ke");
    makeFolder(userApps + "/List.app/Contents");
    // This one is well-formed, but its root is an array, and a bundle's keys can be looked up only
    // in a dictionary.
    test::writePlist(
        userApps + "/List.app/Contents/Info.plist", "<string>a</string>", PlistFormat::xml, "array");
    makeFolder(userApps + "/Fifo.app/Contents");
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here. A
    // reader that didn't check the file type would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((userApps + "/Fifo.app/Contents/Info.plist").c_str(), 0644), 0);

    EXPECT_EQ(namesOf(inventory().installedApps()), std::vector<std::string> { "Good" });
}

TEST_F(InstalledAppsTest, KeepsOnlyFeedAddressesThatAreURLs)
{
    // The scheme is not limited to https, and a proper escape such as %20 passes. A raw space, or
    // a percent sign without two hex digits as in %zz, makes the address invalid.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "https://example.com/appcast.xml", "https://example.com/appcast.xml" },
        { "ftp://example.com/feed%20one.xml", "ftp://example.com/feed%20one.xml" },
        { "https://example.com/a feed.xml", std::nullopt },
        { "https://example.com/%zz", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [text, expected] : cases) {
        makeBundle(userApps + "/Feed.app", plistString("SUFeedURL", text));
        // A refused address costs only this field: the record is dereferenced in every round, so
        // readApp has to return the application even when feedURL is empty.
        EXPECT_EQ(inventory().readApp(userApps + "/Feed.app")->feedURL, expected) << text;
    }
    // A value of another type than string counts as no address.
    makeBundle(userApps + "/Feed.app", "<key>SUFeedURL</key><true/>");
    EXPECT_EQ(inventory().readApp(userApps + "/Feed.app")->feedURL, std::nullopt);
}

TEST_F(InstalledAppsTest, MeasuresTheBundleAndItsLeftoversLargestFirst)
{
    makeBundle(userApps + "/Editor.app", plistString("CFBundleIdentifier", "com.example.Editor"));
    writeFileAt(userApps + "/Editor.app/Contents/MacOS/Editor", std::string(5000, 'x'));
    const std::string library = home + "/Library";
    writeFileAt(library + "/Preferences/com.example.Editor.plist", "small");
    // The sizes are far enough apart to survive rounding to disk blocks: with blocks of 4096
    // bytes, 20000 bytes take five and the five bytes of the preferences file take one.
    writeFileAt(library + "/Caches/com.example.Editor/cache.db", std::string(20000, 'c'));
    writeFileAt(library + "/Logs/com.example.Editor.log", std::string(9000, 'l'));
    const AppInventoryService service = inventory();
    // The bundle is the only one on this machine, so it is the first entry; at() throws if the
    // list is empty.
    const InstalledApp app = service.installedApps().at(0);
    const LeftoverIndex index = service.buildLeftoverIndex();
    ASSERT_EQ(service.matchLeftovers(app, index).size(), 3u);
    test::removeTree(library + "/Logs/com.example.Editor.log"); // gone between indexing and measuring

    // The index still names the deleted log, so measure has to drop a leftover it can no longer
    // find, which leaves two of the three matches.
    const InstalledApp measured = service.measure(app, index);

    ASSERT_TRUE(measured.isMeasured());
    EXPECT_EQ(measured.bundleStats, ItemInspector::stats(app.path));
    ASSERT_EQ(measured.leftovers.size(), 2u);
    EXPECT_EQ(measured.leftovers[0].path, library + "/Caches/com.example.Editor");
    EXPECT_EQ(measured.leftovers[1].path, library + "/Preferences/com.example.Editor.plist");
    // The expected sum is read from the disk separately, so the totals are not checked merely
    // against themselves.
    const std::uint64_t leftoverBytes = ItemInspector::stats(measured.leftovers[0].path)->allocatedSize
        + ItemInspector::stats(measured.leftovers[1].path)->allocatedSize;
    EXPECT_GT(measured.leftovers[0].allocatedSize(), measured.leftovers[1].allocatedSize());
    EXPECT_EQ(measured.leftoverBytes(), leftoverBytes);
    EXPECT_EQ(measured.totalBytes(), measured.bundleStats->allocatedSize + leftoverBytes);
    EXPECT_EQ(index.entries.size(), 3u) << "measuring only reads the index";
}

} // namespace
} // namespace spacehound
