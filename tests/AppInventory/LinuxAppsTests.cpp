/*
 * Checks how flatpaks, snaps and AppImages are listed, measured and tied to their data folders
 * beside ordinary bundles. SetUp writes one temporary machine with each kind, their data and the
 * data of applications that are gone; some tests add to it before they ask for a service. The
 * usual path is installedApps and buildLeftoverIndex, then measure for each application with that
 * shared index, then orphanedLeftovers on the same index. Two plain tests cover the parsing of
 * AppImage file names and snap.yaml without that machine.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "AppInventory/AppImageIcon.hpp"
#include "AppInventory/Fixture.hpp"
#include "AppInventory/PackagedApps.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "support/AccessTimes.hpp"
#include "support/AppImageFile.hpp"

namespace spacehound {
namespace {

using test::desktopEntry;
using test::makeFlatpak;
using test::makeFolder;
using test::makeSnap;
using test::makeSymlink;
using test::writeFileAt;

// Returns a pointer into the given vector, or nullptr when no application has the name. It stays
// valid as long as the vector lives and isn't changed, so callers keep the list in a variable
// first.
const InstalledApp* named(const std::vector<InstalledApp>& apps, std::string_view name)
{
    const auto found = std::ranges::find(apps, name, &InstalledApp::name);
    return found == apps.end() ? nullptr : &*found;
}

// Keeps the order of the leftovers, so a comparison with a list of paths checks their order as
// well.
std::vector<std::string> pathsOf(const std::vector<Leftover>& leftovers)
{
    std::vector<std::string> paths;
    for (const Leftover& leftover : leftovers)
        paths.push_back(leftover.path);
    return paths;
}

// A machine with one application of each kind, their data, and the data of applications that are gone.
class LinuxAppsTest : public test::TemporaryMachine {
protected:
    std::string gimpCommit;
    // Name and version are taken from this file name: Krita and 5.2.2, with the architecture
    // dropped. The content SetUp writes is filler.
    std::string appImage = home + "/Applications/Krita-5.2.2-x86_64.AppImage";

    void SetUp() override
    {
        test::makeBundle(
            root + "/Applications/Editor.app", test::plistString("CFBundleIdentifier", "com.example.Editor"));
        // The desktop entry and the metainfo give different names, and the listing is expected to
        // use the desktop entry's. The version is that of the first release, 2.10.36, not 2.10.34.
        gimpCommit = makeFlatpak(root + "/var/lib/flatpak", "org.gimp.GIMP",
            desktopEntry("GNU Image Manipulation Program", "Icon=org.gimp.GIMP\n"),
            "<?xml version=\"1.0\"?><component type=\"desktop-application\"><id>org.gimp.GIMP</id>"
            "<name xml:lang=\"de\">GIMP-Bildbearbeitung</name><name>GIMP</name>"
            "<releases><release version=\"2.10.36\" date=\"2023-11-05\"/><release "
            "version=\"2.10.34\"/></releases>"
            "</component>");
        writeFileAt(gimpCommit + "/export/share/icons/hicolor/128x128/apps/org.gimp.GIMP.png", "png");
        writeFileAt(gimpCommit + "/export/share/icons/hicolor/48x48/apps/org.gimp.GIMP.png", "png");
        makeFlatpak(home + "/.local/share/flatpak", "org.example.Notes", desktopEntry("Notes"));
        // The desktop file below says Firefox Web Browser, which wins over the title here. The
        // quotes around '121.0' are not part of the version.
        const std::string fireRevision = makeSnap(root, "firefox",
            "name: firefox\nversion: '121.0'\ntitle: Firefox Browser\ntype: app\napps:\n  firefox:\n    "
            "command: firefox.launcher\n");
        // ${SNAP} stands for the revision folder, so the icon resolves to
        // /snap/firefox/12/default256.png below root.
        writeFileAt(fireRevision + "/meta/gui/firefox.desktop",
            desktopEntry("Firefox Web Browser", "Icon=${SNAP}/default256.png\n"));
        writeFileAt(fireRevision + "/default256.png", "png");
        // A snap of type base is neither listed as an application nor reported as skipped, and its
        // data folder is not an orphan.
        makeSnap(root, "core22", "name: core22\nversion: 20231123\ntype: base\n");
        writeFileAt(appImage, std::string(50000, 'a'));

        writeFileAt(home + "/.var/app/org.gimp.GIMP/config/gimprc", std::string(9000, 'g'));
        writeFileAt(home + "/.var/app/org.example.Notes/data/notes.db", std::string(3000, 'n'));
        writeFileAt(home + "/.var/app/org.gone.Paint/cache/tiles", std::string(7000, 'o'));
        writeFileAt(home + "/snap/firefox/common/profile", std::string(6000, 'p'));
        writeFileAt(home + "/snap/core22/x", "c");
        writeFileAt(home + "/snap/retired/common/state", std::string(5000, 'r'));
        writeFileAt(home + "/.config/krita/kritarc", std::string(12000, 'k'));
        // Upper case still matches the name Krita. At 40000 bytes this is the largest of the three
        // matching folders, which the check for largest first relies on.
        writeFileAt(home + "/.local/share/KRITA/resources", std::string(40000, 'k'));
        writeFileAt(home + "/.cache/krita/thumbs", std::string(1000, 'k'));
        writeFileAt(home + "/.cache/kritaextra/thumbs", "x");
        writeFileAt(home + "/.config/com.gone.Tool/settings", "an XDG folder is never an orphan");
    }
};

TEST_F(LinuxAppsTest, ListsEveryKindFromItsOwnMetadata)
{
    const AppListing listing = inventory().listApps();
    std::vector<std::string> names;
    for (const InstalledApp& app : listing.apps)
        names.push_back(app.name + "|" + std::string(rawValue(app.kind)) + "|" + app.bundleID.value_or("-")
            + "|" + app.version.value_or("-"));
    // Compared in order: the listing runs by name across the kinds. A flatpak or snap has its
    // package name as bundleID, an AppImage its own full path, and "-" marks a missing value.
    EXPECT_EQ(names,
        (std::vector<std::string> { "Editor|bundle|com.example.Editor|-",
            "Firefox Web Browser|snap|firefox|121.0",
            "GNU Image Manipulation Program|flatpak|org.gimp.GIMP|2.10.36",
            "Krita|appimage|" + appImage + "|5.2.2", "Notes|flatpak|org.example.Notes|-" }));
    EXPECT_TRUE(listing.skipped.empty());

    const InstalledApp& gimp = *named(listing.apps, "GNU Image Manipulation Program");
    EXPECT_EQ(gimp.path, root + "/var/lib/flatpak/app/org.gimp.GIMP");
    EXPECT_EQ(gimp.iconPath, gimpCommit + "/export/share/icons/hicolor/128x128/apps/org.gimp.GIMP.png");
    EXPECT_EQ(gimp.desktopEntry, gimpCommit + "/export/share/applications/org.gimp.GIMP.desktop");
    EXPECT_TRUE(gimp.isRemovedByItsManager());
    const InstalledApp& firefox = *named(listing.apps, "Firefox Web Browser");
    EXPECT_EQ(firefox.path, root + "/snap/firefox");
    EXPECT_EQ(firefox.iconPath, root + "/snap/firefox/12/default256.png");
    EXPECT_EQ(named(listing.apps, "Notes")->path, home + "/.local/share/flatpak/app/org.example.Notes");
    EXPECT_FALSE(named(listing.apps, "Krita")->isRemovedByItsManager());
}

TEST_F(LinuxAppsTest, MeasuresEachKindWithItsDataAndFindsTheOrphans)
{
    const AppInventoryService service = inventory();
    const LeftoverIndex index = service.buildLeftoverIndex();
    std::vector<InstalledApp> measured;
    for (const InstalledApp& app : service.installedApps())
        measured.push_back(service.measure(app, index));

    const InstalledApp& gimp = *named(measured, "GNU Image Manipulation Program");
    EXPECT_EQ(pathsOf(gimp.leftovers), (std::vector<std::string> { home + "/.var/app/org.gimp.GIMP" }));
    EXPECT_EQ(gimp.leftovers[0].location, LeftoverLocation::flatpakData);
    EXPECT_GE(gimp.bundleStats->logicalSize, 12000u);
    // A snap measures as its package file: the revision folders are mounts of it.
    const InstalledApp& firefox = *named(measured, "Firefox Web Browser");
    EXPECT_EQ(firefox.bundleStats->logicalSize, 24000u);
    EXPECT_EQ(pathsOf(firefox.leftovers), (std::vector<std::string> { home + "/snap/firefox" }));
    // The folders named as the AppImage, in any case; never one that merely starts the same.
    const InstalledApp& krita = *named(measured, "Krita");
    EXPECT_EQ(krita.bundleStats->logicalSize, 50000u);
    // A sorted copy is enough to compare which folders were found; krita.leftovers keeps its own
    // order for the check on its first element.
    auto kritaFiles = pathsOf(krita.leftovers);
    std::ranges::sort(kritaFiles);
    EXPECT_EQ(kritaFiles,
        (std::vector<std::string> {
            home + "/.cache/krita", home + "/.config/krita", home + "/.local/share/KRITA" }));
    EXPECT_EQ(krita.leftovers[0].path, home + "/.local/share/KRITA"); // largest first
    EXPECT_EQ(krita.leftoverBytes(),
        krita.leftovers[0].stats->allocatedSize + krita.leftovers[1].stats->allocatedSize
            + krita.leftovers[2].stats->allocatedSize);
    EXPECT_TRUE(named(measured, "Editor")->leftovers.empty());

    // Only data folders whose application no installation has, and a base snap's is not one of them.
    EXPECT_EQ(pathsOf(service.orphanedLeftovers(measured, index)),
        (std::vector<std::string> { home + "/.var/app/org.gone.Paint", home + "/snap/retired" }));
    // With an empty application list the data of the installed flatpaks and snaps still counts as
    // owned, so the result stays at two.
    const auto orphans = service.orphanedLeftovers({}, index);
    EXPECT_EQ(orphans.size(), 2u) << "orphans come from the installations, not from the listed applications";
    EXPECT_EQ(orphans[0].matchedIdentifier, "org.gone.Paint");
    EXPECT_GT(orphans[0].stats->allocatedSize, 0u);

    // A data folder the user protects is never offered.
    EXPECT_EQ(pathsOf(inventory({}, { home + "/snap/retired" }).orphanedLeftovers(measured, index)),
        (std::vector<std::string> { home + "/.var/app/org.gone.Paint" }));
}

// Listing, measuring and showing the applications reads their metadata, lists their folders and opens an
// AppImage for its icon; none of it makes a file or a folder look recently opened.
TEST_F(LinuxAppsTest, AnInventoryLeavesAccessTimesAsItFoundThem)
{
    const std::string image = home + "/image";
    writeFileAt(image + "/krita.png", "\x89PNG\r\n\x1a\nthe icon");
    writeFileAt(image + "/krita.desktop", desktopEntry("Krita", "Icon=krita\n"));
    makeSymlink("krita.png", image + "/.DirIcon");
    ::unlink(appImage.c_str());
    // The filler file from SetUp holds no icon, so an AppImage built from the folder above takes
    // its place.
    test::makeAppImage(appImage, image);
    const std::vector<std::string> paths { appImage, home + "/Applications",
        gimpCommit + "/files/share/metainfo/org.gimp.GIMP.metainfo.xml",
        gimpCommit + "/export/share/applications/org.gimp.GIMP.desktop",
        root + "/snap/firefox/12/meta/snap.yaml", home + "/.config/krita", home + "/.config/krita/kritarc",
        home + "/.var/app/org.gone.Paint/cache" };
    // Has to come after the last write and before the inventory starts, so that an access time
    // that moves can be put down to the inventory.
    test::makeLookLongUnopened(paths);

    const AppInventoryService service = inventory();
    const LeftoverIndex index = service.buildLeftoverIndex();
    std::vector<InstalledApp> measured;
    for (const InstalledApp& app : service.installedApps())
        measured.push_back(service.measure(app, index));
    // Shows that the work was really done: if nothing had been read or listed, the check on access
    // times would pass without proving anything. The icon read below is asserted for the same
    // reason.
    EXPECT_EQ(service.orphanedLeftovers(measured, index).size(), 2u);
    ASSERT_TRUE(AppImageIcon::read(appImage));
    EXPECT_EQ(test::pathsOpenedSince(paths), std::vector<std::string> {});
}

TEST_F(LinuxAppsTest, DamagedMetadataGivesWhatCanBeRead)
{
    const std::string flatpaks = root + "/var/lib/flatpak";
    // Damaged, huge or non-UTF-8 desktop entries and metainfo: the application is listed all the same.
    makeFlatpak(
        flatpaks, "org.example.Garbled", "\x01\x02 not a desktop entry \xff", "<component><name>Garbled");
    // 2 << 20 adds 2 MiB of padding to an otherwise readable entry. Its name is then not used: the
    // application appears as org.example.Huge and not as Huge.
    makeFlatpak(flatpaks, "org.example.Huge", desktopEntry("Huge") + std::string(2 << 20, '#'));
    // \xe9 on its own is not valid UTF-8, yet the name is kept byte for byte, and the metainfo
    // still gives version 7.
    makeFlatpak(flatpaks, "org.example.Latin", desktopEntry("Caf\xe9"),
        "<component><releases><release version=\"7\"/></releases></component>");
    makeFlatpak(flatpaks, "org.example.Bare", "");
    // A snap without its snap.yaml is listed under its folder's name.
    makeSnap(root, "bare-snap", "");
    // An app folder that is a link out of its installation, a deployment that leads out, no deployment.
    makeFlatpak(folder / "elsewhere", "org.example.Outside", desktopEntry("Outside"));
    makeSymlink(folder / "elsewhere/app/org.example.Outside", flatpaks + "/app/org.example.Outside");
    // This folder is real and lies inside the installation, and its current link leads to
    // x86_64/stable within it. Just the active link there points elsewhere, so the way out shows
    // at the last step.
    makeFolder(flatpaks + "/app/org.example.Escaping/x86_64/stable");
    makeSymlink(folder / "elsewhere/app/org.example.Outside/x86_64/stable/0123abcd",
        flatpaks + "/app/org.example.Escaping/x86_64/stable/active");
    makeSymlink("x86_64/stable", flatpaks + "/app/org.example.Escaping/current");
    makeFolder(flatpaks + "/app/org.example.Undeployed");
    makeSymlink(folder / "elsewhere/app/org.example.Outside", root + "/snap/linked");

    const AppListing listing = inventory().listApps();
    // ASSERT_NE returns from this lambda and not from the test, so one application that isn't
    // found doesn't stop the checks on the others.
    const auto expectApp = [&](std::string_view name, std::optional<std::string> version) {
        const InstalledApp* app = named(listing.apps, name);
        ASSERT_NE(app, nullptr) << name;
        EXPECT_EQ(app->version, version) << name;
    };
    // Without a readable name the ID takes its place, and the metainfo that breaks off gives no
    // version.
    expectApp("org.example.Garbled", std::nullopt);
    expectApp("org.example.Huge", std::nullopt);
    expectApp("Caf\xe9", "7");
    expectApp("org.example.Bare", std::nullopt);
    expectApp("bare-snap", std::nullopt);
    for (const char* left : { "Outside", "org.example.Escaping", "org.example.Undeployed", "linked" })
        EXPECT_EQ(named(listing.apps, left), nullptr) << left;
    std::vector<std::string> skipped;
    for (const SkippedApp& app : listing.skipped) {
        skipped.push_back(Paths::lastComponent(app.path));
        EXPECT_FALSE(app.reason.empty());
    }
    std::ranges::sort(skipped);
    EXPECT_EQ(skipped,
        (std::vector<std::string> {
            "linked", "org.example.Escaping", "org.example.Outside", "org.example.Undeployed" }));
}

TEST(PackagedApps, AppImageNamesAndVersionsComeFromTheFileName)
{
    // The extension is removed in any case, then a trailing architecture such as x86_64, x64 or
    // amd64, then a last part that starts with a digit, after an optional v. So
    // Visual-Studio-Code_v1.85.1_amd64 loses _amd64, gives 1.85.1 and keeps the hyphens in its
    // name. still.basic has a dot but no leading digit and stays in the name, as does 7zip, whose
    // digit opens it.
    const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
        { "Krita-5.2.2-x86_64.appimage", "Krita", "5.2.2" },
        { "Obsidian-1.4.16.AppImage", "Obsidian", "1.4.16" },
        { "balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher", "1.18.11" },
        { "Visual-Studio-Code_v1.85.1_amd64.AppImage", "Visual-Studio-Code", "1.85.1" },
        { "nvim.appimage", "nvim", std::nullopt },
        { "Tool-aarch64.AppImage", "Tool", std::nullopt },
        { "LibreOffice-still.basic-x86_64.AppImage", "LibreOffice-still.basic", std::nullopt },
        { "7zip-2301.AppImage", "7zip", "2301" },
    };
    for (const auto& [file, name, version] : cases)
        EXPECT_EQ(PackagedApps::appImageName(file), (PackagedApps::AppImageName { name, version })) << file;
    EXPECT_TRUE(PackagedApps::isAppImageFileName("x.AppImage"));
    // The ending alone leaves nothing for a name, so it is refused; a further ending such as .part
    // rules a file out too.
    EXPECT_FALSE(PackagedApps::isAppImageFileName(".AppImage"));
    EXPECT_FALSE(PackagedApps::isAppImageFileName("x.AppImage.part"));
}

TEST(PackagedApps, ReadsTopLevelSnapYamlValues)
{
    // Values are read at the top level: the indented version under apps does not replace 2.10, and
    // title is still found after that block. Both kinds of quotes are removed, and 2.10 stays
    // text, so its last zero survives. summary opens a block of lines with no value beside the
    // key, so it gives nothing, like the absent type.
    const std::string yaml = "name: hello\nversion: \"2.10\"\nsummary: |\n  several\n  lines\n"
                             "apps:\n  hello:\n    version: nested\ntitle: 'Hello World'\n";
    EXPECT_EQ(PackagedApps::snapYamlValue(yaml, "name"), "hello");
    EXPECT_EQ(PackagedApps::snapYamlValue(yaml, "version"), "2.10");
    EXPECT_EQ(PackagedApps::snapYamlValue(yaml, "title"), "Hello World");
    EXPECT_EQ(PackagedApps::snapYamlValue(yaml, "summary"), std::nullopt);
    EXPECT_EQ(PackagedApps::snapYamlValue(yaml, "type"), std::nullopt);
    EXPECT_EQ(PackagedApps::snapYamlValue("\xff\xfe", "name"), std::nullopt);
}

TEST_F(LinuxAppsTest, AnAppImageWithAShortOrGenericNameClaimsNoFolder)
{
    for (const char* file : { "Zed-1.0.AppImage", "Data-2.AppImage" }) {
        writeFileAt(home + "/Downloads/" + file, "a");
        const std::string name = PackagedApps::appImageName(file).name;
        // The folder carries exactly the name taken from the file, Zed or Data, so nothing but the
        // rule on short and generic names keeps the two apart.
        writeFileAt(home + "/.config/" + name + "/x", "x");
    }
    const AppInventoryService service = inventory();
    const LeftoverIndex index = service.buildLeftoverIndex();
    const std::vector<InstalledApp> apps = service.installedApps();
    for (const char* name : { "Zed", "Data" }) {
        const InstalledApp* app = named(apps, name);
        // Proves that the AppImage in Downloads was listed, so the empty match below comes from
        // its name; it also guards the dereference.
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(service.matchLeftovers(*app, index).empty()) << name;
    }
}

} // namespace
} // namespace spacehound
