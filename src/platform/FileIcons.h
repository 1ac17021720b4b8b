// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Icons of files and folders as the desktop shows them.

#include <QIcon>
#include <QString>

namespace platform {

// The desktop's icon for the file or folder at `path`; the generic folder icon when nothing
// exists there any more.
QIcon iconForPath(const QString& path);

// The same for the entry at the exact bytes `path`: a name that is not UTF-8 is looked up as the
// entry it is (a file by its name, a folder as a folder), never through a re-encoded text that
// names nothing.
QIcon iconForEntry(const QByteArray& path);

// The same for an entry a walk recorded as a folder or not: what cannot be looked at now (a path
// longer than the kernel accepts, an entry gone since) is drawn by its name and that kind, never
// as a folder it is not.
QIcon iconForEntry(const QByteArray& path, bool isDirectory);

// The desktop's icon for a file named `name` (by its name alone, reading nothing from the disk),
// or the folder icon: for entries a walk found, which may be elsewhere by the time they are drawn.
QIcon iconForName(const QString& name, bool isDirectory);

// The generic folder icon.
QIcon genericFolderIcon();

}  // namespace platform
