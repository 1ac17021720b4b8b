// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <sys/statvfs.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/Volumes.h"

using namespace platform::machine;

// Of ten mounts, only the root file system, the USB stick and the NFS share come back, in table
// order. The kernel's pseudo file systems, the EFI partition, tmpfs, the snap image, the file
// mounted on /etc/hosts and the docker folder are all left out.
TEST(VolumeReader, ListsStorageMountsAndLeavesOutTheSystemsOwn) {
    FixtureTree t;
    t.put("/proc/self/mounts",
          "proc /proc proc rw 0 0\n"
          "sysfs /sys sysfs rw 0 0\n"
          "/dev/nvme0n1p2 / ext4 rw 0 0\n"
          "/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
          "tmpfs /tmp tmpfs rw 0 0\n"
          "/dev/sdb1 /media/u/My\\040Stick vfat rw 0 0\n"
          "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
          "/dev/nvme0n1p2 /etc/hosts ext4 rw 0 0\n"
          "server:/export /mnt/share nfs4 rw 0 0\n"
          "/dev/nvme0n1p2 /var/lib/docker/overlay2 ext4 rw 0 0\n");
    // Mount points exist as folders; /etc/hosts is a file, and the docker folder is never made.
    for (const char* dir : {"/", "/boot/efi", "/tmp", "/media/u/My Stick", "/snap/core/1", "/mnt/share"}) t.mkdir(dir);
    t.put("/etc/hosts", "127.0.0.1 localhost\n");
    // Block devices: the internal disk with a partition, a USB stick that is removable.
    t.mkdir("/sys/devices/pci0/nvme0n1/nvme0n1p2");
    // The partition files mark nvme0n1p2 and sdb1 as partitions, while the removable flags sit
    // under /sys/block by whole-disk name.
    t.put("/sys/devices/pci0/nvme0n1/nvme0n1p2/partition", "2\n");
    t.put("/sys/devices/pci0/usb1/sdb/sdb1/partition", "1\n");
    t.link("/sys/class/block/nvme0n1p2", t.root() + "/sys/devices/pci0/nvme0n1/nvme0n1p2");
    t.link("/sys/class/block/sdb1", t.root() + "/sys/devices/pci0/usb1/sdb/sdb1");
    t.put("/sys/block/nvme0n1/removable", "0\n");
    t.put("/sys/block/sdb/removable", "1\n");
    t.put("/dev/sdb1", "");
    // The link name writes the label's space as \x20, and the reader gives the label back as "My
    // Stick".
    t.link("/dev/disk/by-label/My\\x20Stick", "../../sdb1");

    const QList<MountedVolume> volumes = listMountedVolumes(t.root());
    ASSERT_EQ(volumes.size(), 3);
    EXPECT_EQ(volumes[0].path, "/");
    EXPECT_EQ(volumes[0].isInternal, true);
    EXPECT_EQ(volumes[0].isRemovable, false);
    EXPECT_TRUE(volumes[0].capacity);
    EXPECT_EQ(volumes[1].path, "/media/u/My Stick");
    EXPECT_EQ(volumes[1].label, "My Stick");
    EXPECT_EQ(volumes[1].isInternal, false);
    EXPECT_EQ(volumes[1].isRemovable, true);
    EXPECT_EQ(volumes[2].path, "/mnt/share");
    EXPECT_EQ(volumes[2].isInternal, false);
}

TEST(VolumeReader, UnknownDeviceLeavesKindOpenAndMissingTableGivesNothing) {
    FixtureTree t;
    // No mounts table gives an empty list.
    EXPECT_TRUE(listMountedVolumes(t.root()).isEmpty());
    t.put("/proc/self/mounts", "/dev/vda / ext4 rw 0 0\n");
    const auto volumes = listMountedVolumes(t.root());
    ASSERT_EQ(volumes.size(), 1);
    // A device with no sysfs entry is neither internal nor removable; its kind stays open.
    EXPECT_FALSE(volumes[0].isInternal);
    EXPECT_FALSE(volumes[0].isRemovable);
}

TEST(VolumeReader, CapacityOfAFolderAndOfNothing) {
    testenv::ScratchDir dir;
    // Other processes write to the same disk meanwhile: compare with a statvfs reading that did not
    // change across the reader's own call.
    const QByteArray native = QFile::encodeName(dir.path());
    std::optional<VolumeCapacity> c;
    struct statvfs s {};
    bool steady = false;
    // Reads statvfs before and after the reader's call, up to 50 times, until free, available and
    // total blocks match, so the comparison uses the same figures the reader saw.
    for (int attempt = 0; attempt < 50 && !steady; ++attempt) {
        struct statvfs after {};
        ASSERT_EQ(::statvfs(native.constData(), &s), 0);
        c = volumeCapacity(dir.path());
        ASSERT_EQ(::statvfs(native.constData(), &after), 0);
        steady = s.f_bfree == after.f_bfree && s.f_bavail == after.f_bavail && s.f_blocks == after.f_blocks;
    }
    ASSERT_TRUE(steady) << "the disk never stood still long enough to compare";
    ASSERT_TRUE(c);
    EXPECT_GT(c->totalBytes, 0);
    EXPECT_LE(c->availableBytes, c->totalBytes);
    // Used is every block not free, root's reserve included in neither used nor available.
    const qint64 unit = s.f_frsize ? qint64(s.f_frsize) : qint64(s.f_bsize);
    EXPECT_EQ(c->usedBytes, qint64(s.f_blocks - s.f_bfree) * unit);
    EXPECT_EQ(c->availableBytes, qint64(s.f_bavail) * unit);
    EXPECT_LE(c->usedBytes + c->availableBytes, c->totalBytes);
    // A missing path gives no capacity.
    EXPECT_FALSE(volumeCapacity(dir.path() + "/missing"));
}

TEST(VolumeReader, MountFieldEscapes) {
    EXPECT_EQ(decodeMountField("/media/a\\040b\\011c"), "/media/a b\tc");
    EXPECT_EQ(decodeMountField("/plain"), "/plain");
    // \040 is a space and \011 a tab; an escape cut short, as in "\04" at the end, stays as
    // written.
    EXPECT_EQ(decodeMountField("/end\\04"), "/end\\04");
}
