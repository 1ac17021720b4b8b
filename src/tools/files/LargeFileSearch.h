// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search behind the large files screen: the whole home folder, dot-folders included, and the
// user folders that lead elsewhere (a Downloads folder linked to a second disk is searched where
// it leads, resolved once). No link is followed below them and no mount inside them is entered,
// so nothing is offered that the deletion engine would refuse. A search that had to stop, or
// found more files than the list holds, says so.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/ScannedItem.h"

class SafetyGuard;

struct LargeFilesFound {
    LargeFilesFound() = default;
    LargeFilesFound(QList<ScannedItem> found) : items(std::move(found)) {}  // NOLINT: a complete search
    QList<ScannedItem> items;
    // What the list leaves out, for the screen; empty when the search was complete.
    QString partialNote;
    // A listed file's other names (hard links the search met), by the listed name's exact bytes:
    // where the file still stands once that name goes.
    QHash<QByteArray, QList<QByteArray>> otherNames;
};

struct LargeFileSearchLimits {
    qint64 minimumBytes = 0;
    qint64 maximumItems = 0;
    qint64 entryBudget = 0;  // entries looked at over all the folders
};

// The folders searched: the home folder, then every user folder that is not inside it once resolved.
QStringList largeFileSearchRoots(const QString& home, const QStringList& userFolders);

// Searches `roots` (already resolved), largest first, with the guard's listing test of one snapshot.
// A file with several names is listed under the first the guard lists.
LargeFilesFound searchLargeFiles(const QStringList& roots, const LargeFileSearchLimits& limits,
                                 const SafetyGuard& guard);

// The row of a listed file whose listed name went: the first of `otherNames` that still stands as
// the very file the walk saw (reached from the walked folder without links, same device and inode)
// and that the guard lists now, with the file's figures as they are now; none when none does.
// Reads the disk: call it from a worker.
std::optional<ScannedItem> survivingName(const ScannedItem& gone, const QList<QByteArray>& otherNames,
                                         const SafetyGuard& guard);
