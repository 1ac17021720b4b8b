// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the disk lens view model reaches outside itself: the size scanner, the safety guard (its
// verdicts and its explanations), the deletion engine, the search index, the home folder, and the tool services. The application uses standard(); tests give their own.

#include <QList>
#include <QString>
#include <functional>

#include "core/ChosenDeletion.h"
#include "core/CleanResult.h"
#include "core/DeletionMode.h"
#include "core/DiskNode.h"
#include "core/SafetyEvaluation.h"
#include "core/SizeScanner.h"
#include "core/ScannedItem.h"
#include "shell/ToolServices.h"
#include "tools/disklens/DiskLensMediaSearch.h"

struct DiskLensEnvironment {
    std::function<QString()> homeDirectory;
    // Worker thread: a folder's tree `depth` levels deep, sized and sorted.
    std::function<DiskNode::Ptr(const QString& folder, int depth)> buildTree;
    // Worker thread: fills a (detached) folder node's children `depth` levels deep.
    std::function<void(const DiskNode::Ptr& folder, int depth)> populateChildren;
    // Worker thread: the deletion engine with the user's override (only protected places refused),
    // for items the user picked: into the Trash, or outright with their yes.
    std::function<CleanResult(const QList<ScannedItem>& items, const ChosenDeletion& how)> clean;
    std::function<bool(const QString& path)> isProtectedSystemPath;
    // What a file (exact bytes) is that keeps it from going when a tool, not the user, picked it:
    // the deletion engine's own judgement just before a removal (the size scanner's measure), so a
    // select-all leaves out what the engine would refuse. None for a file that is none.
    std::function<std::optional<HeldCredential>(const QByteArray& file)> fileHolds = [](const QByteArray& file) {
        return SizeScanner::shared().measureForRemoval(file, 1).holds;
    };
    // The guard's explanation of a place, for the inspector's badge; it calls locked whatever
    // isProtectedSystemPath refuses.
    std::function<SafetyEvaluation(const QString& path)> evaluate;
    // Worker thread: the guard's full rule set, for the informative risk tag of a deleted record.
    std::function<bool(const QString& path)> isSafeToDelete;
    DiskLensMediaSearch::IndexQuery indexQuery;  // worker thread
    // Worker thread: the Trash folders items are moved into (a move into one inside a held tree
    // moves bytes within that tree).
    std::function<QStringList()> trashFolders;
    ToolServices services;  // deletion mode, toasts, metrics refresh, sounds

    static DiskLensEnvironment standard();
};
