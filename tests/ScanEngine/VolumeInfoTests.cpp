/*
 * Checks how mount table lines, sysfs disk entries and label links combine into volume
 * descriptions, and which folders a scan may enter. The made-up machine writes these sources into
 * a temporary folder and passes them to the code as paths, so results do not depend on the host's
 * disks; only the root volume case reads the real system. The mount table's order and its
 * deliberate repeats (bind mounts, a covered mount) decide the expected lists, so a changed line
 * there affects several tests.
 */
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include "ScanEngine/ScanBoundary.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

// A machine in files: a mount table, sysfs entries for its disks and udev's label links. The mounts
// under `mounts/` are real folders so that their capacities can be read.
class FixtureMachine {
public:
    // Everything is written before m_sources is filled in at the end, so the sources are complete
    // whether their readers look at once or later.
    FixtureMachine()
    {
        const std::string sys = m_folder / "sys";
        addDisk(sys, "254:0", "virtio/block/vda", false, false);
        addDisk(sys, "8:2", "pci/block/sda/sda2", true, false);
        addDisk(sys, "8:17", "usb/block/sdb/sdb1", true, true);
        test::makeFolder(m_folder / "dev/disk/by-label");
        // An empty regular file stands in for the device node: the label link needs a target, and
        // the usb line below names this same path as its source.
        test::writeFile(m_folder / "dev/sdb1", "");
        // udev writes a space in a label as \x20, so the name has to be decoded to "My Stick". The
        // target is relative to by-label: two levels up is dev.
        test::makeSymlink("../../sdb1", m_folder / "dev/disk/by-label/My\\x20Stick");
        for (const char* mount : { "home", "usb", "share", "home/bound", "snap" })
            test::makeFolder(m_folder / ("mounts/" + std::string(mount)));
        const std::string mounts = m_folder / "mounts";
        // The third field is the device number that addDisk links in sysfs, and the fourth is the
        // part of the file system that is mounted. So "8:2 /me" shows a subfolder of the disk
        // already mounted at home. The folder's path is pasted in unescaped and must hold no
        // space, because fields are split at spaces.
        test::writeFile(m_folder / "mountinfo",
            "22 28 0:21 / /proc rw - proc proc rw\n"
            "28 1 254:0 / / rw - ext4 /dev/vda rw\n"
            "29 28 254:0 /srv/data /srv/data rw - ext4 /dev/vda rw\n" // a bind mount of a folder of /
            "30 28 8:2 / "
                + mounts
                + "/home rw - ext4 /dev/sda2 rw\n"
                  "31 28 8:17 / "
                + mounts + "/usb rw - vfat " + (m_folder / "dev/sdb1")
                + " rw\n"
                  "32 28 0:60 / "
                + mounts
                + "/share rw - nfs4 server:/export rw\n"
                  "33 30 8:2 /me "
                + mounts
                + "/home/bound rw - ext4 /dev/sda2 rw\n" // part of /home again
                  "34 28 7:3 / "
                + mounts
                + "/snap rw - squashfs /dev/loop3 ro\n"
                  "35 28 8:2 / /mnt/hidden rw - ext4 /dev/sda2 rw\n"
                  "36 28 0:70 / /mnt/hidden rw - tmpfs tmpfs rw\n"); // hides the mount below it
        m_sources = VolumeSources { m_folder / "mountinfo",
            Platform::BlockDevices(sys, m_folder / "dev/disk/by-label") };
    }

    [[nodiscard]] std::string mounts(const std::string& name) const { return m_folder / ("mounts/" + name); }
    [[nodiscard]] const VolumeSources& sources() const { return m_sources; }
    [[nodiscard]] Platform::MountTable table() const
    {
        return *Platform::MountTable::read(m_sources.mountTablePath);
    }

private:
    // Lays out one block device as sysfs does: a device folder, plus a link named after its
    // major:minor number. For 8:2 the link dev/block/8:2 leads to devices/pci/block/sda/sda2.
    void addDisk(const std::string& sys, const std::string& numbers, const std::string& device,
        bool partition, bool removable)
    {
        const std::string folder = sys + "/devices/" + device;
        test::makeFolder(folder);
        // The removable flag belongs to the whole disk, not the partition, so for .../sda/sda2 it
        // is written in .../sda. A lookup has to climb from the partition to find it.
        const std::string disk = partition ? folder.substr(0, folder.rfind('/')) : folder;
        if (partition)
            test::writeFile(folder + "/partition", "1\n");
        test::writeFile(disk + "/removable", removable ? "1\n" : "0\n");
        test::makeFolder(sys + "/dev/block");
        test::makeSymlink("../../devices/" + device, sys + "/dev/block/" + numbers);
    }

    test::TemporaryFolder m_folder;
    VolumeSources m_sources;
};

