// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reaches a place from a trusted root (the home folder, or "/" outside it) one component at a
// time without following a link, so a folder swapped for a link, or a mount placed on the way,
// can never redirect what is removed or moved. Paths are bytes, exactly as the file system
// names them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/stat.h>

#include "platform/files/OwnedFd.h"

namespace platform {

enum class ReachFailure {
    none,
    invalidPath,   // relative, empty, "/", or holding "." or ".." components
    throughLink,   // a component below the trusted root is a symbolic link
    throughMount,  // a component below the home folder is a mount point
    missing,       // a folder on the way does not exist
    changed,       // the entry there is not the one a walk saw (another file, a link, a mount)
    other,         // any other error (not a folder, no permission)
};

// The trusted root a path is reached from: `home` when the path lies inside it, "/" otherwise.
QByteArray trustedRootFor(const QByteArray& path, const QByteArray& home);

// The path with repeated and trailing slashes dropped and "." and ".." applied lexically
// ("/a/b/../c/" -> "/a/c"). Relative or empty paths come back unchanged.
QByteArray lexicallyNormalisedBytes(const QByteArray& path);

struct ReachedParent {
    OwnedFd folder;     // the folder holding the entry (opened with O_PATH)
    QByteArray name;     // the entry's own name in it
    ReachFailure failure = ReachFailure::none;
};

// Opens the folder that holds the absolute, normalised `path`. The trusted root itself is opened
// following its own links (that is where the user's files are); each component below it is opened
// with O_NOFOLLOW | O_DIRECTORY. Below a trusted root other than "/" no component may be a mount point.
ReachedParent reachParent(const QByteArray& path, const QByteArray& trustedRoot);

// Whether an absolute path holds "." or ".." components.
bool hasDotComponents(const QByteArray& path);

// The components of `path` below `root` (none when the path is the root itself); false when the
// path does not lie at or below `root`.
bool componentsBelow(const QByteArray& path, const QByteArray& root, QList<QByteArray>* out);

// Walks from the open folder `start` down `components` (names, exact bytes), each opened with
// O_NOFOLLOW | O_DIRECTORY and refused when it is a link or a mount point; the last is opened
// readable when `lastForListing`, else with O_PATH.
OwnedFd descendWithoutLinksOrMounts(OwnedFd start, const QList<QByteArray>& components, bool lastForListing,
                                     ReachFailure* failure);

// Opens the folder at the absolute, normalised `path` the same way (the path itself included).
// `forListing` opens it readable (for listing) rather than O_PATH.
OwnedFd reachFolder(const QByteArray& path, const QByteArray& trustedRoot, bool forListing,
                     ReachFailure* failure = nullptr);

// True when the entry `name` of `folderFd` (not followed when a link) is the root of a mount,
// a bind mount of the same file system included. `st` is its lstat and `folder` the folder's.
bool isMountRootAt(int folderFd, const char* name, const struct stat& st, const struct stat& folder);

}  // namespace platform
