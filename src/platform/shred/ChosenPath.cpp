// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shred/ChosenPath.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QFile>
#include <QList>

#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/TrustedPath.h"

namespace platform {

namespace {

// The entries of `folder` whose names show as `text`.
QList<QByteArray> namesShownAs(const QByteArray& folder, const QString& text) {
    QList<QByteArray> found;
    const auto entries = files::readFolder(folder.isEmpty() ? QByteArray("/") : folder);
    if (!entries) return found;
    for (const files::FolderEntry& entry : *entries) {
        const QByteArray name = QByteArray::fromStdString(entry.name);
        if (QFile::decodeName(name) == text) found << name;
    }
    return found;
}

}  // namespace

std::optional<QByteArray> exactBytesOfShownPath(const QString& shown) {
    if (!shown.startsWith(QLatin1Char('/'))) return std::nullopt;
    QByteArray bytes;
    const QStringList parts = shown.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Valid UTF-8 never decodes to a replacement character unless the name holds one itself,
        // so only such components can stand for more than one real name.
        if (!part.contains(QChar::ReplacementCharacter)) {
            bytes += '/' + QFile::encodeName(part);
            continue;
        }
        const QList<QByteArray> names = namesShownAs(bytes, part);
        if (names.size() != 1) return std::nullopt;
        bytes += '/' + names.front();
    }
    if (bytes.isEmpty()) bytes = "/";
    return bytes;
}

QByteArray withResolvedParent(const QByteArray& given) {
    if (!given.startsWith('/')) return {};
    const QByteArray path = lexicallyNormalisedBytes(given);
    if (path == "/") return path;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved)) return {};
    const QByteArray parent(resolved);
    return (parent == "/" ? QByteArray() : parent) + '/' + name;
}

QByteArray reachRootFor(const QByteArray& path, const QByteArray& home, const QSet<QByteArray>& mountPoints) {
    const QByteArray root = trustedRootFor(path, home);
    if (root == "/") return root;
    QByteArray deepest = root;
    for (const QByteArray& mount : mountPoints) {
        // A mount point strictly between home and the item's own folder (the item itself, when it
        // is a mount point, is still refused by the shredding).
        if (mount.size() > deepest.size() && path.startsWith(mount + '/') && mount.startsWith(root + '/'))
            deepest = mount;
    }
    return deepest;
}

bool entryExists(const QByteArray& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0;
}

bool isFolderEntry(const QByteArray& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QSet<QByteArray> mountPointBytes() {
    QSet<QByteArray> bytes;
    if (const auto table = mountPointsFromTable())
        for (const QString& mount : *table) bytes.insert(QFile::encodeName(mount));
    return bytes;
}

}  // namespace platform
