// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/Volumes.h"

#include "platform/CheckedArithmetic.h"
#include "platform/files/PathResolution.h"
#include "platform/machine/KernelFiles.h"
#include "platform/machine/Memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform::machine {

std::optional<VolumeCapacity> volumeCapacity(const QString& path) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(path).constData(), &s) != 0) return std::nullopt;
    const qint64 unit = s.f_frsize ? qint64(s.f_frsize) : qint64(s.f_bsize);
    const qint64 freeBlocks = qint64(std::min(s.f_bfree, s.f_blocks));
    // A file system (a FUSE one, say) may report any figures: those beyond a byte count make no reading.
    const auto blocks = fittingInteger<qint64>(s.f_blocks);
    const auto available = fittingInteger<qint64>(s.f_bavail);
    const auto total = blocks ? checkedMultiply(*blocks, unit) : std::nullopt;
    const auto free = available ? checkedMultiply(*available, unit) : std::nullopt;
    const auto used = blocks ? checkedMultiply(*blocks - freeBlocks, unit) : std::nullopt;
    if (unit < 0 || !total || !free || !used) return std::nullopt;
    return VolumeCapacity{*total, *free, *used};
}

QString decodeMountField(const QByteArray& field) { return QFile::decodeName(decodeMountPoint(field)); }

static QString decodeLabel(const QByteArray& name) {
    // udev writes unsafe characters in label link names as "\xHH".
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            bool ok = false;
            const int code = name.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(name[i]);
    }
    return QString::fromUtf8(out);
}

static bool isSystemMountPath(const QString& path) {
    static const QStringList prefixes = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib/docker",
                                         "/var/lib/containers", "/var/snap"};
    static const QStringList userMediaUnderRun = {"/run/media/", "/run/mount/"};
    for (const QString& p : userMediaUnderRun)
        if (path.startsWith(p)) return false;
    for (const QString& p : prefixes)
        if (path == p || path.startsWith(p + '/')) return true;
    return false;
}

bool isNetworkFileSystem(const QByteArray& type) {
    static const QSet<QByteArray> network = {"nfs",  "nfs4",     "cifs",      "smb3",        "smbfs",
                                             "fuse.sshfs", "9p", "virtiofs", "ceph", "glusterfs",
                                             "fuse.glusterfs", "davfs", "fuse.rclone", "afs", "fuse.s3fs"};
    return network.contains(type);
}

static bool isStorageSource(const QByteArray& source, const QByteArray& type) {
    if (isNetworkFileSystem(type)) return true;
    if (type == "squashfs") return false;  // read-only package images, not the user's storage
    return source.startsWith("/dev/");
}

// The disk (not partition) a block device name belongs to, from its sysfs entry.
static QString wholeDiskOf(const QString& root, const QString& blockName, QString* devicePath) {
    const QString entry = joinRoot(root, "/sys/class/block/" + blockName);
    const QString resolved = QFileInfo(entry).canonicalFilePath();
    if (resolved.isEmpty()) return {};
    if (devicePath) *devicePath = resolved;
    if (QFileInfo::exists(resolved + "/partition")) return QFileInfo(QFileInfo(resolved).path()).fileName();
    // A mapper device (encryption, volume manager) sits on the disks listed under slaves/.
    const QList<QByteArray> slaves = listFolder(resolved + "/slaves");
    if (!slaves.isEmpty()) return wholeDiskOf(root, QString::fromUtf8(slaves.first()), devicePath);
    return QFileInfo(resolved).fileName();
}

