/*
 * Checks the rules an exclusively created output follows until it is kept or dropped. Creation
 * fails when the name is taken, an output that leaves its scope without keep() disappears, and one
 * that was kept stays with its full contents. The inner braces matter, because each check on the
 * folder has to come after the output's destructor has run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "MediaCompress/ExclusiveOutput.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

TEST(ExclusiveOutput, NeverReplacesAndRemovesWhatWasNotKept)
{
    test::TemporaryFolder folder;
    test::writeFile(folder / "taken", "keep me");
    // The link points at a name that does not exist, so a create that followed it would succeed
    // and leave "target" behind.
    test::makeSymlink(folder / "target", folder / "dangling");
    for (const char* name : { "taken", "dangling" })
        EXPECT_EQ(ExclusiveOutput::create(folder / name).error().systemErrno, EEXIST) << name;
    EXPECT_EQ(test::readFile(folder / "taken"), "keep me");
    EXPECT_FALSE(ItemInspector::exists(folder / "target"));

    {
        auto abandoned = ExclusiveOutput::create(folder / "abandoned");
        ASSERT_TRUE(abandoned);
        ASSERT_TRUE(abandoned->writeAll("partial", 7));
    }
    EXPECT_FALSE(ItemInspector::exists(folder / "abandoned"));

    {
        auto kept = ExclusiveOutput::create(folder / "kept");
        ASSERT_TRUE(kept);
        ASSERT_TRUE(kept->writeAll("whole", 5));
        ASSERT_TRUE(kept->keep());
    }
    EXPECT_EQ(test::readFile(folder / "kept"), "whole");

    // Someone else's file put at the name meanwhile is not ours to remove.
    {
        auto replaced = ExclusiveOutput::create(folder / "replaced");
        ASSERT_TRUE(replaced);
        // Frees the name while the output is still alive, so a destructor that removed by name
        // alone would delete the new file.
        ASSERT_EQ(::unlink((folder / "replaced").c_str()), 0);
        test::writeFile(folder / "replaced", "theirs");
    }
    EXPECT_EQ(test::readFile(folder / "replaced"), "theirs");
}

TEST(ExclusiveOutput, FolderThatCannotBeWrittenFails)
{
    // Root ignores permission bits, so EACCES can only show in a child that has given root up.
    if (!test::canDropPrivileges())
        GTEST_SKIP() << "needs root to drop privileges";
    test::TemporaryFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const int status = test::runInChild(
        [&] {
            const auto output = ExclusiveOutput::create(folder / "copy.jpg");
            return !output && output.error().systemErrno == EACCES ? 0 : 1;
        },
        true);
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(ItemInspector::exists(folder / "copy.jpg"));
}

} // namespace
} // namespace spacehound