TEST(VolumeInfo, DescribesTheMountHoldingAPath)
{
    FixtureMachine machine;
    const auto usb = VolumeInfo::forPath(machine.mounts("usb"), machine.sources());
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->name, "My Stick");
    EXPECT_EQ(usb->mountPath, machine.mounts("usb"));
    EXPECT_TRUE(usb->isRemovable);
    EXPECT_FALSE(usb->isInternal);
    EXPECT_FALSE(usb->isNetwork);

    const auto home = VolumeInfo::forPath(machine.mounts("home/bound"), machine.sources());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->name, "bound") << "no label: the mount folder's name";
    EXPECT_TRUE(home->isInternal);

    const auto share = VolumeInfo::forPath(machine.mounts("share"), machine.sources());
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isNetwork);
    EXPECT_FALSE(share->isInternal);

    struct statvfs figures { };
    // The fixture's mounts are plain folders, so the figures are those of the file system holding
    // the temporary folder. Blocks are counted in f_frsize units. Only the total is compared with
    // a second reading, since free space can change between the two calls.
    ASSERT_EQ(::statvfs(machine.mounts("share").c_str(), &figures), 0);
    EXPECT_EQ(share->totalCapacity, figures.f_blocks * figures.f_frsize);
    EXPECT_EQ(share->availableForImportantUsage, share->availableCapacity);
    EXPECT_EQ(share->purgeable(), 0u);

    // The table has a line for "/", which is a prefix of this path too, yet a path that does not
    // exist must give no volume.
    EXPECT_EQ(VolumeInfo::forPath(machine.mounts("missing"), machine.sources()), std::nullopt);
}

TEST(VolumeInfo, TheRealRootVolume)
{
    const auto root = VolumeInfo::forPath("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->mountPath, "/");
    EXPECT_GT(root->totalCapacity, 0u);
    EXPECT_LE(root->availableCapacity, root->totalCapacity);
    EXPECT_EQ(root->usedCapacity(), root->totalCapacity - root->availableCapacity);
    EXPECT_FALSE(root->name.empty());
    const auto volumes = VolumeInfo::mountedVolumes();
    EXPECT_TRUE(
        std::any_of(volumes.begin(), volumes.end(), [](const VolumeInfo& v) { return v.mountPath == "/"; }));
    EXPECT_TRUE(std::none_of(
        volumes.begin(), volumes.end(), [](const VolumeInfo& v) { return v.mountPath == "/proc"; }));
}

TEST(VolumeInfo, MountedVolumesAreDisksAndShares)
{
    FixtureMachine machine;
    std::vector<std::string> mountPaths;
    for (const VolumeInfo& volume : VolumeInfo::mountedVolumes(machine.sources()))
        mountPaths.push_back(volume.mountPath);
    // The order is that of the mount table. Left out are /proc, the two bind mounts, the squashfs
    // image and both mounts at /mnt/hidden.
    EXPECT_EQ(mountPaths,
        (std::vector<std::string> {
            "/", machine.mounts("home"), machine.mounts("usb"), machine.mounts("share") }));
}

TEST(VolumeInfo, CapacityFiguresNeverGoNegative)
{
    // The available figure exceeds the total here. A plain 100 - 150 would go negative, or wrap to
    // a huge number when unsigned, so the used size must stop at 0.
    VolumeInfo volume;
    volume.totalCapacity = 100;
    volume.availableCapacity = 150;
    volume.availableForImportantUsage = 120;
    EXPECT_EQ(volume.usedCapacity(), 0u);
    EXPECT_EQ(volume.purgeable(), 0u);

    // The byte 0xff is never valid UTF-8, while JSON text has to be. The path must still come back
    // byte for byte, or the volume could not be found again.
    volume.mountPath = "/media/bad-\xff";
    const auto decoded = decode<VolumeInfo>(JSON(volume));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, volume);
    EXPECT_TRUE(JSON(volume).contains("isRemovable"));
    EXPECT_FALSE(decode<VolumeInfo>(JSON { { "name", "x" } }));
}

TEST(ScanBoundary, WholeComputerEntersEachLocalFixedDiskOnce)
{
    FixtureMachine machine;
    // Disk 254:0 gives "/" and 8:2 gives home. The bind mounts would count those disks twice, the
    // usb stick is removable and the share is remote.
    EXPECT_EQ(ScanBoundary::wholeComputerMountPoints(machine.table(), machine.sources().blockDevices),
        (std::vector<std::string> { "/", machine.mounts("home") }));
}

TEST(ScanBoundary, DecidesWhichFoldersAreEntered)
{
    FixtureMachine machine;
    // The root's device is taken as 1 in both boundaries below. The copies build on each other, so
    // mountPoint also has device 2.
    EntryInfo plain;
    plain.kind = EntryKind::directory;
    plain.device = 1;
    EntryInfo otherDevice = plain;
    otherDevice.device = 2;
    EntryInfo mountPoint = otherDevice;
    mountPoint.isMountPoint = true;

    // A scan of an ordinary folder stays on its own device, whether or not the other device shows
    // up as a mount point.
    const auto folder
        = ScanBoundary::forRoot("/data", 1, machine.sources().mountTablePath, machine.sources().blockDevices);
    EXPECT_TRUE(folder.enters("/data/a", plain));
    EXPECT_FALSE(folder.enters("/data/b", otherDevice));
    EXPECT_FALSE(folder.enters("/data/c", mountPoint));

    // One and the same mountPoint entry is accepted for home and refused for the other three, so
    // for mount points the path decides, not the entry's device.
    const auto computer
        = ScanBoundary::forRoot("/", 1, machine.sources().mountTablePath, machine.sources().blockDevices);
    EXPECT_TRUE(computer.enters("/a", plain));
    EXPECT_TRUE(computer.enters("/subvolume", otherDevice)) << "another device without a mount: a subvolume";
    EXPECT_TRUE(computer.enters(machine.mounts("home"), mountPoint));
    EXPECT_FALSE(computer.enters(machine.mounts("usb"), mountPoint));
    EXPECT_FALSE(computer.enters("/srv/data", mountPoint));
    EXPECT_FALSE(computer.enters("/proc", mountPoint));
}

} // namespace
} // namespace spacehound