namespace {

struct MountEntry {
    QByteArray source;
    QByteArray path;  // still escaped as the kernel writes it
    QByteArray type;
    QByteArray device;  // "major:minor"; empty when read from the plain mount table
    QByteArray options;  // the file system's own options ("rw,data=journal")
    bool readOnly = false;  // this mount of it cannot be written through
};

bool readOnlyOptions(const QByteArray& options) { return options.split(',').contains("ro"); }

QList<MountEntry> parseMountInfo(const QByteArray& info) {
    QList<MountEntry> entries;
    for (const QByteArray& line : info.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> f = splitFields(line);
        const qsizetype dash = f.indexOf("-");
        if (f.size() < 5 || dash < 6 || dash + 2 >= f.size()) continue;
        entries.append({f[dash + 2], f[4], f[dash + 1], f[2], dash + 3 < f.size() ? f[dash + 3] : QByteArray(),
                        readOnlyOptions(f[5])});
    }
    return entries;
}

// The mount table, from mountinfo where the kernel offers it (it names the device behind each
// mount, so a file system mounted again elsewhere is recognised), else from the plain table.
std::optional<QList<MountEntry>> readMountTable(const QString& root) {
    if (const auto info = readKernelFile(joinRoot(root, "/proc/self/mountinfo"))) return parseMountInfo(*info);
    const auto data = readKernelFile(joinRoot(root, "/proc/self/mounts"));
    if (!data) return std::nullopt;
    QList<MountEntry> entries;
    for (const QByteArray& line : data->split('\n')) {
        const QList<QByteArray> f = splitFields(line);
        if (f.size() >= 3)
            entries.append({f[0], f[1], f[2], {}, f.size() >= 4 ? f[3] : QByteArray(), f.size() >= 4 && readOnlyOptions(f[3])});
    }
    return entries;
}

// What stands for a mount's file system, the same wherever it is mounted again: the storage
// device it names (a btrfs's subvolumes share one), else the device number behind it.
QByteArray fileSystemIdentity(const MountEntry& entry) {
    if (entry.source.startsWith("/dev/")) return entry.source;
    return entry.device.isEmpty() ? entry.source + ' ' + entry.type : entry.device;
}

// Whether a mount's file system keeps files on a storage device that a removal through this mount
// frees: a block device (its number's major part is not 0) or a device the source names (a btrfs
// or a FUSE disk carries a number of the kernel's making). Memory (tmpfs, devtmpfs, ramfs) and the
// kernel's own views (proc, sysfs, cgroup) are neither, a network share is asked only where the
// user's files lie on it, and a read-only mount frees nothing.
bool holdsUsersFiles(const MountEntry& entry) {
    if (entry.readOnly || isNetworkFileSystem(entry.type)) return false;
    const bool blockDevice = !entry.device.isEmpty() && !entry.device.startsWith("0:");
    return blockDevice || entry.source.startsWith("/dev/");
}

// The block device's name in /sys/class/block behind a mount: by its device number where that is
// a real block device (mountinfo's major:minor), else by the device file the table names, else
// by a device-mapper name ("/dev/mapper/luks-..." in a table read without /dev).
QString blockNameOf(const QString& root, const MountEntry& entry) {
    if (!entry.device.isEmpty() && !entry.device.startsWith("0:")) {
        const QString resolved =
            QFileInfo(joinRoot(root, "/sys/dev/block/" + QString::fromLatin1(entry.device))).canonicalFilePath();
        if (!resolved.isEmpty()) return QFileInfo(resolved).fileName();
    }
    if (!entry.source.startsWith("/dev/")) return {};
    QString blockName = QFileInfo(QString::fromUtf8(entry.source)).fileName();
    const QString resolvedSource = QFileInfo(joinRoot(root, QString::fromUtf8(entry.source))).canonicalFilePath();
    if (!resolvedSource.isEmpty()) blockName = QFileInfo(resolvedSource).fileName();
    return blockName;
}

// The mount holding `path`: the entry with the longest mount point above it (the last one wins
// among equals, as the kernel shows the topmost mount last).
std::optional<MountEntry> mountHolding(const QList<MountEntry>& table, const QString& path) {
    std::optional<MountEntry> best;
    qsizetype bestLength = -1;
    for (const MountEntry& entry : table) {
        const QString mount = decodeMountField(entry.path);
        const bool above = mount == "/" || path == mount || path.startsWith(mount + '/');
        if (above && mount.size() >= bestLength) {
            best = entry;
            bestLength = mount.size();
        }
    }
    return best;
}

VolumeEncryption encryptionBelow(const QString& root, const QString& blockName, int depth) {
    if (depth > 8 || blockName.isEmpty() || blockName.contains('/')) return VolumeEncryption::unknown;
    const QString folder = QFileInfo(joinRoot(root, "/sys/class/block/" + blockName)).canonicalFilePath();
    if (folder.isEmpty()) return VolumeEncryption::unknown;
    if (const auto uuid = readFirstLine(folder + "/dm/uuid"); uuid && uuid->startsWith("CRYPT-"))
        return VolumeEncryption::dmCrypt;
    VolumeEncryption result = VolumeEncryption::none;
    for (const QByteArray& slave : listFolder(folder + "/slaves")) {
        const VolumeEncryption below = encryptionBelow(root, QString::fromUtf8(slave), depth + 1);
        if (below == VolumeEncryption::dmCrypt) return below;
        if (below == VolumeEncryption::unknown) result = below;
    }
    return result;
}

}  // namespace

