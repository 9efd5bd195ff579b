/*
 * Tests how lines in the kernel's mountinfo format become a table of mounts, and how a path or a
 * mount id is then looked up in it. Sorting file system types into pseudo, network and ordinary
 * ones is checked separately, by name alone.
 */
#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include "Platform/MountTable.hpp"

namespace spacehound {
namespace {

TEST(MountTable, ParsesMountinfoLines)
{
    // The number of optional fields before the lone dash varies: none for /proc, two for the root.
    // The type and source therefore have to be located from the dash, not by a fixed position.
    const auto table
        = Platform::MountTable::parse("22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                                      "28 1 254:0 / / rw,relatime shared:1 master:2 - ext4 /dev/vda rw\n"
                                      "40 28 8:17 / /media/My\\040Stick\\134x rw - vfat /dev/sdb1 rw\n"
                                      "not a mount line\n"
                                      "41 28 0:50 /sub /srv rw - btrfs /dev/sdc rw\n"
                                      "42 41 0:51 / /srv rw - tmpfs tmpfs rw");
    // Six lines give five entries, because the malformed one is skipped without failing the rest.
    ASSERT_EQ(table.entries().size(), 5u);
    const Platform::MountEntry& root = table.entries()[1];
    EXPECT_EQ(root, (Platform::MountEntry { 28, 1, makedev(254, 0), "/", "/", "ext4", "/dev/vda" }));
    // Mountinfo writes special characters as octal escapes: 040 is a space and 134 a backslash.
    EXPECT_EQ(table.entries()[2].mountPoint, "/media/My Stick\\x");
    EXPECT_EQ(table.entries()[3].root, "/sub");

    EXPECT_EQ(table.mountHolding("/home/me")->mountID, 28);
    EXPECT_EQ(table.mountHolding("/proc/1")->mountID, 22);
    // The text begins with /proc but is a different folder, so a mount point has to match whole
    // path components.
    EXPECT_EQ(table.mountHolding("/procedure")->mountID, 28);
    EXPECT_EQ(table.mountHolding("/srv/x")->mountID, 42) << "the last mount on a folder hides the others";
    EXPECT_EQ(table.mountWithID(40)->fileSystemType, "vfat");
    EXPECT_EQ(table.mountWithID(99), nullptr);
    EXPECT_FALSE(Platform::MountTable::read("/nonexistent/mountinfo"));
}

TEST(MountTable, SortsFileSystemTypes)
{
    for (const char* type : { "proc", "sysfs", "tmpfs", "cgroup2", "overlay", "squashfs" })
        EXPECT_TRUE(Platform::isPseudoFileSystem(type)) << type;
    for (const char* type : { "nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p" })
        EXPECT_TRUE(Platform::isNetworkFileSystem(type)) << type;
    for (const char* type : { "ext4", "btrfs", "xfs", "vfat" }) {
        EXPECT_FALSE(Platform::isPseudoFileSystem(type)) << type;
        EXPECT_FALSE(Platform::isNetworkFileSystem(type)) << type;
    }
}

} // namespace
} // namespace spacehound
