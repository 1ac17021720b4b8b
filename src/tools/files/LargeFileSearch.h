// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search behind the large files screen: the whole home folder, dot-folders included, and the
// user folders that lead elsewhere (a Downloads folder linked to a second disk is searched where
// it leads, resolved once). No link is followed below them and no mount inside them is entered,
// so nothing is offered that the deletion engine would refuse. A search that had to stop, or
// found more files than the list holds, says so.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/ScannedItem.h"

class SafetyGuard;

struct LargeFilesFound {
    LargeFilesFound() = default;
    LargeFilesFound(QList<ScannedItem> found) : items(std::move(found)) {}  // NOLINT: a complete search
    QList<ScannedItem> items;
    // What the list leaves out, for the screen; empty when the search was complete.
    QString partialNote;
};

struct LargeFileSearchLimits {
    qint64 minimumBytes = 0;
    qint64 maximumItems = 0;
    qint64 entryBudget = 0;  // entries looked at over all the folders
};

// The folders searched: the home folder, then every user folder that is not inside it once resolved.
QStringList largeFileSearchRoots(const QString& home, const QStringList& userFolders);

// Searches `roots` (already resolved), largest first, with the guard's listing test of one snapshot.
LargeFilesFound searchLargeFiles(const QStringList& roots, const LargeFileSearchLimits& limits,
                                 const SafetyGuard& guard);
