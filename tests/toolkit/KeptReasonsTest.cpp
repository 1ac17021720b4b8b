// SPDX-License-Identifier: GPL-3.0-or-later
// What a clean refused: unticked (a second try would be refused the same way), named with the
// reason the engine gave; what failed for the file system's reasons stays ticked for another try.

#include <gtest/gtest.h>

#include <cerrno>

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
        int error = 0;      // the system's answer, where it gave one
    } cases[] = {
        // Kept whole before anything went, in either mode: said once, with the mount it holds.
        {"a folder kept whole for a mount below it", CleanItemStatus::refused, CleanItemReason::holdsMount, true,
         " " + testenv::named(".npm") + " was kept: it holds a mounted folder: _cacache.", "holds a mounted folder: _cacache"},
        // Kept whole for the user's data it holds, said with what and where.
        {"a folder kept whole for the user's data", CleanItemStatus::refused, CleanItemReason::holdsUserData, true,
         " " + testenv::named(".npm") + " was kept: it holds mail: spool/Inbox.", "holds mail: spool/Inbox"},
        // A bind mount of the same disk is no other drive: a mount is said as a mounted folder.
        {"a folder holding a mount", CleanItemStatus::failed, CleanItemReason::holdsMount, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") + " because a folder is mounted inside it."},
        {"a mount", CleanItemStatus::refused, CleanItemReason::mountPoint, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") +
             " because it is a mounted folder or lies beyond one."},
        // A full disk in Trash mode says why; room made, another try may go.
        {"no room for the Trash's record", CleanItemStatus::failed, CleanItemReason::noRoomInTrash, false,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") +
             " because its disk is full, with no room for the Trash's record of it."},
        {"the safety rules", CleanItemStatus::refused, CleanItemReason::notAdmitted, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") +
             " because the safety rules keep it or something it holds."},
        {"the ignore list", CleanItemStatus::refused, CleanItemReason::onIgnoreList, true,
         " 1 item on your ignore list was kept."},
        {"changed since the scan", CleanItemStatus::refused, CleanItemReason::changedSinceScan, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") + " because it changed since it was listed."},
        {"a failure the system gave no reason for: another try may go", CleanItemStatus::failed, CleanItemReason::error,
         false, " 1 item could not be removed and stays listed: " + testenv::named(".npm") + "."},
        // What the system answered is said; a busy entry may go on another try, no permission does not.
        {"a busy entry", CleanItemStatus::failed, CleanItemReason::error, false,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") + " because it is in use.", {}, EBUSY},
        {"no permission", CleanItemStatus::failed, CleanItemReason::error, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") +
             " because you do not have permission to remove it or something it holds.", {}, EACCES},
        {"a read-only disk", CleanItemStatus::failed, CleanItemReason::error, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") +
             " because its disk is mounted read-only.", {}, EROFS},
        // The Trash of its disk is another user's: the Trash is named as the cause, not the item.
        {"a Trash this user may not write", CleanItemStatus::failed, CleanItemReason::trashNotWritable, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") +
             " because you may not write to the Trash of its disk (it belongs to another user, or its permissions keep "
             "you out).", {}, EACCES},
        {"no Trash of this user's on its disk", CleanItemStatus::failed, CleanItemReason::trashNotWritable, true,
         " 1 item could not be removed and stays listed: " + testenv::named(".npm") +
             " because its disk has no Trash you may use (none could be made there, or the one there belongs to another "
             "user)."},
    };
    const QString kept = "/home/me/.npm";
    const QString went = "/home/me/.cache/pip";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CleanResult result;
        CleanItemResult keptItem{kept, c.status, c.reason, 0};
        keptItem.heldCredential = c.held;
        keptItem.error = c.error;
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
        // The row says the same cause the toast does.
        if (c.unticked && c.held.isEmpty() && c.reason != CleanItemReason::onIgnoreList) {
            EXPECT_TRUE(c.said.contains(keptReasons(outcome).value(kept))) << keptReasons(outcome).value(kept).toStdString();
        }
    }
}

// Every sentence of what stayed names it and its cause: grouped by cause, two names each, the rest
// counted, each name isolated so it cannot turn the sentence around.
TEST(KeptReasons, WhatStayedIsNamedWithItsCauseGroupedAndCounted) {
    auto failed = [](const QString& name, int error) {
        CleanItemResult item{"/home/me/Downloads/" + name, CleanItemStatus::failed, CleanItemReason::error, 0};
        item.error = error;
        return item;
    };
    auto refused = [](const QString& name, CleanItemReason reason) {
        return CleanItemResult{"/home/me/Downloads/" + name, CleanItemStatus::refused, reason, 0};
    };
    using testenv::named;
    const QString noPermission = "you do not have permission to remove it or something it holds";
    const struct Case {
        const char* what;
        QList<CleanItemResult> items;
        QString said;
    } cases[] = {
        {"nothing", {}, ""},
        {"one", {failed("a.iso", EACCES)}, named("a.iso") + " because " + noPermission},
        {"two of one cause", {failed("a.iso", EACCES), failed("b.iso", EACCES)},
         named("a.iso") + " and " + named("b.iso") + ", each because " + noPermission},
        {"four of one cause: two named, the rest counted",
         {failed("a", EACCES), failed("b", EACCES), failed("c", EACCES), failed("d", EACCES)},
         named("a") + ", " + named("b") + " and 2 more, each because " + noPermission},
        {"causes in the order met",
         {failed("a", EROFS), refused("b", CleanItemReason::onIgnoreList), failed("c", EROFS)},
         named("a") + " and " + named("c") + ", each because its disk is mounted read-only; " + named("b") +
             " because it is on your ignore list"},
        {"no cause known: named alone", {failed("a", 0)}, named("a")},
        {"past three causes, counted",
         {failed("a", EACCES), failed("b", EROFS), failed("c", EBUSY), refused("d", CleanItemReason::throughLink),
          refused("e", CleanItemReason::mountPoint)},
         named("a") + " because " + noPermission + "; " + named("b") + " because its disk is mounted read-only; " +
             named("c") + " because it is in use; 2 more for other reasons"},
        // A name that would turn the sentence around stays inside its isolation.
        {"a right-to-left override", {failed(QString("evil") + QChar(0x202E) + "gpj.exe", EACCES)},
         QChar(0x2068) + QString("evil\\u202Egpj.exe") + QChar(0x2069) + " because " + noPermission},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namedWithCauses(c.items).toStdString(), c.said.toStdString());
    }
}