QList<UserFileSystem> userFileSystemsIn(const QByteArray& mountinfo) {
    QList<UserFileSystem> found;
    QSet<QByteArray> seen;
    for (const MountEntry& entry : parseMountInfo(mountinfo)) {
        if (!holdsUsersFiles(entry)) continue;
        const QByteArray identity = fileSystemIdentity(entry);
        if (seen.contains(identity)) continue;
        seen.insert(identity);
        found.append({decodeMountField(entry.path), identity});
    }
    return found;
}

bool isMemoryFileSystem(const QByteArray& fileSystemType) {
    static const QSet<QByteArray> memory = {"tmpfs", "ramfs", "devtmpfs", "hugetlbfs", "shmfs"};
    return memory.contains(fileSystemType);
}

std::optional<qint64> bytesOfUserFileSystems(const QByteArray& mountinfo, const QStringList& alsoHolding,
                                             const CapacityAt& capacityAt, std::optional<qint64> memoryAndSwap) {
    QSet<QByteArray> counted;  // the file systems summed so far
    std::optional<qint64> total;
    // What the memory file systems counted so far may still hold between them: they all live in
    // the same memory and swap, whatever size each mount declares (tmpfs takes size=100T).
    std::optional<qint64> memoryLeft = memoryAndSwap;
    const auto add = [&](const QString& path, const QByteArray& identity, bool inMemory) {
        if (!identity.isEmpty() && counted.contains(identity)) return;
        const std::optional<VolumeCapacity> capacity = capacityAt(path);
        if (!capacity) return;
        if (!identity.isEmpty()) counted.insert(identity);
        qint64 bytes = capacity->totalBytes;
        if (inMemory && memoryLeft) {
            bytes = std::clamp<qint64>(*memoryLeft, 0, bytes);
            *memoryLeft -= bytes;
        }
        // A sum past the largest byte count is as good as no bound at all.
        total = checkedAdd(total.value_or(0), bytes).value_or(std::numeric_limits<qint64>::max());
    };
    for (const UserFileSystem& fileSystem : userFileSystemsIn(mountinfo))
        add(fileSystem.mountPoint, fileSystem.identity, false);
    // Wherever the user's files lie counts, whatever holds them (a share, a file system of the
    // kernel's making such as ZFS's or an overlay's, memory at no more than memory holds).
    const QList<MountEntry> table = parseMountInfo(mountinfo);
    for (const QString& path : alsoHolding) {
        const std::optional<MountEntry> mount = mountHolding(table, path);
        add(path, mount ? fileSystemIdentity(*mount) : QByteArray(), mount && isMemoryFileSystem(mount->type));
    }
    return total;
}

std::optional<qint64> memoryAndSwapBytes(const QString& root) {
    const std::optional<MemoryReading> memory = readMemory(root);
    if (!memory) return std::nullopt;
    const std::optional<quint64> sum = checkedAdd(memory->total, memory->swapTotal);
    return sum ? fittingInteger<qint64>(*sum) : std::nullopt;
}

std::optional<qint64> bytesOfUserFileSystems(const QStringList& alsoHolding, const QString& root) {
    const std::optional<QByteArray> mountinfo = readKernelFile(joinRoot(root, "/proc/self/mountinfo"));
    return bytesOfUserFileSystems(mountinfo.value_or(QByteArray()), alsoHolding,
                                  [&root](const QString& path) { return volumeCapacity(joinRoot(root, path)); },
                                  memoryAndSwapBytes(root));
}

VolumeEncryption blockDeviceEncryption(const QString& root, const QString& blockName) {
    QString name = blockName;
    if (!QFileInfo::exists(joinRoot(root, "/sys/class/block/" + name))) {
        // A mapper name ("luks-…", "vg-root") is found by the name each mapping carries.
        for (const QByteArray& candidate : listFolder(joinRoot(root, "/sys/block"))) {
            if (!candidate.startsWith("dm-")) continue;
            const auto mapped = readFirstLine(joinRoot(root, "/sys/block/" + QString::fromUtf8(candidate) + "/dm/name"));
            if (mapped && QString::fromUtf8(*mapped) == blockName) {
                name = QString::fromUtf8(candidate);
                break;
            }
        }
    }
    return encryptionBelow(root, name, 0);
}

static bool carriesEncryptedAttribute(const QString& path) {
    struct statx sx {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_STATX_DONT_SYNC, 0, &sx) != 0) return false;
    return (sx.stx_attributes_mask & STATX_ATTR_ENCRYPTED) && (sx.stx_attributes & STATX_ATTR_ENCRYPTED);
}

