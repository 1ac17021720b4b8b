// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sentences a tool's toast says about a clean: its title, what went, and what it left in place.

#include <QHash>
#include <QList>
#include <QString>

#include "core/CleanOutcome.h"
#include "core/KeptItem.h"

// What a clean did with the bytes it freed, in its mode's words: "Moved 4.5 MB of build
// artifacts to Trash." (they are still on the disk, in the Trash) or "Permanently deleted 4.5 MB
// of build artifacts."; without `what`, "Moved 4.5 MB to Trash." Every cleaner's result says it so.
QString clearedSentence(const CleanOutcome& outcome, const QString& what = {});

// What the screen does with the rows of what a clean left: keeps them (unticked where refused), or
// lists what its scan after the clean finds, which may leave them out and name them in its note.
enum class LeftRows { kept, asRescanned };

// " 2 items could not be removed and stay listed: ⁨a⁩ because you do not have permission to remove
// it or something it holds; ⁨b⁩ because it changed since it was listed." (the cleaners' form; without
// "and stay listed" where the list is rescanned), with " 1 item on your ignore list was kept." first
// for what the ignore list kept (a scan no longer lists it) and " ⁨x⁩ was kept: it holds ..." for a
// folder kept whole; empty when nothing was left.
QString leftBehindSentence(const CleanOutcome& outcome, LeftRows rows = LeftRows::kept);

// " Left in place: ⁨a.iso⁩ because it changed since it was listed; ⁨b⁩ and ⁨c⁩, each because it is on
// your ignore list." naming every item left in place with its cause (the file tools' form); empty
// when nothing was left.
QString leftInPlaceSentence(const CleanOutcome& outcome);

// The one way a sentence names what stayed: "⁨a⁩ because <cause>; ⁨b⁩, ⁨c⁩ and 2 more, each because
// <cause>; 3 more for other reasons", grouped by cause (keptBecause) in the order met, each name
// isolated; an item whose cause is not known is named alone. Empty for no items.
QString namedWithCauses(const QList<CleanItemResult>& items);
// The same for what any act left, each item with its cause (a KeptItem's name is its exact text).
QString namedWithCauses(const QList<KeptItem>& items);
// Every item a clean left in place (the ignore list's, the refused, the changed, the failed),
// named with its cause as above; empty when nothing was left.
QString namedLeft(const CleanOutcome& outcome);
// What the clean said of one item it left, as a kept item: its last component and why.
KeptItem keptItemOf(const CleanItemResult& item);

// Why a clean keeps an item, as a clause: "the safety rules keep it", "it is reached through a
// symbolic link", "it changed since it was listed" (only for a real change), ... The one wording
// every list and toast gives a refusal in.
QString keptBecause(CleanItemReason reason);
// The same for one item of a clean, naming the secret a folder kept whole holds, or, for a failure
// of the file system, what the system answered ("you do not have permission to remove it or
// something it holds", "its disk is mounted read-only").
QString keptBecause(const CleanItemResult& item);
// Why the Trash of an item's disk did not take it, from the system's error (0: there is none of this
// user's there).
QString trashRefusal(int error);
// Why the entries of a Trash cannot be taken out of it, from the system's error
// (platform::trashKeepsEntries): "this Trash is on a disk mounted read-only".
QString trashEmptyingRefusal(int error);
// Whether the item's result knows more than that it could not be removed.
bool saysWhy(const CleanItemResult& item);
// What a system error (errno) that kept an item says, as a clause; empty for 0.
QString failureCause(int error);
// The system's own words for an error (errno) of any act, as a clause: "the system answered: no
// space left on device".
QString systemAnswered(int error);
// Why a clean keeps each path it refused for good (CleanOutcome::refusedForGood), by path, as a
// kept row says it: "it holds a mounted folder: data", "it is on your ignore list".
QHash<QString, QString> keptReasons(const CleanOutcome& outcome);
// The same for the engine's own result.
QHash<QString, QString> keptReasons(const CleanResult& result);

// A toast's title after a clean or removal, from what happened to what it was given: "AI Storage
// Cleaned" when nothing was left, "AI Storage Partly Cleaned" when some went and some stayed,
// "AI Storage Not Cleaned" when nothing went.
QString outcomeTitle(const QString& subject, const QString& done, qsizetype went, qsizetype left);
QString outcomeTitle(const QString& subject, const QString& done, const CleanOutcome& outcome);
