#pragma once
// Removes files, links and whole folders without ever following a symbolic link: every step is
// taken relative to an open folder with O_NOFOLLOW, so a folder swapped for a link mid-way cannot
// redirect the removal, and the walk never crosses into another mounted file system.

#include <QString>

namespace platform {

// Removes the entry at the absolute `path`: a link as the link, a file, or a folder with all its
// contents. The folders leading to it are resolved first and then opened one by one without
// following links. True when nothing is left at `path`; false on any failure (what could be
// removed is removed, the rest stays).
bool removePath(const QString& path);

// Removes the entry `name` of the open folder `folderFd` as above. The walk stays on the file
// system of `folderFd`.
bool removeEntryAt(int folderFd, const QByteArray& name);

// Opens the folder at the absolute `path` (whose own links must already be resolved) walking one
// component at a time with O_NOFOLLOW; -1 when any component is missing, not a folder or a link.
// `pathOnly` opens it with O_PATH (enough for the *at calls, not for listing). The caller closes it.
int openFolderWithoutLinks(const QString& path, bool pathOnly);

// Splits an absolute path into its parent folder with links resolved and its own last component
// (kept as is). False for "/", relative paths, "." or ".." as last component, or a parent that
// does not exist.
bool splitResolvedParent(const QString& path, QString* parent, QByteArray* name);

// Clears the immutable attribute of the file or folder itself (never of a link's target, never
// of its contents) where the file system and the process's rights allow; failures are ignored.
void clearImmutableFlag(const QString& path);

}  // namespace platform