namespace {

// Every storage mount of `table`, with what the table and the system's device folders tell about
// it, but no capacity: that changes from one moment to the next and is asked separately.
QList<MountedVolume> volumesOf(const QString& root, const QList<MountEntry>& table) {
    QList<MountedVolume> volumes;
    QSet<QByteArray> devicesSeen;

    // Labels by the device they point at.
    QHash<QString, QString> labels;
    const QString byLabel = joinRoot(root, "/dev/disk/by-label");
    for (const QByteArray& name : listFolder(byLabel)) {
        const QString target = QFileInfo(byLabel + '/' + QString::fromUtf8(name)).canonicalFilePath();
        if (!target.isEmpty()) labels.insert(QFileInfo(target).fileName(), decodeLabel(name));
    }

    for (const MountEntry& entry : table) {
        const QByteArray& source = entry.source;
        const QString path = decodeMountField(entry.path);
        if (!isStorageSource(source, entry.type) || isSystemMountPath(path)) continue;
        const QString onDisk = joinRoot(root, path);
        if (!QFileInfo(onDisk).isDir()) continue;  // a single file bind-mounted in place
        // A file system bind-mounted elsewhere (or another subvolume of it) is the same volume.
        if (!entry.device.isEmpty() && devicesSeen.contains(entry.device)) continue;
        if (!entry.device.isEmpty()) devicesSeen.insert(entry.device);

        MountedVolume v;
        v.path = path;
        v.fileSystemType = QString::fromUtf8(entry.type);
        v.isNetwork = isNetworkFileSystem(entry.type);
        if (source.startsWith("/dev/") && !v.isNetwork) {
            const QString blockName = blockNameOf(root, entry);
            v.label = labels.value(blockName);
            v.encryption = carriesEncryptedAttribute(onDisk) ? VolumeEncryption::fscrypt
                                                             : blockDeviceEncryption(root, blockName);
            QString devicePath;
            const QString disk = wholeDiskOf(root, blockName, &devicePath);
            if (!disk.isEmpty()) {
                const auto removable = readIntegerFile(joinRoot(root, "/sys/block/" + disk + "/removable"));
                if (removable) {
                    v.isRemovable = *removable == 1;
                    v.isInternal = *removable != 1 && !devicePath.contains("/usb");
                }
            }
        } else {
            v.isInternal = false;  // a network share
            v.isRemovable = false;
        }
        volumes.append(v);
    }
    return volumes;
}

void askCapacities(const QString& root, QList<MountedVolume>& volumes) {
    for (MountedVolume& v : volumes) v.capacity = volumeCapacity(joinRoot(root, v.path));
}

VolumeEncryption encryptionIn(const std::optional<QList<MountEntry>>& table, const QString& path, const QString& root) {
    if (carriesEncryptedAttribute(joinRoot(root, path))) return VolumeEncryption::fscrypt;
    if (!table) return VolumeEncryption::unknown;
    const auto entry = mountHolding(*table, path);
    if (!entry || isNetworkFileSystem(entry->type)) return VolumeEncryption::unknown;
    return blockDeviceEncryption(root, blockNameOf(root, *entry));
}

QString fileSystemTypeIn(const std::optional<QList<MountEntry>>& table, const QString& path) {
    if (!table) return {};
    const auto entry = mountHolding(*table, path);
    return entry ? QString::fromUtf8(entry->type) : QString();
}

}  // namespace

VolumeEncryption encryptionOfPath(const QString& path, const QString& root) {
    return encryptionIn(readMountTable(root), path, root);
}

QString fileSystemTypeOfPath(const QString& path, const QString& root) {
    return fileSystemTypeIn(readMountTable(root), path);
}

QString volumeIdentityOfPath(const QString& path, const QString& root) {
    const auto table = readMountTable(root);
    if (!table) return {};
    QString resolved = QFileInfo(joinRoot(root, path)).canonicalFilePath();
    if (resolved.isEmpty()) return {};
    if (!root.isEmpty() && root != QLatin1String("/")) {
        const QString base = QFileInfo(root).canonicalFilePath();
        if (resolved != base && !resolved.startsWith(base + '/')) return {};
        resolved = resolved.mid(base.size());
        if (resolved.isEmpty()) resolved = QStringLiteral("/");
    }
    const auto entry = mountHolding(*table, resolved);
    if (!entry) return {};
    if (entry->source.startsWith("/dev/")) return QString::fromUtf8(entry->type + ' ' + entry->source);
    return QString::fromUtf8(entry->type + ' ' + (entry->device.isEmpty() ? entry->path : entry->device));
}

