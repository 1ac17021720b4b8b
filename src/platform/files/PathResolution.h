// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers where a path really leads: symbolic links resolved as far as the path exists, the
// parent folder resolved with the last component kept as is, and whether a folder is a mount point.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace platform {

// The path with "." and ".." handled and every symbolic link in its existing part resolved; the
// part that does not exist is appended lexically. Relative or empty paths give an empty string.
QString resolvedPath(const QString& path);

// The path's parent folder resolved as by resolvedPath, followed by the path's own last component
// unchanged (a link at the end stays the link). "/" stays "/". Relative or empty gives "".
QString pathWithResolvedParent(const QString& path);

// Where the link at the absolute `path` leads, as the file system follows it: a relative link's
// text is taken from the folder the link really lies in (a folder reached through a link, as
// `~/.config` linked into a dotfiles repository, has another parent than its path names), every
// link and ".." resolved as far as the target exists. Empty when `path` is no link.
QString linkDestination(const QString& path);

// True when the path (not followed if it is a link) is the root of a mount, a bind mount of a
// folder of the same file system included, or is "/". False when it does not exist.
bool isMountPoint(const QString& path);

// The mount points of this process's mount table (/proc/self/mountinfo), bind mounts included;
// none when the table cannot be read.
std::optional<QSet<QString>> mountPointsFromTable();

// This process's mount table as the kernel writes it (/proc/self/mountinfo); none when unreadable.
std::optional<QByteArray> mountInfoText();

// A mount point as the kernel writes it in a mount table, its octal escapes ("\040" for a
// blank) decoded into the name's own bytes.
QByteArray decodeMountPoint(QByteArrayView field);

// One row of a mountinfo text: its mount point (fifth field, octal escapes decoded) and the file
// system type after the " - " separator (empty when the row has none).
struct MountTableRow {
    QString point;
    QByteArray type;
};
// The rows of a mountinfo text whose mount point is a full path, in the table's order.
QList<MountTableRow> parseMountTable(const QByteArray& text);
// The mount points listed in a mountinfo text.
QSet<QString> parseMountInfo(const QByteArray& text);

}  // namespace platform
