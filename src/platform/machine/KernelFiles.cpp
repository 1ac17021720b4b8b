// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/KernelFiles.h"

#include <QFile>
#include <QHash>
#include <dirent.h>
#include <mutex>
#include <fcntl.h>
#include <unistd.h>

namespace platform::machine {

// The buffer starts at the smaller of limit and 4096 and doubles while it fills, never past limit.
// With a limit of 10000 it grows 4096, 8192, 10000. A longer file is cut at limit rather than
// failing, and a limit of 0 gives an empty result.
std::optional<QByteArray> readKernelFile(const QString& path, qsizetype limit) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QByteArray data;
    qsizetype used = 0;
    data.resize(qMin<qsizetype>(limit, 4096));
    bool failed = false;
    while (used < limit) {
        if (used == data.size()) data.resize(qMin<qsizetype>(limit, data.size() * 2));
        const ssize_t n = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        used += n;
    }
    ::close(fd);
    // Any read error throws away the bytes already read, so a partial file is never returned.
    if (failed) return std::nullopt;
    data.truncate(used);
    return data;
}

namespace {

// Reads all of `fd` from offset 0, at most `limit` bytes; nothing on an error.
std::optional<QByteArray> preadAll(int fd, qsizetype limit) {
    QByteArray data;
    qsizetype used = 0;
    data.resize(qMin<qsizetype>(limit, 4096));
    while (used < limit) {
        if (used == data.size()) data.resize(qMin<qsizetype>(limit, data.size() * 2));
        // Reading at an explicit offset leaves the shared descriptor's file position unused, and
        // starting again at offset 0 makes the kernel produce the file anew on each call.
        const ssize_t n = ::pread(fd, data.data() + used, size_t(data.size() - used), off_t(used));
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        used += n;
    }
    data.truncate(used);
    return data;
}

std::optional<QByteArray> firstLineOf(const std::optional<QByteArray>& data) {
    if (!data) return std::nullopt;
    const qsizetype end = data->indexOf('\n');
    const QByteArray line = (end < 0 ? *data : data->left(end)).trimmed();
    if (line.isEmpty()) return std::nullopt;
    return line;
}

}  // namespace

// Below a fixture root the file is opened each time. On the real machine one descriptor per
// absolute path is kept, and the lock is held through the read so two threads never read the same
// descriptor at once. A failed open is not kept, so it is tried again on the next call.
std::optional<QByteArray> readProcFile(const QString& root, const char* absolute, qsizetype limit) {
    if (!root.isEmpty() && root != QLatin1String("/")) return readKernelFile(joinRoot(root, absolute), limit);
    // Kept for the life of the process: a handful of descriptors, one per file.
    static std::mutex lock;
    static QHash<QByteArray, int> kept;
    std::lock_guard guard(lock);
    const QByteArray path(absolute);
    int fd = kept.value(path, -1);
    if (fd < 0) {
        fd = ::open(absolute, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        kept.insert(path, fd);
    }
    return preadAll(fd, limit);
}

std::optional<QByteArray> readProcFirstLine(const QString& root, const char* absolute) {
    return firstLineOf(readProcFile(root, absolute, 4096));
}

std::optional<QByteArray> readFirstLine(const QString& path) { return firstLineOf(readKernelFile(path, 4096)); }

std::optional<qint64> readIntegerFile(const QString& path) {
    const auto line = readFirstLine(path);
    if (!line) return std::nullopt;
    bool ok = false;
    // A leading sign is accepted; any trailing text after the number makes it fail.
    const qint64 value = line->toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QList<QByteArray> listFolder(const QString& path) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Only "." and ".." are skipped; other names that start with a dot are listed.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        names.append(QByteArray(name));
    }
    ::closedir(dir);
    return names;
}

QString joinRoot(const QString& root, const char* absolute) { return joinRoot(root, QString::fromUtf8(absolute)); }

QString joinRoot(const QString& root, const QString& absolute) {
    // Trailing slashes of root are removed and a relative path gets one slash:
    // joinRoot("/tmp/x//", "proc") gives "/tmp/x/proc".
    if (root.isEmpty() || root == "/") return absolute;
    QString base = root;
    while (base.endsWith('/')) base.chop(1);
    return absolute.startsWith('/') ? base + absolute : base + '/' + absolute;
}

std::optional<quint64> parseDecimal(const char* begin, const char* end) {
    if (begin >= end) return std::nullopt;
    quint64 value = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        const quint64 digit = quint64(*p - '0');
        // This checks that value * 10 + digit still fits in 64 bits before computing it, so
        // 18446744073709551615 parses but 18446744073709551616 returns nothing.
        if (value > (~quint64(0) - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Empty fields are never added, so leading blanks are ignored and an empty or all-blank line gives
// an empty list.
QList<QByteArray> splitFields(const QByteArray& line) {
    QList<QByteArray> fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        const qsizetype start = i;
        while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.append(line.mid(start, i - start));
    }
    return fields;
}

}  // namespace platform::machine
