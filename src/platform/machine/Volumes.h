// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mounted storage volumes a user would recognise (disks, partitions, network shares) and the
// capacity of the volume holding any folder.

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::machine {

struct VolumeCapacity {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;  // available to an unprivileged user
    // Blocks in use: total less every free block. The blocks reserved for root are neither used
    // by anyone nor available to the user, so this is never total − available.
    qint64 usedBytes = 0;
};

// The capacity of the file system holding `path`; nothing when it cannot be asked.
std::optional<VolumeCapacity> volumeCapacity(const QString& path);

// A file system that can hold the user's files, as a mount table names it: where it is mounted,
// and what stands for it wherever it is mounted again (its device).
struct UserFileSystem {
    QString mountPoint;
    QByteArray identity;
    bool operator==(const UserFileSystem&) const = default;
};
// The file systems of a mountinfo text that can hold the user's files, each once, in the table's
// order: those kept on a storage device and writable through a mount. Never memory (tmpfs,
// devtmpfs, ramfs), the kernel's own views (proc, sysfs, cgroup), a read-only image or a network
// share.
QList<UserFileSystem> userFileSystemsIn(const QByteArray& mountinfo);

// The bytes the file systems that can hold the user's files hold in all, each counted once however
// often it is mounted: no removal frees more. The file systems holding `alsoHolding` count
// whatever they are (a network share is asked only there: one that went away can keep a question
// waiting for minutes); those kept in memory (a home on tmpfs) count together at no more than the
// machine's memory and swap, whatever size their mounts declare. Nothing when no file system
// could be asked.
std::optional<qint64> bytesOfUserFileSystems(const QStringList& alsoHolding, const QString& root = "/");
// The same from a mountinfo text, each file system's size asked of `capacityAt` at a path on it,
// with `memoryAndSwap` the bytes memory and swap hold (nothing: unknown, each memory file system
// counts at its declared size).
using CapacityAt = std::function<std::optional<VolumeCapacity>(const QString& path)>;
std::optional<qint64> bytesOfUserFileSystems(const QByteArray& mountinfo, const QStringList& alsoHolding,
                                             const CapacityAt& capacityAt, std::optional<qint64> memoryAndSwap);
// The machine's memory and swap in bytes, from `root`/proc/meminfo; nothing when it cannot be read.
std::optional<qint64> memoryAndSwapBytes(const QString& root = "/");

// Whether `fileSystemType` keeps its files in memory (tmpfs, ramfs, devtmpfs...).
bool isMemoryFileSystem(const QByteArray& fileSystemType);

// How the data of a volume is encrypted, as far as Linux records it.
enum class VolumeEncryption {
    unknown,  // the device behind it could not be followed
    none,     // a plain block device all the way down
    dmCrypt,  // a dm-crypt (LUKS or plain) mapping lies under it
    fscrypt,  // the file system encrypts the folder itself (ext4, f2fs, ubifs native encryption)
};

struct MountedVolume {
    QString path;   // the mount point as the system names it
    QString label;  // the file system's label; empty when it has none
    std::optional<VolumeCapacity> capacity;
    std::optional<bool> isInternal;   // nothing when the device behind it is unknown
    std::optional<bool> isRemovable;  // likewise
    QString fileSystemType;           // as the kernel names it: "ext4", "btrfs", "nfs4", "fuse.sshfs"
    bool isNetwork = false;           // a share reached over the network
    VolumeEncryption encryption = VolumeEncryption::unknown;
};

// Whether `fileSystemType` reaches its data over the network (NFS, SMB, sshfs, 9p, virtiofs...).
bool isNetworkFileSystem(const QByteArray& fileSystemType);

// The encryption of the block device `blockName` ("sda2", "dm-0", "nvme0n1p3", or a mapper name
// such as "luks-0f3c..."), following device-mapper stacks (LVM on LUKS) down through `slaves/`
// in `root`/sys. A mapping is dm-crypt when its `dm/uuid` starts with "CRYPT-".
VolumeEncryption blockDeviceEncryption(const QString& root, const QString& blockName);

// The encryption of the volume holding `path`: fscrypt when the folder itself carries the
// kernel's encrypted attribute, else what lies under the file system's device in the mount table
// of `root`. Network and memory file systems answer `unknown`.
VolumeEncryption encryptionOfPath(const QString& path, const QString& root = "/");

// The file system type of the mount holding `path` (the longest mount point above it), from the
// mount table of `root`; empty when it cannot be told.
QString fileSystemTypeOfPath(const QString& path, const QString& root = "/");

// Which volume holds `path`, as a text equal for every folder of one file system however it is
// mounted (btrfs subvolumes of one device included) and different for any other: the device the
// mount table names, else its device number. Empty when it cannot be told. The path's links are
// resolved first, as the kernel would to reach it.
QString volumeIdentityOfPath(const QString& path, const QString& root = "/");

// What may keep a file's earlier contents on the volume holding `path` after the file's blocks are
// overwritten: a file system that writes changes to new blocks, a journal of the data itself, or
// a solid-state disk, which maps writes to fresh cells. Nothing is claimed that cannot be read.
struct OldBlockKeeping {
    QString copyOnWriteType;    // "btrfs", "zfs", "bcachefs", "nilfs2", "f2fs"; empty otherwise
    bool journalsData = false;  // mounted with data=journal
    bool solidState = false;    // the disk behind it says it is not rotational
    bool any() const { return !copyOnWriteType.isEmpty() || journalsData || solidState; }
    bool operator==(const OldBlockKeeping&) const = default;
};
// Read from the mount table of `root` and its /sys/block (`queue/rotational` of the whole disk,
// followed down a device-mapper stack).
OldBlockKeeping oldBlockKeepingOfPath(const QString& path, const QString& root = "/");

// The mounts listed in `root`/proc/self/mounts, in the kernel's order, leaving out the system's
// own (pseudo file systems, /proc, /sys, /dev, /run, /boot, /snap, container layers, files
// bind-mounted in place). Capacities are asked of the mount points below `root`.
QList<MountedVolume> listMountedVolumes(const QString& root = "/");

// The mounted volumes read again and again, cheaply: the mount table and all it leads to (labels,
// devices, encryption, file system types) are worked out again only when the table changed or
// a minute has passed (a label or a removable flag can change without a mount). On the real
// machine the kernel flags the open table file after every change; below a fixture root the
// table's text is compared. Capacities are asked on every read. Safe to call from any thread.
class MountedVolumesReader {
public:
    explicit MountedVolumesReader(QString root = QStringLiteral("/"));
    ~MountedVolumesReader();
    MountedVolumesReader(const MountedVolumesReader&) = delete;
    MountedVolumesReader& operator=(const MountedVolumesReader&) = delete;

    // As listMountedVolumes(), fileSystemTypeOfPath() and encryptionOfPath() with this root.
    QList<MountedVolume> volumes();
    QString fileSystemTypeOfPath(const QString& path);
    VolumeEncryption encryptionOfPath(const QString& path);
    // How often the table was worked out again.
    int rebuilds() const;

    static constexpr std::chrono::seconds kRecheckAfter{60};

private:
    struct Cache;
    bool isRealRoot() const;
    void refresh();
    QString m_root;
    std::unique_ptr<Cache> m_cache;
    int m_tableFd = -1;
    QByteArray m_tableText;
    std::optional<std::chrono::steady_clock::time_point> m_builtAt;
    int m_rebuilds = 0;
    mutable std::mutex m_lock;
};

// Decodes the octal escapes ("\040" for a blank) the kernel writes into mount paths.
QString decodeMountField(const QByteArray& field);

}  // namespace platform::machine
