// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way to read a file this program did not write (desktop, autostart and unit files,
// property lists, Trash records, profile lists, add-on metadata, package records, theme indexes,
// the start of a file shown as a preview): opened without following a final link and without
// blocking, kept only when it is a regular file, read up to a limit fitting its kind. A FIFO, a
// socket, a device or a link to one is never read, so no reader waits or reads without end; the
// parser is handed bytes, never a path. `/proc` and `/sys` have their own readers.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/files/HeadsAhead.h"

namespace platform::files {

enum class OutsideKind {
    keyFile,         // desktop and autostart entries, unit files, profiles.ini, index.theme
    propertyList,    // Info.plist, autostart property lists
    addOnMetadata,   // an add-on's metadata.json
    trashRecord,     // a .trashinfo record
    packageRecords,  // dpkg's status, file lists and log; cargo's record of the crates it installed
    font,            // a font file drawn from
    ownSettings,     // this program's own settings file (and its lock), checked before Qt opens it
    removalJournal,  // this program's own record of removals, which its writer keeps within this kind's limit
    fontConfiguration,  // a file of the user's font configuration, checked before fontconfig reads it
    sessionSettings,    // a login shell's profile, what it sources, and environment.d's files
};

// What a link at the path's last component means.
enum class FinalLink {
    refused,  // nothing is read through it
    // The reader resolves it first and reads the file it names, which must itself be a regular
    // file: for places where a link is the usual form (Flatpak's exported launchers, entries
    // linked in from a dotfiles repository).
    resolved,
};

// What a read may do to the file's access time, which tells when a program was last started.
enum class AccessTime {
    keptWherePossible,  // left alone where the caller may ask so (its owner); else the read stamps it
    kept,               // left alone, always: a file only a stamping read could reach is not read
};

// The most bytes a file of `kind` may hold to be read at all: larger is not a real one.
qint64 outsideFileLimit(OutsideKind kind);

// Whether `path` holds no entry at all (a link counts as an entry, whatever it names).
bool isAbsent(const QString& path);

// The whole file at `path`; nothing when it is missing, a link (unless `link` says to resolve
// it), not a regular file, a file of the kernel's (/proc, /sys), unreadable or longer than its
// kind's limit.
std::optional<QByteArray> readOutsideFile(const QString& path, OutsideKind kind, FinalLink link = FinalLink::refused);
// The same for `name` inside the open folder `folderFd`.
std::optional<QByteArray> readOutsideFileAt(int folderFd, const QByteArray& name, OutsideKind kind);
// At most the first `bytes` bytes of the regular file at `path` (a header, the start of a
// preview); the file itself may be longer. Nothing as for readOutsideFile otherwise, and nothing
// when `accessTime` says it must stay and only a read that moves it could be made.
std::optional<QByteArray> readOutsideFileHead(const QString& path, qint64 bytes,
                                              AccessTime accessTime = AccessTime::keptWherePossible);
// The same for `name` inside the open folder `folderFd`; `failure`, when given, says why nothing was read.
std::optional<QByteArray> readOutsideFileHeadAt(int folderFd, const QByteArray& name, qint64 bytes,
                                                HeadFailure* failure = nullptr);

}  // namespace platform::files
