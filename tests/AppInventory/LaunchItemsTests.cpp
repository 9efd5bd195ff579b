/*
 * Checks how LaunchItems lists autostart entries and switches them on and off, first as pure text
 * changes and then on files in a temporary machine. The fixture fills a user folder and a system
 * folder; a test takes an item from list(), passes it to setEnabled, and then reads both the files
 * and a new list. Switching a system entry writes a copy of the same file name in the user's
 * folder, and the system's file must stay as it was. The later tests put obstacles in the way: a
 * missing folder, symbolic links, and a folder without write permission.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "AppInventory/Fixture.hpp"
#include "AppInventory/FolderListing.hpp"
#include "AppInventory/LaunchItems.hpp"
#include "Platform/PseudoFiles.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/ChildProcess.hpp"

namespace spacehound {
namespace {

using test::makeFolder;
using test::writeFileAt;
using Scope = LaunchItem::Scope;

// The read is given a limit of 1 << 20, which is 1,048,576 bytes. A file that can't be read yields
// a marker text, so a comparison fails and shows the reason.
std::string contents(const std::string& path)
{
    return Platform::readRegularFile(path, 1 << 20).value_or("<unreadable>");
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    // A folder that can't be listed counts as empty, and sorting makes the comparisons independent
    // of the order in which the names arrive.
    std::vector<std::string> names = listFolder(folder).value_or(std::vector<std::string> {});
    std::ranges::sort(names);
    return names;
}

TEST(LaunchItem, ScopesAndTexts)
{
    EXPECT_EQ(title(Scope::userAgent), "Your login items");
    EXPECT_EQ(title(Scope::systemAgent), "All users");
    // The raw names are the ones rawValue gives; an unknown one yields no scope instead of a
    // default.
    EXPECT_EQ(launchItemScopeFromRaw("systemAgent"), Scope::systemAgent);
    EXPECT_EQ(launchItemScopeFromRaw("systemDaemon"), std::nullopt);
    EXPECT_EQ(LaunchItemError { "Permission denied" }.errorDescription(),
        "Couldn't write the autostart entry: Permission denied");
    const LaunchItem item { .label = "x", .plistPath = "/a/x.desktop", .program = "/usr/bin/tool" };
    EXPECT_EQ(item.programName(), "tool");
}

TEST(LaunchItems, SwitchingChangesOnlyTheKeysThatSayWhetherItRuns)
{
    // Switching off sets the last Hidden line to true, or adds one at the end of the main group,
    // before a blank line and the next group. Switching on removes every Hidden line and turns
    // GNOME's key to true if its last value is false. Other lines keep their bytes, including \r\n
    // endings, while an added line ends in \n. A text without a final line break gets one only
    // when a line is added after it.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // text, switched off, switched back on
        { "[Desktop Entry]\nName=A\nExec=a\n", "[Desktop Entry]\nName=A\nExec=a\nHidden=true\n",
            "[Desktop Entry]\nName=A\nExec=a\n" },
        { "# c\n[Desktop Entry]\nName=A\nHidden=false\n\n[Desktop Action New]\nName=N\n",
            "# c\n[Desktop Entry]\nName=A\nHidden=true\n\n[Desktop Action New]\nName=N\n",
            "# c\n[Desktop Entry]\nName=A\n\n[Desktop Action New]\nName=N\n" },
        { "[Desktop Entry]\r\nName=A\r\nX-GNOME-Autostart-enabled=false\r\n",
            "[Desktop Entry]\r\nName=A\r\nX-GNOME-Autostart-enabled=false\r\nHidden=true\n",
            "[Desktop Entry]\r\nName=A\r\nX-GNOME-Autostart-enabled=true\r\n" },
        { "[Desktop Entry]\nName=A", "[Desktop Entry]\nName=A\nHidden=true\n", "[Desktop Entry]\nName=A" },
        // A repeated key: its last value is the one the desktop reads, and every line of it goes.
        { "[Desktop Entry]\nHidden=true\nX-GNOME-Autostart-enabled=false\nHidden=false\n",
            "[Desktop Entry]\nHidden=true\nX-GNOME-Autostart-enabled=false\nHidden=true\n",
            "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n" },
        { "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-enabled=true\n",
            "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-enabled=true\nHidden=true\n",
            "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-enabled=true\n" },
    };
    // Both functions start from the first column, so the third shows what switching on makes of
    // the original text, not of the switched-off one.
    for (const auto& [text, off, on] : cases) {
        EXPECT_EQ(LaunchItems::disabledText(text), off) << text;
        EXPECT_EQ(LaunchItems::enabledText(text), on) << text;
    }
}

// A home with a user autostart folder and a system one under the machine's root.
class LaunchItemsTest : public test::TemporaryMachine {
protected:
    std::string userFolder = home + "/.config/autostart";
    std::string systemFolder = root + "/etc/xdg/autostart";
    // The quoted program path contains a space, so cutting the command at its first space would
    // give the wrong program.
    std::string systemEntry
        = test::desktopEntry("Clipboard Manager", "Exec=\"/usr/lib/clip board/clipd\" --daemon\n");

    // Makes a new service on each call, with both folders placed inside the temporary machine.
    LaunchItems items() const { return LaunchItems(LaunchItems::Locations::forHome(home, root)); }

    void SetUp() override
    {
        writeFileAt(userFolder + "/sync.desktop", test::desktopEntry("Sync", "Exec=/opt/sync/run %U\n"));
        // This entry has no Name, so its label has to come from the file name.
        writeFileAt(
            userFolder + "/notes.desktop", "[Desktop Entry]\nExec=notes\nX-GNOME-Autostart-enabled=false\n");
        // Neither this file nor readme.txt may show up in a list: one has no group, the other
        // lacks the .desktop ending.
        writeFileAt(userFolder + "/broken.desktop", "no group here\n");
        // Read as the desktop reads it: the last of two equal keys counts, so it does not run.
        writeFileAt(userFolder + "/late.desktop", "[Desktop Entry]\nExec=late\nHidden=false\nHidden=true\n");
        writeFileAt(userFolder + "/readme.txt", "[Desktop Entry]\nName=Not an entry\n");
        writeFileAt(systemFolder + "/clip.desktop", systemEntry);
        writeFileAt(systemFolder + "/tracker.desktop", test::desktopEntry("Tracker", "Exec=tracker\n"));
        // The same file name as the system's tracker entry makes this the user's copy of it, and
        // its Hidden key switches that entry off.
        writeFileAt(
            userFolder + "/tracker.desktop", test::desktopEntry("Tracker", "Exec=tracker\nHidden=true\n"));
    }

    // Returns a reference into the given list. With a temporary list it is valid only to the end
    // of the full expression, which is why the tests copy an item they need for longer.
    const LaunchItem& item(const std::vector<LaunchItem>& list, std::string_view label) const
    {
        const auto found = std::ranges::find(list, label, &LaunchItem::label);
        EXPECT_NE(found, list.end()) << label;
        return *found;
    }
};

TEST_F(LaunchItemsTest, ListsTheUsersAndTheSystemsEntries)
{
    const std::vector<LaunchItem> list = items().list();
    std::vector<std::string> labels;
    // Packs label, scope, state and program into one string, so a single comparison covers all
    // four and the order of the list.
    for (const LaunchItem& entry : list)
        labels.push_back(entry.label + "|" + std::string(rawValue(entry.scope)) + "|"
            + (entry.isDisabled ? "off" : "on") + "|" + entry.programName().value_or("-"));
    // Letter case doesn't count in the order: by character codes "Sync" would come before "late".
    // Tracker appears once although both folders hold it.
    EXPECT_EQ(labels,
        (std::vector<std::string> { "Clipboard Manager|systemAgent|on|clipd", "late|userAgent|off|late",
            "notes|userAgent|off|notes", "Sync|userAgent|on|run", "Tracker|systemAgent|off|tracker" }));
    // The user's copy decides whether a system entry runs; the item stays the system's entry.
    EXPECT_EQ(item(list, "Tracker").plistPath, systemFolder + "/tracker.desktop");
    // The quotes and the --daemon argument are not part of the program.
    EXPECT_EQ(item(list, "Clipboard Manager").program, "/usr/lib/clip board/clipd");
    EXPECT_TRUE(item(list, "Sync").runAtLoad);
    EXPECT_FALSE(item(list, "Sync").keepAlive);
}

TEST_F(LaunchItemsTest, SwitchingWritesExactlyTheUsersCopyAndBackRestoresTheEntry)
{
    const LaunchItems service = items();
    const std::vector<std::string> userBefore = namesIn(userFolder);
    const std::string syncBefore = contents(userFolder + "/sync.desktop");

    // Copied before the switch, so it goes on saying that the entry is on. It serves below both as
    // the argument and as the expected state.
    const LaunchItem clip = item(service.list(), "Clipboard Manager");
    ASSERT_TRUE(service.setEnabled(false, clip));
    EXPECT_EQ(contents(systemFolder + "/clip.desktop"), systemEntry);
    EXPECT_EQ(contents(userFolder + "/clip.desktop"), LaunchItems::disabledText(systemEntry));
    std::vector<std::string> expected = userBefore;
    expected.push_back("clip.desktop");
    std::ranges::sort(expected);
    EXPECT_EQ(namesIn(userFolder), expected);
    EXPECT_TRUE(item(service.list(), "Clipboard Manager").isDisabled);

    // The item passed here already says it is on, so setEnabled must go by the file on disk and
    // not by the item's isDisabled.
    ASSERT_TRUE(service.setEnabled(true, clip));
    // The user's copy stays in place with the same text as the system's entry; it is not deleted.
    EXPECT_EQ(contents(userFolder + "/clip.desktop"), systemEntry);
    EXPECT_EQ(item(service.list(), "Clipboard Manager"), clip);

    const LaunchItem sync = item(service.list(), "Sync");
    // An entry of the user's own is changed in its own file. Switching adds a Hidden line and then
    // removes it, which must bring back the exact bytes.
    ASSERT_TRUE(service.setEnabled(false, sync));
    EXPECT_TRUE(item(service.list(), "Sync").isDisabled);
    ASSERT_TRUE(service.setEnabled(true, sync));
    EXPECT_EQ(contents(userFolder + "/sync.desktop"), syncBefore);
    EXPECT_EQ(namesIn(userFolder), expected) << "no temporary file is left behind";

    // Switched off by GNOME's key, on again by it.
    ASSERT_TRUE(service.setEnabled(true, item(service.list(), "notes")));
    EXPECT_FALSE(item(service.list(), "notes").isDisabled);
    EXPECT_EQ(contents(systemFolder + "/clip.desktop"), systemEntry);
}

TEST_F(LaunchItemsTest, AMissingUserFolderIsMade)
{
    // This also removes the user's copy of tracker.desktop, so Tracker is on again by the system's
    // entry and there is something to switch off.
    test::removeTree(home + "/.config");
    const LaunchItems service = items();
    // A folder that is merely missing is no obstacle, because setEnabled creates it together with
    // its parent.
    EXPECT_EQ(service.writeBlockReason(), std::nullopt);
    ASSERT_TRUE(service.setEnabled(false, item(service.list(), "Tracker")));
    EXPECT_TRUE(item(service.list(), "Tracker").isDisabled);
    EXPECT_EQ(namesIn(userFolder), (std::vector<std::string> { "tracker.desktop" }));
}

TEST_F(LaunchItemsTest, AnAutostartFolderThatIsALinkIsNeverWrittenThrough)
{
    // The user's folder leads to the system's: switching must not write a system file.
    test::removeTree(userFolder);
    test::makeSymlink(systemFolder, userFolder);
    const LaunchItems service = items();
    // The reason is a sentence of its own, while the error below puts the same words in lower case
    // after its prefix. A change of wording has to be made in both.
    EXPECT_EQ(service.writeBlockReason(), "Your autostart folder is a symbolic link.");
    const LaunchItem clip = item(service.list(), "Clipboard Manager");
    const auto switched = service.setEnabled(false, clip);
    // The error may be read only when the result holds no value, so the test stops here if the
    // switch succeeded.
    ASSERT_FALSE(switched);
    EXPECT_EQ(switched.error().errorDescription(),
        "Couldn't write the autostart entry: your autostart folder is a symbolic link");
    EXPECT_EQ(contents(systemFolder + "/clip.desktop"), systemEntry);
    // The names are compared too, because a file newly created through the link would leave
    // clip.desktop itself unchanged.
    EXPECT_EQ(namesIn(systemFolder), (std::vector<std::string> { "clip.desktop", "tracker.desktop" }));
}

TEST_F(LaunchItemsTest, AUserCopyThatIsALinkToTheSystemsEntryIsReplacedNotFollowed)
{
    // Here the folder is real and only the file in it is a link. Writing to that path in the
    // ordinary way would follow the link and change the system's entry.
    test::makeSymlink(systemFolder + "/clip.desktop", userFolder + "/clip.desktop");
    const LaunchItems service = items();
    ASSERT_TRUE(service.setEnabled(false, item(service.list(), "Clipboard Manager")));
    EXPECT_EQ(contents(systemFolder + "/clip.desktop"), systemEntry);
    struct stat status { };
    // lstat looks at the link itself. stat would follow it and report the regular file behind it,
    // so the check would pass even if the link were still there.
    ASSERT_EQ(::lstat((userFolder + "/clip.desktop").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_TRUE(item(service.list(), "Clipboard Manager").isDisabled);
}

TEST_F(LaunchItemsTest, AReadOnlyAutostartFolderSaysWhy)
{
    // Root is not held back by permission bits, so the refusal shows only in a process that has
    // given up root, and only root can switch to another user.
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop to an unprivileged user";
    // The whole machine belongs to the unprivileged user, but its autostart folder is read-only.
    ASSERT_EQ(::chown(folder.path().c_str(), test::unprivilegedId, test::unprivilegedId), 0);
    for (const std::string& path :
        { home, home + "/.config", userFolder, root, root + "/etc", root + "/etc/xdg", systemFolder })
        ASSERT_EQ(::chown(path.c_str(), test::unprivilegedId, test::unprivilegedId), 0);
    // Mode 0555 still lets the folder be listed and entered, but no file can be created in it.
    ASSERT_EQ(::chmod(userFolder.c_str(), 0555), 0);
    const LaunchItems service = items();
    const LaunchItem clip = item(service.list(), "Clipboard Manager");
    // The callback reports through its return value, because a failed expectation in a child
    // process would not reach this one. The code names the step: 1 for the wrong reason, 2 for a
    // switch that succeeded or gave the wrong error, 0 when both are right.
    const int status = test::runInChild(
        [&] {
            const auto reason = service.writeBlockReason();
            // An empty optional is unequal to any text, so a missing reason also ends in 1.
            if (reason != "Your autostart folder can't be written: Permission denied")
                return 1;
            const auto switched = service.setEnabled(false, clip);
            if (switched
                || switched.error().errorDescription()
                    != "Couldn't write the autostart entry: Permission denied")
                return 2;
            return 0;
        },
        true);
    EXPECT_EQ(status, 0);
    // Checked outside the child: the refused switch must leave neither a partial copy in the
    // user's folder nor a change in the system's entry.
    EXPECT_FALSE(ItemInspector::exists(userFolder + "/clip.desktop"));
    EXPECT_EQ(contents(systemFolder + "/clip.desktop"), systemEntry);
}

} // namespace
} // namespace spacehound
