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
#include "platform/files/TreeWalk.h"

namespace platform {
namespace {

using MountRow = MountTableRow;

// The mount points of a mount table's text with their file system types; none when unreadable.
std::optional<QList<MountRow>> mountRows(const std::optional<QByteArray>& text) {
    if (!text) return std::nullopt;
    return parseMountTable(*text);
}

std::optional<std::pair<dev_t, ino_t>> identityOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

bool holdsOrIs(const QString& folder, const QString& inside) {
    return !folder.isEmpty() && !inside.isEmpty() &&
           (folder == inside || folder == QLatin1String("/") || inside.startsWith(folder + '/'));
}

// The user folders of `home`, where the desktop names them and under their usual names, resolved.
QStringList resolvedUserFolders(const QString& home) {
    QStringList resolved;
    for (const QString& folder : everyUserFolder(home)) {
        const QString real = resolvedPath(folder);
        if (!real.isEmpty()) resolved << real;
    }
    return resolved;
}

// Whether the folder `resolved` holds only what a Trash holds: files/ and info/ as real folders,
// and the desktop's own records beside them (directorysizes, expunged/, metadata). An empty
// folder is a Trash not yet used.
bool isTrashShaped(const QString& resolved) {
    const auto entries = files::readFolder(QFile::encodeName(resolved));
    if (!entries) return false;
    for (const files::FolderEntry& entry : *entries) {
        const QByteArray name = QByteArray::fromStdString(entry.name);
        const bool folder = entry.kind == files::EntryKind::Directory;
        if ((name == "files" || name == "info" || name == "expunged") && folder) continue;
        if ((name == "directorysizes" || name == "metadata") && entry.kind == files::EntryKind::RegularFile) continue;
        return false;
    }
    return true;
}

// What the Trash at `given`, which a link leads to `resolved`, is not. A Trash not made yet below a
// linked folder (a dotfiles layout) is made where it leads; a link to nothing leads nowhere.
TrashRefusal refusalOfLinkedTrash(const QString& given, const QString& resolved, const QString& home) {
    struct stat st {};
    const bool exists = ::lstat(QFile::encodeName(resolved).constData(), &st) == 0;
    if (!exists && ::lstat(QFile::encodeName(given).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return TrashRefusal::leadsNowhere;
    if (holdsOrIs(resolved, home) || holdsOrIs(resolved, resolvedPath(home))) return TrashRefusal::leadsToHome;
    for (const QString& folder : resolvedUserFolders(home))
        if (holdsOrIs(resolved, folder)) return TrashRefusal::leadsToUserFolder;
    return !exists || isTrashShaped(resolved) ? TrashRefusal::none : TrashRefusal::leadsToNonTrash;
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

QString volumeTopOf(const QString& resolvedFolder) { return volumeTopOf(resolvedFolder, mountInfoText()); }

QString volumeTopOf(const QString& resolvedFolder, const std::optional<QByteArray>& mountinfo) {
    const auto rows = mountRows(mountinfo);
    if (!rows) return {};
    QString best;
    for (const MountRow& row : *rows) {
        const bool holds = row.point == "/" || resolvedFolder == row.point || resolvedFolder.startsWith(row.point + "/");
        if (holds && row.point.size() > best.size()) best = row.point;
    }
    return best;
}

TrashFolder homeTrashFolder(const QString& homeTrash, const QString& home) {
    return homeTrashFolder(homeTrash, home, mountInfoText());
}

TrashFolder homeTrashFolder(const QString& homeTrash, const QString& home, const std::optional<QByteArray>& mountinfo) {
    const QString given = QDir::cleanPath(homeTrash);
    const QString cleanHome = QDir::cleanPath(home);
    const QString resolved = resolvedPath(given);
    if (resolved.isEmpty()) return {given, cleanHome, QString()};
    const QString top = volumeTopOf(resolved, mountinfo);
    // The home folder itself may lie behind a link (/home -> /var/home): it is the trusted root, so
    // the Trash is given from it whenever the resolved Trash lies below the resolved home.
    const QString resolvedHome = resolvedPath(cleanHome);
    const QString belowHome = given.startsWith(cleanHome + "/") ? given.mid(cleanHome.size()) : QString();
    if (resolved == given || (!belowHome.isEmpty() && resolved == resolvedHome + belowHome)) {
        // No link on the way to the Trash (the home's own aside), unless the Trash is a link to
        // nothing, which resolves to itself.
        struct stat st {};
        if (::lstat(QFile::encodeName(given).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return {given, cleanHome, QString(), TrashRefusal::leadsNowhere};
        return {given, cleanHome, top};
    }
    if (const TrashRefusal refusal = refusalOfLinkedTrash(given, resolved, cleanHome); refusal != TrashRefusal::none)
        return {given, cleanHome, QString(), refusal};
    if (!resolvedHome.isEmpty() && resolved.startsWith(resolvedHome + "/"))
        return {cleanHome + resolved.mid(resolvedHome.size()), cleanHome, top};
    return {resolved, top.isEmpty() ? QStringLiteral("/") : top, top};
}

QList<TrashFolder> trashFolders(const QString& homeTrash, const QString& home) {
    return trashFolders(homeTrash, home, mountInfoText());
}

QList<TrashFolder> trashFolders(const QString& homeTrash, const QString& home,
                                const std::optional<QByteArray>& mountinfo) {
    QList<TrashFolder> folders;
    std::set<std::pair<dev_t, ino_t>> seen;
    const TrashFolder user = homeTrashFolder(homeTrash, home, mountinfo);
    if (user.refusal == TrashRefusal::none) {
        folders << user;
        if (const auto id = identityOf(user.path)) seen.insert(*id);
    }
    QStringList tops;
    for (const MountRow& row : mountRows(mountinfo).value_or(QList<MountRow>{}))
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
