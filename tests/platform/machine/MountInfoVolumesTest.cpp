// SPDX-License-Identifier: GPL-3.0-or-later
// Volumes read from mountinfo: each file system once, however often it is mounted again.

#include <gtest/gtest.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/Volumes.h"
#include "support/RecordedMachine.h"

using namespace platform::machine;

TEST(MountInfoVolumes, EachFileSystemOnceAndOnlyRealOnes) {
    FixtureTree t;
    t.put("/proc/self/mountinfo",
          "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
          "26 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
          "27 26 259:2 /home/u/www /srv/www rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
          "28 26 0:31 / /tmp rw shared:2 - tmpfs tmpfs rw\n"
          "29 26 0:40 /@data /data rw,relatime shared:3 - btrfs /dev/sda1 rw,subvol=/@data\n"
          "30 26 0:40 /@backup /backup rw,relatime shared:4 - btrfs /dev/sda1 rw,subvol=/@backup\n"
          "31 26 0:52 / /mnt/share rw shared:5 - nfs4 server:/export rw\n"
          "32 26 8:17 / /media/u/My\\040Stick rw master:7 - vfat /dev/sdb1 rw\n");
    for (const char* dir : {"/", "/srv/www", "/tmp", "/data", "/backup", "/mnt/share", "/media/u/My Stick"}) t.mkdir(dir);
    QStringList paths;
    for (const MountedVolume& v : listMountedVolumes(t.root())) paths.append(v.path);
    EXPECT_EQ(paths, (QStringList{"/", "/data", "/mnt/share", "/media/u/My Stick"}));
}

namespace {

QStringList pathsOf(const QList<MountedVolume>& volumes) {
    QStringList paths;
    for (const MountedVolume& v : volumes) paths.append(v.path + " " + v.fileSystemType + " " + v.label);
    return paths;
}

}  // namespace

// The reader sampled again and again works the table out once, answers as the one-off readers do,
// and works it out again when the table changes.
TEST(MountedVolumesReader, WorksTheTableOutAgainOnlyWhenItChanges) {
    FixtureTree t;
    const QByteArray table =
        "26 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
        "29 26 0:40 /@data /data rw,relatime shared:3 - btrfs /dev/sda1 rw,subvol=/@data\n";
    t.put("/proc/self/mountinfo", table);
    t.link("/dev/disk/by-label/Data", "../../sda1");
    t.put("/dev/sda1", "");
    for (const char* dir : {"/", "/data", "/home/u", "/media/u/Stick"}) t.mkdir(dir);

    MountedVolumesReader reader(t.root());
    const QStringList first = pathsOf(reader.volumes());
    EXPECT_EQ(first, pathsOf(listMountedVolumes(t.root())));
    EXPECT_EQ(first, (QStringList{"/ ext4 ", "/data btrfs Data"}));
    EXPECT_EQ(reader.fileSystemTypeOfPath("/data/x"), "btrfs");
    EXPECT_EQ(reader.fileSystemTypeOfPath("/home/u"), fileSystemTypeOfPath("/home/u", t.root()));
    EXPECT_EQ(reader.encryptionOfPath("/home/u"), encryptionOfPath("/home/u", t.root()));
    EXPECT_EQ(reader.volumes().size(), 2);
    EXPECT_EQ(reader.rebuilds(), 1) << "an unchanged table is not worked out again";

    t.put("/proc/self/mountinfo", table + "32 26 8:17 / /media/u/Stick rw - vfat /dev/sdb1 rw\n");
    EXPECT_EQ(pathsOf(reader.volumes()), (QStringList{"/ ext4 ", "/data btrfs Data", "/media/u/Stick vfat "}));
    EXPECT_EQ(reader.fileSystemTypeOfPath("/media/u/Stick/a"), "vfat");
    EXPECT_EQ(reader.rebuilds(), 2);
}

// On the real machine the kernel's change signal stands in for comparing the table: a second
// read with no mount in between works nothing out again, and capacities are asked every time.
TEST(MountedVolumesReader, OnTheRealMachineAnswersAsTheOneOffReader) {
    MountedVolumesReader reader;
    const QList<MountedVolume> first = reader.volumes();
    const QList<MountedVolume> second = reader.volumes();
    EXPECT_EQ(pathsOf(second), pathsOf(listMountedVolumes("/")));
    EXPECT_EQ(reader.rebuilds(), 1);
    for (const MountedVolume& v : second) EXPECT_TRUE(v.capacity.has_value()) << v.path.toStdString();
    EXPECT_EQ(reader.fileSystemTypeOfPath("/"), fileSystemTypeOfPath("/"));
}

