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