OldBlockKeeping oldBlockKeepingOfPath(const QString& path, const QString& root) {
    OldBlockKeeping keeping;
    const auto table = readMountTable(root);
    if (!table) return keeping;
    const auto entry = mountHolding(*table, path);
    if (!entry || isNetworkFileSystem(entry->type)) return keeping;
    // File systems that write a changed block somewhere new and leave the old one as it was.
    static const QSet<QByteArray> outOfPlace = {"btrfs", "zfs", "bcachefs", "nilfs2", "f2fs"};
    if (outOfPlace.contains(entry->type)) keeping.copyOnWriteType = QString::fromUtf8(entry->type);
    keeping.journalsData = entry->options.split(',').contains("data=journal");
    if (entry->source.startsWith("/dev/")) {
        const QString disk = wholeDiskOf(root, blockNameOf(root, *entry), nullptr);
        const auto rotational =
            disk.isEmpty() ? std::nullopt : readIntegerFile(joinRoot(root, "/sys/block/" + disk + "/queue/rotational"));
        keeping.solidState = rotational && *rotational == 0;
    }
    return keeping;
}

QList<MountedVolume> listMountedVolumes(const QString& root) {
    const auto table = readMountTable(root);
    if (!table) return {};
    QList<MountedVolume> volumes = volumesOf(root, *table);
    askCapacities(root, volumes);
    return volumes;
}

struct MountedVolumesReader::Cache {
    std::optional<QList<MountEntry>> table;
    QList<MountedVolume> volumes;
    QHash<QString, QString> typeOfPath;
    QHash<QString, VolumeEncryption> encryptionOfPath;
};

MountedVolumesReader::MountedVolumesReader(QString root) : m_root(std::move(root)), m_cache(std::make_unique<Cache>()) {}

MountedVolumesReader::~MountedVolumesReader() {
    if (m_tableFd >= 0) ::close(m_tableFd);
}

bool MountedVolumesReader::isRealRoot() const { return m_root.isEmpty() || m_root == QLatin1String("/"); }

void MountedVolumesReader::refresh() {
    const auto now = std::chrono::steady_clock::now();
    bool stale = !m_builtAt || now - *m_builtAt >= kRecheckAfter;
    if (isRealRoot()) {
        // The kernel flags the open table file (POLLPRI) once after every change of the mount table.
        if (m_tableFd < 0) {
            m_tableFd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            stale = true;
        }
        pollfd watch{m_tableFd, POLLPRI, 0};
        if (m_tableFd < 0 || (::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)))) stale = true;
    } else {
        // A fixture tree signals nothing: its table's text is compared instead.
        auto text = readKernelFile(joinRoot(m_root, "/proc/self/mountinfo"));
        if (!text) text = readKernelFile(joinRoot(m_root, "/proc/self/mounts"));
        const QByteArray current = text.value_or(QByteArray());
        if (current != m_tableText) stale = true;
        m_tableText = current;
    }
    if (!stale) return;
    m_cache->table = readMountTable(m_root);
    m_cache->volumes = m_cache->table ? volumesOf(m_root, *m_cache->table) : QList<MountedVolume>{};
    m_cache->typeOfPath.clear();
    m_cache->encryptionOfPath.clear();
    m_builtAt = now;
    ++m_rebuilds;
}

QList<MountedVolume> MountedVolumesReader::volumes() {
    std::lock_guard guard(m_lock);
    refresh();
    QList<MountedVolume> volumes = m_cache->volumes;
    askCapacities(m_root, volumes);
    return volumes;
}

QString MountedVolumesReader::fileSystemTypeOfPath(const QString& path) {
    std::lock_guard guard(m_lock);
    refresh();
    auto found = m_cache->typeOfPath.constFind(path);
    if (found == m_cache->typeOfPath.constEnd())
        found = m_cache->typeOfPath.insert(path, fileSystemTypeIn(m_cache->table, path));
    return *found;
}

VolumeEncryption MountedVolumesReader::encryptionOfPath(const QString& path) {
    std::lock_guard guard(m_lock);
    refresh();
    auto found = m_cache->encryptionOfPath.constFind(path);
    if (found == m_cache->encryptionOfPath.constEnd())
        found = m_cache->encryptionOfPath.insert(path, encryptionIn(m_cache->table, path, m_root));
    return *found;
}

int MountedVolumesReader::rebuilds() const {
    std::lock_guard guard(m_lock);
    return m_rebuilds;
}

}  // namespace platform::machine