// The file systems that can hold the user's files, from a desktop's recorded mount table with 32 GB
// of memory: its one disk (two partitions), each once however often it is mounted; never the
// memory file systems (devtmpfs, /dev/shm, /run, /tmp, a cgroup tmpfs), the kernel's own views, the
// read-only package images or the desktop's FUSE views.
TEST(UserFileSystems, AMachinesDisksAndNeverItsMemory) {
    const testenv::RecordedMachine machine("desktop-32g");
    ASSERT_FALSE(machine.mountinfo.isEmpty());
    EXPECT_EQ(userFileSystemsIn(machine.mountinfo),
              (QList<UserFileSystem>{{"/", "/dev/nvme0n1p2"}, {"/boot/efi", "/dev/nvme0n1p1"}}));
    // What the disk holds, 270.55 GB, where every mount together claims more than 340 GB.
    EXPECT_EQ(bytesOfUserFileSystems(machine.mountinfo, {"/home/u", "/home/u/.config/Harborstead"}, machine.capacityAt(),
                                     std::nullopt),
              270'550'061'056);
}

// Layouts a real home meets: each file system once, and wherever the user's files lie counted
// whatever holds them.
TEST(UserFileSystems, EachLayoutCountsWhatCanHoldTheUsersFiles) {
    const struct Case {
        const char* what;
        QByteArray table;
        QStringList alsoHolding;
        QList<UserFileSystem> found;
        qint64 bytes;  // every mount here holds 1000 bytes
        std::optional<qint64> memoryAndSwap = 1'000'000;
    } cases[] = {
        {"btrfs subvolumes are one file system",
         "26 1 0:40 /@ / rw - btrfs /dev/sda2 rw,subvol=/@\n27 26 0:41 /@home /home rw - btrfs /dev/sda2 rw,subvol=/@home\n"
         "28 26 0:31 / /tmp rw - tmpfs tmpfs rw\n",
         {"/home/u"}, {{"/", "/dev/sda2"}}, 1000},
        {"a second disk and a ramfs", "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n27 26 8:17 / /data rw - xfs /dev/sdb1 rw\n"
                                      "28 26 0:50 / /scratch rw - ramfs ramfs rw\n",
         {"/home/u"}, {{"/", "/dev/sda2"}, {"/data", "/dev/sdb1"}}, 2000},
        {"a home on ZFS counts through the home", "26 1 0:60 / / rw - zfs rpool/ROOT/debian rw\n"
                                                  "27 26 0:61 / /home/u rw - zfs rpool/USERDATA/u rw\n",
         {"/home/u"}, {}, 1000},
        {"a home on a share counts, another share not",
         "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n27 26 0:52 / /home/u rw - nfs4 server:/home/u rw\n"
         "28 26 0:53 / /mnt/other rw - nfs4 server:/other rw\n",
         {"/home/u"}, {{"/", "/dev/sda2"}}, 2000},
        {"a disk mounted read-only frees nothing", "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n27 26 8:33 / /media/cd ro - ext4 /dev/sdc1 ro\n",
         {"/home/u"}, {{"/", "/dev/sda2"}}, 1000},
        // Memory holds no more than memory and swap, whatever size its mount declares, and two
        // memory file systems share that memory.
        {"a home on tmpfs counts at most memory and swap", "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                                                           "27 26 0:60 / /home/u rw - tmpfs tmpfs rw,size=100T\n",
         {"/home/u"}, {{"/", "/dev/sda2"}}, 1600, 600},
        {"a home and its settings on two memory file systems share memory",
         "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n27 26 0:60 / /home/u rw - tmpfs tmpfs rw\n"
         "28 27 0:61 / /home/u/.config rw - ramfs ramfs rw\n",
         {"/home/u", "/home/u/.config/Harborstead"}, {{"/", "/dev/sda2"}}, 1900, 900},
        {"memory past a tmpfs's declared size counts its size", "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                                                                "27 26 0:60 / /home/u rw - tmpfs tmpfs rw\n",
         {"/home/u"}, {{"/", "/dev/sda2"}}, 2000, 5000},
        {"memory unknown: a tmpfs counts its declared size", "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                                                             "27 26 0:60 / /home/u rw - tmpfs tmpfs rw\n",
         {"/home/u"}, {{"/", "/dev/sda2"}}, 2000, std::nullopt},
    };
    const CapacityAt thousandEach = [](const QString&) { return std::optional<VolumeCapacity>(VolumeCapacity{1000, 0, 0}); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(userFileSystemsIn(c.table), c.found);
        EXPECT_EQ(bytesOfUserFileSystems(c.table, c.alsoHolding, thousandEach, c.memoryAndSwap), c.bytes);
    }
}