// Folders kept whole for the same kind of holding are one sentence, grouped by what they hold in
// the order the clean was given them, so a toast's few lines keep room for the later causes.
TEST(KeptReasons, FoldersKeptWholeForOneKindAreOneGroupedSentence) {
    CleanOutcome outcome;
    for (const auto& [name, held] : {std::pair{"a", "holds a private key: id_rsa"}, std::pair{"b", "holds mail: Inbox"},
                                     std::pair{"c", "holds a private key: server.pem"}}) {
        const QString path = QStringLiteral("/home/me/.cache/") + name;
        outcome.refused << path;
        outcome.keptWhole.insert(path, held);
    }
    EXPECT_EQ(leftBehindSentence(outcome).toStdString(),
              (" 3 folders were kept whole: " + testenv::named("a") + " and " + testenv::named("c") +
               ", each because it holds a private key; " + testenv::named("b") + " because it holds mail.")
                  .toStdString());
}

// The file tools say every item they left in place by name, with its cause.
TEST(KeptReasons, TheFileToolsNameWhatTheyLeftInPlace) {
    CleanOutcome outcome;
    outcome.failed << "/home/me/Downloads/big.iso";
    outcome.errors.insert("/home/me/Downloads/big.iso", EACCES);
    outcome.ignored << "/home/me/Downloads/keep.iso";
    outcome.changed << "/home/me/Downloads/moved.iso";
    EXPECT_EQ(leftInPlaceSentence(outcome).toStdString(),
              (" Left in place: " + testenv::named("keep.iso") + " because it is on your ignore list; " +
               testenv::named("moved.iso") + " because it changed since it was listed; " + testenv::named("big.iso") +
               " because you do not have permission to remove it or something it holds.")
                  .toStdString());
    EXPECT_EQ(leftInPlaceSentence(CleanOutcome{}), QString());
}

}  // namespace
