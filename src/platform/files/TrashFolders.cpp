// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/TrashFolders.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <optional>
#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/Locations.h"
#include "platform/files/PathResolution.h"

namespace platform {
namespace {

struct MountRow {
    QString point;
    QByteArray type;
};

// The mount points of this process's table with their file system types; none when unreadable.
std::optional<QList<MountRow>> mountRows() {
    const std::optional<QByteArray> text = mountInfoText();
    if (!text) return std::nullopt;
    QList<MountRow> rows;
    for (const QByteArray& line : text->split('\n')) {
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        const qsizetype dash = line.indexOf(" - ");
        if (dash < 0) continue;
        const QByteArray type = line.mid(dash + 3).split(' ').value(0);
        const QSet<QString> points = parseMountInfo(line);
        if (points.size() == 1) rows.append({*points.begin(), type});
    }
    return rows;
}

std::optional<std::pair<dev_t, ino_t>> identityOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

}  // namespace

bool isOwnTrashFolder(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool hasSharedTrash(const QString& top) {
    struct stat st {};
    const QString shared = (top == "/" ? QString() : top) + "/.Trash";
    return ::lstat(QFile::encodeName(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
}

QStringList existingTrashesOnVolume(const QString& top) {
    QStringList found;
    const QStringList candidates = trashDirectoriesOnMount(top);  // $top/.Trash/$uid, $top/.Trash-$uid
    if (hasSharedTrash(top) && isOwnTrashFolder(candidates[0])) found << candidates[0];
    if (isOwnTrashFolder(candidates[1])) found << candidates[1];
    return found;
}

QString volumeTopOf(const QString& resolvedFolder) {
    const auto rows = mountRows();
    if (!rows) return {};
    QString best;
    for (const MountRow& row : *rows) {
        const bool holds = row.point == "/" || resolvedFolder == row.point || resolvedFolder.startsWith(row.point + "/");
        if (holds && row.point.size() > best.size()) best = row.point;
    }
    return best;
}

TrashFolder homeTrashFolder(const QString& homeTrash, const QString& home) {
    const QString given = QDir::cleanPath(homeTrash);
    const QString cleanHome = QDir::cleanPath(home);
    const QString resolved = resolvedPath(given);
    if (resolved.isEmpty()) return {given, cleanHome, QString()};
    const QString top = volumeTopOf(resolved);
    // The home folder itself may lie behind a link (/home -> /var/home): it is the trusted root, so
    // the Trash is given from it whenever the resolved Trash lies below the resolved home.
    const QString resolvedHome = resolvedPath(cleanHome);
    const QString belowHome = given.startsWith(cleanHome + "/") ? given.mid(cleanHome.size()) : QString();
    if (resolved == given || (!belowHome.isEmpty() && resolved == resolvedHome + belowHome))
        return {given, cleanHome, top};  // no link on the way to the Trash (the home's own aside)
    if (!resolvedHome.isEmpty() && resolved.startsWith(resolvedHome + "/"))
        return {cleanHome + resolved.mid(resolvedHome.size()), cleanHome, top};
    return {resolved, top.isEmpty() ? QStringLiteral("/") : top, top};
}

QList<TrashFolder> trashFolders(const QString& homeTrash, const QString& home) {
    QList<TrashFolder> folders{homeTrashFolder(homeTrash, home)};
    std::set<std::pair<dev_t, ino_t>> seen;
    if (const auto id = identityOf(folders[0].path)) seen.insert(*id);
    QStringList tops;
    for (const MountRow& row : mountRows().value_or(QList<MountRow>{}))
        if (row.type != "autofs") tops << row.point;
    std::sort(tops.begin(), tops.end());
    tops.removeDuplicates();
    for (const QString& top : std::as_const(tops)) {
        for (const QString& trash : existingTrashesOnVolume(top)) {
            // A volume mounted twice (a bind mount) shows one Trash at two places: it is one Trash.
            const auto id = identityOf(trash);
            if (!id || !seen.insert(*id).second) continue;
            folders.append({trash, top, top});
        }
    }
    return folders;
}

QList<TrashFolder> trashFolders() { return trashFolders(userTrashDirectory(), homeDirectory()); }

}  // namespace platform
