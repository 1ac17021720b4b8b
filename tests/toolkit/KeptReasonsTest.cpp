// SPDX-License-Identifier: GPL-3.0-or-later
// What a clean refused: unticked (a second try would be refused the same way), named with the
// reason the engine gave; what failed for the file system's reasons stays ticked for another try.

#include <gtest/gtest.h>

#include "core/CleanOutcome.h"
#include "core/ScannedItem.h"
#include "support/SentenceNames.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/SelectableList.h"

namespace {

TEST(KeptReasons, WhatACleanRefusedIsUntickedAndNamedWithItsReason) {
    const struct Case {
        const char* what;
        CleanItemStatus status;
        CleanItemReason reason;
        bool unticked;
        QString said;  // in the toast, after what went
        QString held = {};  // what a folder kept whole holds, as the engine said it
    } cases[] = {
        // Kept whole before anything went, in either mode: said once, with the mount it holds.
        {"a folder kept whole for a mount below it", CleanItemStatus::refused, CleanItemReason::holdsMount, true,
         " " + testenv::named(".npm") + " was kept: it holds a mounted folder: _cacache.", "holds a mounted folder: _cacache"},
        // Kept whole for the user's data it holds, said with what and where.
        {"a folder kept whole for the user's data", CleanItemStatus::refused, CleanItemReason::holdsUserData, true,
         " " + testenv::named(".npm") + " was kept: it holds mail: spool/Inbox.", "holds mail: spool/Inbox"},
        // A bind mount of the same disk is no other drive: a mount is said as a mounted folder.
        {"a folder holding a mount", CleanItemStatus::failed, CleanItemReason::holdsMount, true,
         " 1 item could not be removed and stays listed. Kept: " + testenv::named(".npm") + " holds a mounted folder."},
        {"a mount", CleanItemStatus::refused, CleanItemReason::mountPoint, true,
         " 1 item could not be removed and stays listed. Kept: " + testenv::named(".npm") +
             " is a mounted folder or lies beyond one."},
        // A full disk in Trash mode says why; room made, another try may go.
        {"no room for the Trash's record", CleanItemStatus::failed, CleanItemReason::noRoomInTrash, false,
         " 1 item could not be removed and stays listed. Kept: " + testenv::named(".npm") +
             " could not go to the Trash: its disk is full, with no room for the Trash's record of it."},
        {"the safety rules", CleanItemStatus::refused, CleanItemReason::notAdmitted, true,
         " 1 item could not be removed and stays listed. Kept: " + testenv::named(".npm") + " is kept by the safety rules."},
        {"the ignore list", CleanItemStatus::refused, CleanItemReason::onIgnoreList, true,
         " 1 item on your ignore list was kept."},
        {"changed since the scan", CleanItemStatus::refused, CleanItemReason::changedSinceScan, true,
         " 1 item could not be removed and stays listed. Kept: " + testenv::named(".npm") + " changed since the scan."},
        {"a busy entry: another try may go", CleanItemStatus::failed, CleanItemReason::error, false,
         " 1 item could not be removed and stays listed."},
    };
    const QString kept = "/home/me/.npm";
    const QString went = "/home/me/.cache/pip";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CleanResult result;
        CleanItemResult keptItem{kept, c.status, c.reason, 0};
        keptItem.heldCredential = c.held;
        result.itemResults << keptItem
                           << CleanItemResult{went, CleanItemStatus::removed, CleanItemReason::none, 4096};
        (c.status == CleanItemStatus::refused ? result.refusedItems : result.failedItems) << kept;
        result.freedBytes = 4096;
        CleanOutcome outcome;
        outcome.take({kept, went}, result);

        QList<ScannedItem> rows{ScannedItem(kept, 2'000'000, true, std::nullopt, ScanCategoryID::developerJunk,
                                            SafetyLevel::safe, true)};
        EXPECT_EQ(selection::untick(rows, outcome.refusedForGood()), c.unticked);
        EXPECT_EQ(rows[0].isSelected, !c.unticked);
        EXPECT_EQ(leftBehindSentence(outcome).toStdString(), c.said.toStdString());
    }
}

}  // namespace
