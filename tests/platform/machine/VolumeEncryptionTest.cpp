// SPDX-License-Identifier: GPL-3.0-or-later
// Volumes' file-system types, network shares and encryption, read from recorded mount tables and
// block-device trees: a laptop with LVM on LUKS, and a virtual machine with one plain disk.

#include <gtest/gtest.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/Volumes.h"
#include "platform/CommandRunner.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <linux/fscrypt.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

using namespace platform::machine;

namespace {

// A block device's sysfs folder, reachable as /sys/class/block/<name> (and /sys/block/<name>
// for whole devices) like the kernel links it.
void blockDevice(const FixtureTree& t, const QString& devicePath, const QString& name, bool whole) {
    t.mkdir(devicePath);
    t.link("/sys/class/block/" + name, t.root() + devicePath);
    if (whole) t.link("/sys/block/" + name, t.root() + devicePath);
}

// A laptop installed with "encrypt the disk": nvme0n1p3 is a LUKS container (dm-0), holding an
// LVM group whose root volume is dm-1; /boot is a plain partition; a USB stick; an NFS share.
void laptopWithLuks(const FixtureTree& t) {
    t.put("/proc/self/mountinfo",
          "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
          "26 1 253:1 / / rw,relatime shared:1 - ext4 /dev/mapper/vgubuntu-root rw\n"
          "27 26 259:2 / /boot rw,relatime shared:2 - ext4 /dev/nvme0n1p2 rw\n"
          "28 26 0:31 / /tmp rw shared:3 - tmpfs tmpfs rw\n"
          "29 26 8:17 / /media/ana/STICK rw,relatime shared:4 - exfat /dev/sdb1 rw\n"
          "30 26 0:52 / /mnt/share rw shared:5 - nfs4 nas:/export rw\n");
    for (const char* dir : {"/", "/boot", "/tmp", "/media/ana/STICK", "/mnt/share", "/home/ana"}) t.mkdir(dir);
    blockDevice(t, "/sys/devices/pci0/nvme0/nvme0n1", "nvme0n1", true);
    t.put("/sys/block/nvme0n1/removable", "0\n");
    for (const char* part : {"nvme0n1p2", "nvme0n1p3"}) {
        blockDevice(t, QString("/sys/devices/pci0/nvme0/nvme0n1/") + part, part, false);
        t.put(QString("/sys/devices/pci0/nvme0/nvme0n1/") + part + "/partition", "1\n");
    }
    blockDevice(t, "/sys/devices/virtual/block/dm-0", "dm-0", true);
    t.put("/sys/devices/virtual/block/dm-0/dm/uuid", "CRYPT-LUKS2-0f3c5b1e8a7d4c2b9e6f1a0b3c4d5e6f-dm_crypt-0\n");
    t.put("/sys/devices/virtual/block/dm-0/dm/name", "dm_crypt-0\n");
    t.mkdir("/sys/devices/virtual/block/dm-0/slaves/nvme0n1p3");
    blockDevice(t, "/sys/devices/virtual/block/dm-1", "dm-1", true);
    t.put("/sys/devices/virtual/block/dm-1/dm/uuid", "LVM-Jx3kQ0bYv2ZfX8b6oTq1cN4pW7eR5sU9dHgA2mLk0yIzB3nV6tC8xEwF1jS4\n");
    t.put("/sys/devices/virtual/block/dm-1/dm/name", "vgubuntu-root\n");
    t.mkdir("/sys/devices/virtual/block/dm-1/slaves/dm-0");
    blockDevice(t, "/sys/devices/pci0/usb1/sdb", "sdb", true);
    t.put("/sys/block/sdb/removable", "1\n");
    blockDevice(t, "/sys/devices/pci0/usb1/sdb/sdb1", "sdb1", false);
    t.put("/sys/devices/pci0/usb1/sdb/sdb1/partition", "1\n");
    t.link("/sys/dev/block/253:1", t.root() + "/sys/devices/virtual/block/dm-1");
    t.link("/sys/dev/block/259:2", t.root() + "/sys/devices/pci0/nvme0/nvme0n1/nvme0n1p2");
    t.link("/sys/dev/block/8:17", t.root() + "/sys/devices/pci0/usb1/sdb/sdb1");
    t.link("/dev/disk/by-label/STICK", "../../sdb1");
    t.put("/dev/sdb1", "");
}

// Gives the empty folder `folder` an fscrypt policy under a fresh key added to the file system
// holding it; why it could not, or none when it did.
std::optional<QString> encryptFolder(const QString& mountPoint, const QString& folder) {
    const int rootFd = ::open(QFile::encodeName(mountPoint).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return QStringLiteral("cannot open the scratch file system");
    std::vector<char> buffer(sizeof(fscrypt_add_key_arg) + FSCRYPT_MAX_KEY_SIZE, 0);
    auto* key = reinterpret_cast<fscrypt_add_key_arg*>(buffer.data());
    key->key_spec.type = FSCRYPT_KEY_SPEC_TYPE_IDENTIFIER;
    key->raw_size = FSCRYPT_MAX_KEY_SIZE;
    for (int i = 0; i < FSCRYPT_MAX_KEY_SIZE; ++i) key->raw[i] = char(i * 7 + 1);
    const bool added = ::ioctl(rootFd, FS_IOC_ADD_ENCRYPTION_KEY, key) == 0;
    ::close(rootFd);
    if (!added) return QStringLiteral("this kernel does not add fscrypt keys here: ") + QString::fromUtf8(std::strerror(errno));
    fscrypt_policy_v2 policy{};
    policy.version = FSCRYPT_POLICY_V2;
    policy.contents_encryption_mode = FSCRYPT_MODE_AES_256_XTS;
    policy.filenames_encryption_mode = FSCRYPT_MODE_AES_256_CTS;
    policy.flags = FSCRYPT_POLICY_FLAGS_PAD_32;
    std::memcpy(policy.master_key_identifier, key->key_spec.u.identifier, FSCRYPT_KEY_IDENTIFIER_SIZE);
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return QStringLiteral("cannot open the folder to encrypt");
    const bool set = ::ioctl(folderFd, FS_IOC_SET_ENCRYPTION_POLICY, &policy) == 0;
    ::close(folderFd);
    if (!set) return QStringLiteral("this kernel refuses the encryption policy: ") + QString::fromUtf8(std::strerror(errno));
    return std::nullopt;
}

}  // namespace

TEST(VolumeEncryption, LuksUnderLvmIsFoundAndPlainPartitionsAreNot) {
    FixtureTree t;
    laptopWithLuks(t);
    struct Case {
        const char* path;
        VolumeEncryption encryption;
        const char* type;
    };
    const Case cases[] = {
        {"/home/ana", VolumeEncryption::dmCrypt, "ext4"},         // on the root file system
        {"/", VolumeEncryption::dmCrypt, "ext4"},
        {"/boot/vmlinuz", VolumeEncryption::none, "ext4"},
        {"/bootstrap", VolumeEncryption::dmCrypt, "ext4"},        // not below /boot
        {"/media/ana/STICK/photo.jpg", VolumeEncryption::none, "exfat"},
        {"/mnt/share/a", VolumeEncryption::unknown, "nfs4"},      // a share: its server knows
        {"/tmp/x", VolumeEncryption::unknown, "tmpfs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encryptionOfPath(c.path, t.root()), c.encryption) << c.path;
        EXPECT_EQ(fileSystemTypeOfPath(c.path, t.root()), c.type) << c.path;
    }
    // A mapping asked for by its mapper name, as a table without device numbers names it.
    EXPECT_EQ(blockDeviceEncryption(t.root(), "vgubuntu-root"), VolumeEncryption::dmCrypt);
    EXPECT_EQ(blockDeviceEncryption(t.root(), "dm_crypt-0"), VolumeEncryption::dmCrypt);
    EXPECT_EQ(blockDeviceEncryption(t.root(), "nvme0n1p2"), VolumeEncryption::none);
    EXPECT_EQ(blockDeviceEncryption(t.root(), "no-such-device"), VolumeEncryption::unknown);
    EXPECT_EQ(blockDeviceEncryption(t.root(), "../../etc"), VolumeEncryption::unknown);
}

TEST(VolumeEncryption, ListedVolumesCarryTypeKindAndEncryption) {
    FixtureTree t;
    laptopWithLuks(t);
    const QList<MountedVolume> volumes = listMountedVolumes(t.root());
    ASSERT_EQ(volumes.size(), 3);
    EXPECT_EQ(volumes[0].path, "/");
    EXPECT_EQ(volumes[0].fileSystemType, "ext4");
    EXPECT_EQ(volumes[0].encryption, VolumeEncryption::dmCrypt);
    EXPECT_EQ(volumes[0].isInternal, true);  // the disk under the LUKS container is internal
    EXPECT_FALSE(volumes[0].isNetwork);
    EXPECT_EQ(volumes[1].path, "/media/ana/STICK");
    EXPECT_EQ(volumes[1].label, "STICK");
    EXPECT_EQ(volumes[1].fileSystemType, "exfat");
    EXPECT_EQ(volumes[1].encryption, VolumeEncryption::none);
    EXPECT_EQ(volumes[1].isRemovable, true);
    EXPECT_EQ(volumes[2].path, "/mnt/share");
    EXPECT_EQ(volumes[2].fileSystemType, "nfs4");
    EXPECT_TRUE(volumes[2].isNetwork);
    EXPECT_EQ(volumes[2].encryption, VolumeEncryption::unknown);
}

TEST(VolumeEncryption, PlainVirtualDiskIsNotEncrypted) {
    // This kind of machine: one virtio disk without partitions, ext4 on it.
    FixtureTree t;
    t.put("/proc/self/mountinfo", "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard,resuid=65534\n");
    blockDevice(t, "/sys/devices/pci0000:00/0000:00:02.0/virtio1/block/vda", "vda", true);
    t.put("/sys/block/vda/removable", "0\n");
    t.link("/sys/dev/block/254:0", t.root() + "/sys/devices/pci0000:00/0000:00:02.0/virtio1/block/vda");
    t.mkdir("/root");
    EXPECT_EQ(encryptionOfPath("/root", t.root()), VolumeEncryption::none);
    const auto volumes = listMountedVolumes(t.root());
    ASSERT_EQ(volumes.size(), 1);
    EXPECT_EQ(volumes[0].fileSystemType, "ext4");
    EXPECT_EQ(volumes[0].encryption, VolumeEncryption::none);
    EXPECT_TRUE(volumes[0].label.isEmpty());
    EXPECT_EQ(volumes[0].isInternal, true);
}

TEST(VolumeEncryption, NetworkFileSystemTypes) {
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p", "virtiofs", "ceph"})
        EXPECT_TRUE(isNetworkFileSystem(type)) << type;
    for (const char* type : {"ext4", "btrfs", "xfs", "vfat", "exfat", "tmpfs", "fuse.gvfsd-fuse", "overlay"})
        EXPECT_FALSE(isNetworkFileSystem(type)) << type;
}

// fscrypt encrypts folders, not a device: on a real ext4 with the encrypt feature, a folder under
// a policy is encrypted and its plain sibling on the same loop device is not.
TEST(VolumeEncryption, AnFscryptFolderIsEncryptedAndItsPlainSiblingIsNot) {
    testenv::ScratchDir dir;
    testenv::ScratchMounts mounts;
    if (const auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    const QString image = dir / "fs.img";
    {
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(16 << 20));
    }
    const auto made = platform::runCommand("/usr/sbin/mkfs.ext4", {"-q", "-F", "-O", "encrypt", "--", image},
                                           platform::OutputMode::Merged);
    if (!made.started || made.exitCode != 0) GTEST_SKIP() << "mkfs.ext4 cannot make a scratch file system here";
    const QString mountPoint = dir.makeDir("mnt");
    if (!mounts.loop(image, mountPoint, "ext4")) GTEST_SKIP() << "no loop device can be mounted here";
    const QString secret = dir.makeDir("mnt/secret");
    const QString plain = dir.makeDir("mnt/plain");
    if (const auto reason = encryptFolder(mountPoint, secret)) GTEST_SKIP() << reason->toStdString();
    {
        QFile note(secret + "/note.txt");
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("kept secret\n");
    }

    EXPECT_EQ(encryptionOfPath(secret), VolumeEncryption::fscrypt);
    EXPECT_EQ(encryptionOfPath(secret + "/note.txt"), VolumeEncryption::fscrypt);
    EXPECT_EQ(encryptionOfPath(plain), VolumeEncryption::none);  // a loop device over a plain file
    EXPECT_EQ(fileSystemTypeOfPath(secret), "ext4");
    MountedVolumesReader reader;
    EXPECT_EQ(reader.encryptionOfPath(secret), VolumeEncryption::fscrypt);
    EXPECT_EQ(reader.encryptionOfPath(plain), VolumeEncryption::none);
}

// What keeps a file's old blocks after an overwrite, read from the same recorded trees: the SSD
// under LUKS and LVM, a copy-on-write file system, a data journal, and a USB stick that spins.
TEST(OldBlockKeeping, SolidStateCopyOnWriteAndDataJournalAreFoundFromTheRecordedFiles) {
    FixtureTree t;
    laptopWithLuks(t);
    QByteArray table;
    {
        QFile f(t.root() + "/proc/self/mountinfo");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        table = f.readAll();
    }
    table += "31 26 0:40 /@data /data rw,relatime shared:6 - btrfs /dev/sdb1 rw,space_cache=v2,subvol=/@data\n"
             "32 26 8:17 / /srv/journal rw,relatime shared:7 - ext4 /dev/sdb1 rw,data=journal\n";
    t.put("/proc/self/mountinfo", table);
    for (const char* dir : {"/data", "/srv/journal"}) t.mkdir(dir);
    t.put("/sys/devices/pci0/nvme0/nvme0n1/queue/rotational", "0\n");
    t.put("/sys/devices/pci0/usb1/sdb/queue/rotational", "1\n");

    struct Case {
        const char* path;
        OldBlockKeeping expected;
    };
    const QList<Case> cases = {
        {"/home/ana/notes.txt", {{}, false, true}},  // ext4 on LVM on LUKS on an NVMe disk
        {"/boot/vmlinuz", {{}, false, true}},
        {"/media/ana/STICK/a.doc", {}},           // a rotational disk, written in place
        {"/data/a.doc", {"btrfs", false, false}},
        {"/srv/journal/a.doc", {{}, true, false}},
        {"/tmp/a", {}},                            // memory
        {"/mnt/share/a", {}},                      // over the network: nothing known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const OldBlockKeeping found = oldBlockKeepingOfPath(c.path, t.root());
        EXPECT_EQ(found.copyOnWriteType, c.expected.copyOnWriteType);
        EXPECT_EQ(found.journalsData, c.expected.journalsData);
        EXPECT_EQ(found.solidState, c.expected.solidState);
    }

    t.put("/sys/devices/pci0/nvme0/nvme0n1/queue/rotational", "1\n");
    EXPECT_FALSE(oldBlockKeepingOfPath("/home/ana/notes.txt", t.root()).any());
    t.remove("/sys/devices/pci0/nvme0/nvme0n1/queue/rotational");
    EXPECT_FALSE(oldBlockKeepingOfPath("/home/ana/notes.txt", t.root()).solidState);  // unknown is not claimed
}
