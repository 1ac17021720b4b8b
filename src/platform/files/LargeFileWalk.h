// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The large-file search over the tree walk: every regular file of at least a given allocated size
// below a folder, hidden entries included, each hard-linked file once. Links are never followed
// and no other mount is entered (a mount met inside is counted, never walked); depth is no limit.
// A walk that had to stop says so.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/files/EntryFacts.h"

namespace platform::files {

struct LargeFileHit {
    QByteArray nativePath;  // exact bytes
    QString path;           // the bytes decoded for the guard's rules (lossy where not UTF-8)
    quint64 device = 0;     // the file the walk saw
    quint64 inode = 0;
    qint64 allocatedSize = 0;
    qint64 logicalSize = 0;
    quint64 links = 1;  // its names, those the walk did not meet included
    std::optional<QDateTime> modified;
    RemovalMark mark = RemovalMark::none;  // its own mark (immutable, append-only), as the walk read it
    // The file's other names the walk met in folders it offers (hard links), exact bytes in path
    // order: where the file still stands once `nativePath` goes.
    std::vector<QByteArray> otherNames;
};

struct LargeFileWalkResult {
    std::vector<LargeFileHit> files;
    qint64 entriesSeen = 0;
    int mountsSkipped = 0;       // other file systems met inside the folder, not entered
    std::vector<QByteArray> mountPoints;  // where each of them is mounted (exact bytes), in path order
    int foldersUnreadable = 0;   // folders that could not be opened or listed
    bool stoppedAtBudget = false;  // the entry budget ran out before the walk was done
    bool rootReadable = false;
    int leftOut = 0;             // files large enough that lie in a folder the caller does not offer
};

struct WalkedFolder;
// Whether the files of a walked folder, open as `fd`, may be listed, given the answer for its
// parent (true for the walk's root): asked once per folder as the walk opens it, its parent
// first, on the walk's threads.
using FolderOffer = std::function<bool(const WalkedFolder& folder, int fd, bool parentOffers)>;

// Walks `root` (its own links resolved by the caller), stopping once it has read more than
// `entryBudget` entries. A file whose (device, inode) is in `seen` is skipped and every file taken is added to
// it, so several roots of one search list a file once. A file with several names is one hit, under
// the name first in path order, with the others kept beside it. With `offers`, the files of a folder it
// refuses are read (and counted in `leftOut`) but not listed.
LargeFileWalkResult findLargeFiles(const QByteArray& root, qint64 minAllocatedBytes, qint64 entryBudget,
                                   std::vector<std::pair<quint64, quint64>>* seen = nullptr,
                                   const FolderOffer& offers = {});

}  // namespace platform::files
