// SPDX-License-Identifier: GPL-3.0-or-later
// Volumes read from mountinfo: each file system once, however often it is mounted again.

#include <gtest/gtest.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/Volumes.h"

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
