/*
 * Tests the reading and editing of desktop entry text: groups in brackets, each with key=value
 * lines. Parsing has to cope with malformed lines and bytes that are not UTF-8, and reading from
 * disk refuses anything but small regular files. The editing functions take the whole text and
 * return a new one, so the tests compare complete strings to show that no other line moves or
 * changes.
 */
#include <gtest/gtest.h>

#include "Platform/KeyFile.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound::Platform {
namespace {

constexpr std::string_view entry = "Desktop Entry";

TEST(KeyFile, ReadsGroupsKeysAndEscapes)
{
    // Orphan stands before any group and is ignored, as is the line without an equals sign. The
    // group header ends in a carriage return, which must not become part of its name, and blanks
    // around the key and value are dropped.
    const KeyFile file = KeyFile::parse("# comment\n"
                                        "Orphan=before any group\n"
                                        "[Desktop Entry]\r\n"
                                        "Name = Sync Tool \n"
                                        "Name[de]=Abgleich\n"
                                        "Name=Sync Tool 2\n"
                                        "Comment=a\\sb\\tc\\\\d\\;e\n"
                                        "Hidden=true\n"
                                        "NoDisplay=yes\n"
                                        "broken line\n"
                                        "Caf\xc3=\xff\xfe\n"
                                        "[Desktop Action New]\n"
                                        "Name=New Window\n"
                                        "[Desktop Entry]\n"
                                        "Hidden=false\n");
    EXPECT_TRUE(file.hasGroup(entry));
    EXPECT_FALSE(file.hasGroup("Orphan"));
    // As the desktop reads them: the last of two equal keys counts, and a group written twice is one.
    EXPECT_EQ(file.string(entry, "Name"), "Sync Tool 2");
    EXPECT_EQ(file.string(entry, "Name[de]"), "Abgleich");
    // The escapes for space, tab and backslash are resolved, but a backslash before a semicolon
    // stays as two characters.
    EXPECT_EQ(file.string(entry, "Comment"), "a b\tc\\d\\;e");
    EXPECT_EQ(file.string(entry, "Caf\xc3"), "\xff\xfe");
    EXPECT_EQ(file.string(entry, "Orphan"), std::nullopt);
    EXPECT_EQ(file.string("Desktop Action New", "Name"), "New Window");
    // The second Desktop Entry group is merged into the first, so its later false replaces true.
    EXPECT_EQ(file.boolean(entry, "Hidden"), false);
    // Only true and false are read as booleans; yes gives the same empty result as a missing key.
    EXPECT_EQ(file.boolean(entry, "NoDisplay"), std::nullopt);
    EXPECT_EQ(file.boolean(entry, "Missing"), std::nullopt);
    EXPECT_FALSE(KeyFile::parse("\x01\x02\xff garbage").hasGroup(entry));
}

TEST(KeyFile, ReadsOnlyRegularFilesOfAFewKilobytes)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "small.desktop", "[Desktop Entry]\nName=Small\n");
    // The padding alone equals the limit, so the header pushes the file over it. Such a file is
    // refused whole, not read up to the limit.
    test::writeFile(
        folder / "huge.desktop", "[Desktop Entry]\nName=Huge\n" + std::string(KeyFile::sizeLimit, '#'));
    test::makeFolder(folder / "folder.desktop");
    EXPECT_EQ(KeyFile::read(folder / "small.desktop")->string(entry, "Name"), "Small");
    EXPECT_FALSE(KeyFile::read(folder / "huge.desktop").has_value());
    EXPECT_FALSE(KeyFile::read(folder / "folder.desktop").has_value());
    EXPECT_FALSE(KeyFile::read(folder / "missing.desktop").has_value());
}

TEST(KeyFile, TakesTheProgramFromExec)
{
    // Leading blanks are skipped, and quotes keep a path with spaces together. Inside them an
    // escaped quote becomes a plain one. An empty word, quoted or not, means there is no program.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "/usr/bin/tool --flag %U", "/usr/bin/tool" },
        { "  tool", "tool" },
        { "\"/opt/My App/run\" %F", "/opt/My App/run" },
        { "\"/opt/say \\\"hi\\\"/run\"", "/opt/say \"hi\"/run" },
        { "", std::nullopt },
        { "\"\"", std::nullopt },
    };
    for (const auto& [exec, program] : cases)
        EXPECT_EQ(KeyFile::firstWord(exec), program) << exec;
}

TEST(KeyFile, EditsOneKeyAndKeepsEveryOtherByte)
{
    const std::string text = "# keep me\n[Desktop Entry]\nName=A\n\n# note\n[Other]\nHidden=false\n";
    // A new key goes right after the group's last entry, before the blank line and the note that
    // precede the next group. Hidden in Other is left alone, since only the named group is
    // searched.
    EXPECT_EQ(KeyFile::withKey(text, entry, "Hidden", "true"),
        "# keep me\n[Desktop Entry]\nName=A\nHidden=true\n\n# note\n[Other]\nHidden=false\n");
    EXPECT_EQ(KeyFile::withKey(text, entry, "Name", "B"),
        "# keep me\n[Desktop Entry]\nName=B\n\n# note\n[Other]\nHidden=false\n");
    // The text has no final newline, so one is added before the blank line and the new group;
    // otherwise the header would run on from X=1.
    EXPECT_EQ(KeyFile::withKey("[Other]\nX=1", entry, "Hidden", "true"),
        "[Other]\nX=1\n\n[Desktop Entry]\nHidden=true\n");
    EXPECT_EQ(KeyFile::withKey("", entry, "Hidden", "true"), "[Desktop Entry]\nHidden=true\n");
    // A key written twice: the line that counts, the last, is the one set, and every line of it goes.
    const std::string twice = text + "[Desktop Entry]\nName=again\n";
    EXPECT_EQ(KeyFile::withKey(twice, entry, "Name", "B"),
        "# keep me\n[Desktop Entry]\nName=A\n\n# note\n[Other]\nHidden=false\n[Desktop Entry]\nName=B\n");
    EXPECT_EQ(KeyFile::withoutKey(twice, entry, "Name"),
        "# keep me\n[Desktop Entry]\n\n# note\n[Other]\nHidden=false\n[Desktop Entry]\n");
    // Removing a key from a group that doesn't exist returns the text as it was.
    EXPECT_EQ(KeyFile::withoutKey(text, "Missing", "Name"), text);
}

} // namespace
} // namespace spacehound::Platform
