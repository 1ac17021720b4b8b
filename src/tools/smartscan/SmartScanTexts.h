// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every rule of the smart scan that decides a text, a symbol or whether a control acts: the hero's
// faces, the results header, the clean button, the select-all bar, the category checkboxes, and the
// toast and ledger note a clean leaves behind.

#include <QString>

#include "core/DeletionMode.h"
#include "toolkit/CleanSelection.h"
#include "tools/smartscan/CategoryScanResult.h"

namespace SmartScanTexts {

inline const QString readyStatus = "Ready to inspect your computer's health";
inline const QString systemJunkStatus = "Analyzing system & application caches...";
inline const QString developerStatus = "Analyzing build artifacts & temporary project caches...";
inline const QString leftoversStatus = "Hunting orphaned application residue across 9 system domains...";
inline const QString trashStatus = "Calculating Trash storage...";
inline const QString completeStatus = "Diagnostic complete. Review items below before cleaning.";
inline const QString ledgerCategory = "Zeruv Iror";
// A Trash entry that arrived after the scan (what a clean in Trash mode just moved there): listed
// as the Trash holds it, neither found by the scan nor offered until the next one.
inline const QString movedSinceScan = "Moved to the Trash after the scan: Rescan to offer it for emptying";

// The note of an entry left in place because it holds a credential ("holds a private key: x.pem")
// or is one ("is a private key").
QString keptWhole(const QString& heldCredential);

QString heroIconName(bool isScanning);
QString heroTitle(bool isCleaning, bool isScanning);
QString heroSubtitle(bool isCleaning, bool isScanning, const QString& statusMessage);
// The progress fraction as a whole percentage, cut, not rounded ("45%").
QString percentText(double progress);

// The results header says what the scan found and, apart, how much of it is selected: found
// items left unticked are still found ("8.4 MB Cleanable Space Found", "Zero KB selected").
// Nothing offered is "tidy" only when the scan held nothing back (`heldBack`: a card names what a
// rule or a bound kept, or lists a row it keeps) and the Trash lists nothing a clean moved there
// since the scan (`movedToTrash`: offered for emptying after a Rescan).
QString headerTitle(qint64 scannedBytes);
QString headerSubtitle(qint64 selectedBytes, qint64 scannedBytes, bool heldBack = false, bool movedToTrash = false);
QString cleanButtonTitle(bool isCleaning, qint64 selectedBytes);
QString cleanButtonIcon(DeletionMode mode);
bool cleanButtonEnabled(bool isCleaning, qint64 selectedBytes);

// Whether everything scanned is selected (compares bytes; nothing scanned is never all selected).
bool allSelected(qint64 selectedBytes, qint64 scannedBytes);
QString selectAllTitle(qint64 selectedBytes, qint64 scannedBytes);
QString selectAllIcon(qint64 selectedBytes, qint64 scannedBytes);
QString selectionCountText(int selectedCount, qint64 selectedBytes);

QString checkboxIcon(bool checked);
// A category's checkbox: ticked when all of it is selected, the partial mark when some of it is,
// empty when none is (compared in bytes, as the select-all bar is).
QString categoryCheckboxIcon(qint64 categorySelectedBytes, qint64 categoryTotalBytes);

// Under a category's list when it shows only its largest rows: how many more items it holds and
// their size ("1,234 more items (5.2 GB) not listed; selecting the category includes them").
QString moreItemsNote(qsizetype hiddenCount, qint64 hiddenBytes);
// A category counts as checked while something of it with a size is selected.
bool categoryChecked(qint64 categorySelectedBytes);

// The ledger note of a clean in a mode.
QString ledgerNotes(DeletionMode mode);

// What a clean tells the user: `others` went the way of the mode, `trash` (what was already in a
// Trash) was deleted outright in either mode; items left behind make it a failure.
struct CleanToast {
    QString title;
    QString message;
    bool isSuccess = true;
    bool operator==(const CleanToast&) const = default;
};
CleanToast cleanToast(DeletionMode mode, const CleanOutcome& others, const CleanOutcome& trash);

// The line under a result row: its label and, when removing it frees less than its size, why.
QString itemNote(const ScannedItem& item);
// The note under a category's card: what it leaves alone and, when cleaning it frees less than
// its items hold, why.
QString categoryNote(const CategoryScanResult& result);

// A card's badge and the promise under its title, drawn from its rows: while it lists a row it
// keeps (a folder holding the user's data or a sign-in, one the removal's rule keeps), it promises
// no safety over it and says that such rows stay.
SafetyLevel cardSafety(const CategoryScanResult& result);
QString cardGuarantee(const CategoryScanResult& result);

QString permanentAlertTitle();
// What the confirmation says before a clean that cannot be undone: a permanent clean of
// `selectedBytes`, or, in the Trash mode, the `trashBytes` of Trash items that go for good, of
// which `trashFreeableBytes` (negative: all) frees space; both are said when they differ. Then the
// largest of what goes for good (`forGood`), each with what it holds.
QString permanentAlertMessage(qint64 selectedBytes, DeletionMode mode = DeletionMode::permanentDelete,
                              qint64 trashBytes = 0, qint64 trashFreeableBytes = -1,
                              const QList<ScannedItem>& forGood = {});

}  // namespace SmartScanTexts
