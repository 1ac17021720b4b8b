// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/PathResolution.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NameText.h"
#include "platform/files/ResolvingWalk.h"
#include "platform/files/TrustedPath.h"

namespace platform {
namespace {

QString lexicallyNormalised(const QString& path) {
    QStringList parts;
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    return "/" + parts.join('/');
}

// realpath(3) of a path that exists; empty when it does not. The kernel resolves the whole path
// in one open (realpath reads every component's link on its own, a system call each), and the
// descriptor's name is the resolved path.
QString realPath(const QString& path) {
    const QByteArray encoded = names::exactBytes(path);
    const int fd = ::open(encoded.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(self.constData(), buffer, sizeof(buffer) - 1);
    ::close(fd);
    if (length > 0 && buffer[0] == '/') {
        const QByteArray resolved(buffer, length);
        if (!resolved.endsWith(" (deleted)")) return names::exactText(resolved);
    }
    // No /proc, or the entry went meanwhile: ask the C library.
    if (!::realpath(encoded.constData(), buffer)) return {};
    return names::exactText(buffer);
}

}  // namespace

QString resolvedPath(const QString& path) {
    if (!path.startsWith('/')) return {};
    const QByteArray encoded = names::exactBytes(path);
    // A whole path the kernel can take in one open is resolved so.
    if (encoded.size() < PATH_MAX)
        if (QString real = realPath(path); !real.isEmpty()) return real;
    // Else a name at a time through open folders: ".." is applied after the links before it, the
    // part that is not there is appended as written, and no prefix is ever rebuilt or opened again.
    ResolvingWalk walk;
    for (const QByteArrayView name : pathComponents(encoded)) walk.enter(name);
    return names::exactText(walk.resolved());
}

QString pathWithResolvedParent(const QString& path) {
    if (!path.startsWith('/')) return {};
    const QString normal = lexicallyNormalised(path);
    if (normal == "/") return normal;
    // Only the trailing component is kept as given; "x/.." has already collapsed lexically here,
    // so resolve the raw parent to honour links before any "..".
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QString last = trimmed.mid(slash + 1);
    const QString parent = slash <= 0 ? QStringLiteral("/") : trimmed.left(slash);
    if (last == "." || last == "..") return resolvedPath(path);
    const QString resolvedParent = resolvedPath(parent);
    if (resolvedParent.isEmpty()) return {};
    return resolvedParent == "/" ? "/" + last : resolvedParent + "/" + last;
}

QString linkDestination(const QString& path) {
    if (!path.startsWith('/')) return {};
    const QByteArray bytes = names::exactBytes(path);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(bytes.constData(), buffer, sizeof(buffer) - 1);
    if (length <= 0) return {};
    const QString text = names::exactText(QByteArray(buffer, length));
    if (text.startsWith('/')) return resolvedPath(text);
    // The link's folder is written raw before its text: resolvedPath lets the kernel follow the
    // folder's own links before it applies the text's "..".
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    folder.truncate(std::max<qsizetype>(1, folder.lastIndexOf('/')));
    return resolvedPath(folder + "/" + text);
}

bool isMountPoint(const QString& path) {
    if (!path.startsWith('/')) return false;
    const QString normal = lexicallyNormalised(path);
    if (normal == "/") return true;
    struct stat self {};
    struct stat parent {};
    const QByteArray encoded = names::exactBytes(normal);
    if (::lstat(encoded.constData(), &self) != 0) return false;
    if (!S_ISDIR(self.st_mode)) return false;
    const QString parentPath = normal.left(qMax<qsizetype>(1, normal.lastIndexOf('/')));
    if (::stat(names::exactBytes(parentPath).constData(), &parent) != 0) return false;
    if (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino) return true;
    // A bind mount of a folder of the same file system keeps the device: ask the kernel.
    return isMountRootAt(AT_FDCWD, encoded.constData(), self, parent);
}

QByteArray decodeMountPoint(QByteArrayView field) {
    QByteArray point;
    point.reserve(field.size());
    const auto octal = [](char d) { return d >= '0' && d <= '7'; };
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            point += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            point += field[i];
        }
    }
    return point;
}

QList<MountTableRow> parseMountTable(const QByteArray& text) {
    QList<MountTableRow> rows;
    const char* const end = text.constData() + text.size();
    for (const char* line = text.constData(); line < end;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        if (!lineEnd) lineEnd = end;
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        const char* field = line;
        for (int skipped = 0; skipped < 4 && field < lineEnd; ++skipped) {
            const char* space = static_cast<const char*>(std::memchr(field, ' ', size_t(lineEnd - field)));
            field = space ? space + 1 : lineEnd;
        }
        const char* fieldEnd = static_cast<const char*>(std::memchr(field, ' ', size_t(lineEnd - field)));
        if (!fieldEnd) fieldEnd = lineEnd;
        const QByteArray point = decodeMountPoint(QByteArrayView(field, fieldEnd - field));
        if (field < lineEnd && point.startsWith('/')) {
            MountTableRow row{QFile::decodeName(point), {}};
            const QByteArrayView rest(fieldEnd, lineEnd - fieldEnd);
            if (const qsizetype dash = rest.indexOf(" - "); dash >= 0) {
                const QByteArrayView after = rest.sliced(dash + 3);
                const qsizetype space = after.indexOf(' ');
                row.type = (space < 0 ? after : after.first(space)).toByteArray();
            }
            rows.append(std::move(row));
        }
        line = lineEnd + 1;
    }
    return rows;
}

QSet<QString> parseMountInfo(const QByteArray& text) {
    QSet<QString> points;
    for (const MountTableRow& row : parseMountTable(text)) points.insert(row.point);
    return points;
}

std::optional<QByteArray> mountInfoText() {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray text = table.readAll();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QSet<QString>> mountPointsFromTable() {
    const std::optional<QByteArray> text = mountInfoText();
    if (!text) return std::nullopt;
    return parseMountInfo(*text);
}

}  // namespace platform
