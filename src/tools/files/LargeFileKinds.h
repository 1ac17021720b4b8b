// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a large file is when it is a store of the user's own that looks like any other big file (a
// database, a backup repository's pack, a disk image, a mailbox), so that its row says so and it
// is picked knowingly, by hand. Told by its name first, then by where it lies (a backup
// repository's own marks beside its packs), and only where neither tells by its first bytes.

#include <QByteArray>
#include <QString>

namespace large_file_kinds {

enum class Kind { none, database, backupPack, diskImage, mailbox };

// The bytes a head is read to, enough for every signature below.
inline constexpr qint64 kHeadBytes = 128;

// What `name` (a file's last name) says, and whether the file's first bytes must be read for
// what it does not: a name of no kind a file type names (no extension, or one no kind table
// knows) may still be a database or a mailbox.
struct ByName {
    Kind kind = Kind::none;
    bool readHead = false;
};
ByName ofName(const QString& name);

// What the first bytes say: SQLite's header, a disk image's signature (qcow, VMDK, VDI, VHD,
// VHDX), a borg segment, an mbox's first "From " line with its message's first header.
Kind ofHead(const QByteArray& head);

// Whether the file at `path` is a pack of a backup repository by where it lies: restic's
// `data/<2 hex>/<64 hex>` below a folder holding `config` and `keys`, kopia's `p…`/`q…` blobs
// below a folder holding `kopia.repository.f`. Reads the repository's marks: call it only for a
// name shaped like a pack (isPackShaped).
bool isPackShaped(const QString& name);
bool liesInBackupRepository(const QString& path);

// The whole judgement of one file the search lists (its path as text); reads its head or its
// repository's marks only where its name leaves it open.
Kind ofFile(const QString& path);

// What a row says of it: "A database", "A backup repository's pack", "A disk image", "A mailbox";
// empty for none.
QString sentence(Kind kind);

}  // namespace large_file_kinds
