// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/FilesScreenRules.h"

#include "toolkit/IrreversibleQuestions.h"

#include <QLocale>
#include <algorithm>
#include <QStringList>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"

namespace FilesScreenRules {

namespace {
// Every mode other than moveToTrash takes the permanent wording in the texts below.
bool toTrash(DeletionMode mode) { return mode == DeletionMode::moveToTrash; }
}  // namespace

QString shownName(const ScannedItem& item) { return PathText::visibleName(item.name); }
// The path goes through the same escaping as the name, so a path with a line break still shows on
// one line.
QString shownPath(const ScannedItem& item) { return PathText::visibleName(item.path); }

DuplicateContent duplicateContent(bool isLoading, bool hasFilteredGroups) {
    // Loading comes first, so during a rescan the loading state shows even when groups exist.
    if (isLoading) return DuplicateContent::loading;
    return hasFilteredGroups ? DuplicateContent::results : DuplicateContent::empty;
}

QString duplicateSubtitle(const std::optional<QDateTime>& lastScanned) {
    return "Byte-for-byte duplicate detection \u2022 " + Formatters::formatLastUpdated(lastScanned);
}

QString duplicateLoadingText(const QString& targetName) {
    return "Scanning " + targetName + " with byte-by-byte verification...";
}

QString duplicateProgressText(const DuplicateScanProgress& p) {
    QLocale c = QLocale::c();
    // The C locale omits group separators by default; clearing its options turns grouping on, so
    // 1200 shows as "1,200".
    c.setNumberOptions({});  // thousands grouped: "1,200"
    switch (p.stage) {
        case DuplicateScanProgress::Stage::walking:
            // Before the walk has seen anything the text is empty rather than "Looked at 0 items".
            return p.entriesSeen > 0 ? QString("Looked at %1 %2")
                                           .arg(c.toString(p.entriesSeen),
                                                Formatters::nounFor(p.entriesSeen, QStringLiteral("item"), QStringLiteral("items")))
                                     : QString();
        case DuplicateScanProgress::Stage::comparing:
            return QString("Comparing %1 %2 of equal size \u00B7 %3 read")
                .arg(c.toString(p.filesToHash), Formatters::nounFor(p.filesToHash, "file", "files"),
                     Formatters::formatBytes(p.bytesHashed));
        case DuplicateScanProgress::Stage::hashing:
            return QString("Hashed %1 of %2 %3 \u00B7 %4 of %5")
                .arg(c.toString(p.filesHashed), c.toString(p.filesToHash),
                     Formatters::nounFor(p.filesToHash, "file", "files"), Formatters::formatBytes(p.bytesHashed),
                     Formatters::formatBytes(p.bytesToHash));
    }
    // Reached only for a stage value outside the three cases handled above.
    return {};
}

QString duplicateEmptyTitle(const QString& targetName, bool systemFolder, bool keptOut) {
    // A system folder's title wins over `keptOut`, whatever its value.
    if (systemFolder) return "System folders are not searched: " + targetName + " holds the system's own files";
    return (keptOut ? "No duplicate files listed in " : "No duplicate files found in ") + targetName;
}

QString duplicateEmptyMessage(const QString& keptOutNote) {
    // Any kept-out note replaces the tidy line, since the search left something unshown.
    if (!keptOutNote.isEmpty()) return keptOutNote;
    return QStringLiteral("Your files in this directory are tidy and contain no redundant identical copies.");
}

QString duplicateIgnoredNote(int ignoredCopies) {
    // Zero or negative counts give an empty note, so the kept-out note has nothing from the ignore
    // list.
    if (ignoredCopies <= 0) return {};
    using Formatters::nounFor;
    return Formatters::counted(ignoredCopies, QStringLiteral("duplicate file"), QStringLiteral("duplicate files")) +
           QStringLiteral(" on your ignore list ") + nounFor(ignoredCopies, QStringLiteral("is"), QStringLiteral("are")) +
           QStringLiteral(" not listed: the ignore list keeps ") +
           nounFor(ignoredCopies, QStringLiteral("it"), QStringLiteral("them")) + QStringLiteral(".");
}

QString duplicateLeftOutSetsNote(int secretSets, int keptSets) {
    // Negative counts count as zero; for example, secretSets 1 and keptSets 2 give 3 sets with
    // both reasons joined by a semicolon.
    const int sets = std::max(0, secretSets) + std::max(0, keptSets);
    if (sets == 0) return {};
    using Formatters::nounFor;
    QStringList why;
    // Each reason's verb agrees with its own count: "1 holds", "2 hold".
    if (secretSets > 0)
        why << QString::number(secretSets) + nounFor(secretSets, QStringLiteral(" holds"), QStringLiteral(" hold")) +
                   QStringLiteral(" a password, key or other secret, which is never offered for removal");
    if (keptSets > 0)
        why << QString::number(keptSets) + nounFor(keptSets, QStringLiteral(" is"), QStringLiteral(" are")) +
                   QStringLiteral(" kept by the safety rules (a program's settings or data)");
    return Formatters::counted(sets, QStringLiteral("set"), QStringLiteral("sets")) +
           QStringLiteral(" of identical files ") + nounFor(sets, QStringLiteral("is"), QStringLiteral("are")) +
           QStringLiteral(" not listed: ") + why.join(QStringLiteral("; ")) + u'.';
}

QString duplicateKeptOutNote(int ignoredCopies, const QString& linksUnread, int secretSets, int keptSets) {
    // The parts are passed in this fixed order: ignore list, sets left out whole, then unread
    // links.
    return Formatters::sentences(
        {duplicateIgnoredNote(ignoredCopies), duplicateLeftOutSetsNote(secretSets, keptSets), linksUnread});
}

QString duplicateSelectionSummary(qint64 reclaimableBytes, int selectedFiles) {
    // For example, "1.2 GB selected across 3 duplicate files".
    return Formatters::formatBytes(reclaimableBytes) + " selected across " +
           Formatters::counted(selectedFiles, "duplicate file", "duplicate files");
}

QString duplicateDeletionNote(DeletionMode mode) {
    return toTrash(mode) ? "Selected duplicate copies will be moved safely to the Trash."
                         : "Selected duplicate copies will be deleted permanently. This cannot be undone.";
}

QString duplicateCleanTitle(DeletionMode mode) {
    return toTrash(mode) ? "Move Duplicates to Trash" : "Delete Duplicates Permanently";
}

QString duplicateBusyLabel(DeletionMode mode) {
    return toTrash(mode) ? "Moving to Trash..." : "Deleting Permanently...";
}

QString duplicateGroupSummary(const DuplicateGroup& group) {
    // The copy count and bullet lead both forms of the line.
    const QString copies = Formatters::counted(group.files.size(), "copy", "copies") + " \u2022 ";
    qint64 total = 0;
    bool alike = true;
    for (const ScannedItem& file : group.files) {
        total += file.size;
        alike = alike && file.size == group.files.first().size;
    }
    // The empty check keeps first() from running on no files; an empty group falls through and
    // reports its zero total "in all".
    if (alike && !group.files.isEmpty()) return copies + Formatters::formatBytes(group.files.first().size) + " each on disk";
    return copies + Formatters::formatBytes(total) + " on disk in all";
}

QString duplicateGroupTitle(const QString& firstFileName, bool hasFiles) {
    return hasFiles ? firstFileName : "Duplicate Group";
}

// Matches by substring and case-sensitively, so any note containing "Original" counts.
bool isOriginalNote(const QString& note) { return note.contains("Original"); }

QString modifiedLine(const std::optional<QDateTime>& modified) {
    if (!modified) return {};
    const QLocale locale;
    // The date and time are shown in local time in the locale's short forms.
    const QDateTime local = modified->toLocalTime();
    return "Modified: " + locale.toString(local.date(), QLocale::ShortFormat) + " " +
           locale.toString(local.time(), QLocale::ShortFormat);
}

QString keptNote(const ScannedItem& item) {
    // A held credential wins over `keptBecause`; its text reads on from "it", as the rest of a
    // sentence.
    if (item.heldCredential) return QStringLiteral("Left in place: it ") + *item.heldCredential;
    if (item.keptBecause) return QStringLiteral("Left in place: ") + *item.keptBecause;
    return {};
}

QString duplicateDetailLine(const ScannedItem& file) {
    QStringList parts;
    // The kept note is skipped when the row's detail note already holds the same text.
    if (const QString kept = keptNote(file); !kept.isEmpty() && file.detailNote != kept) parts << kept;
    if (const QString modified = modifiedLine(file.dateModified); !modified.isEmpty()) parts << modified;
    if (const QString freed = file.freedNote(); !freed.isEmpty()) parts << freed;
    // Only non-empty parts were added, so the bullets never stand next to each other or at an end.
    return parts.join(QStringLiteral(" \u2022 "));
}

QString largeFileNote(const ScannedItem& item) {
    // A detail note wins over everything else, even a kept note.
    if (item.detailNote) return *item.detailNote;
    if (item.isKept()) return keptNote(item);
    const QString freed = item.freedNote();
    // With only one of kind and freed note, that one is shown alone (possibly empty); with both,
    // they are joined by a bullet.
    if (item.heldKind.isEmpty() || freed.isEmpty()) return item.heldKind.isEmpty() ? freed : item.heldKind;
    return item.heldKind + QStringLiteral(" \u2022 ") + freed;
}

bool showsBottomBar(int selectedFiles) { return selectedFiles >= 1; }

QString permanentDeletionTitle() { return QStringLiteral("Confirm Permanent Deletion"); }
QString permanentDeletionButton() { return QStringLiteral("Delete Permanently"); }
QString permanentDeletionMessage(int files, qint64 bytes, const QList<ScannedItem>& named) {
    // The sentence after the count agrees with it: "1 file ... It does not go", "3 files ... They do not go".
    const QString said = QStringLiteral("%1 (%2) will be deleted permanently. %3 not go to the Trash and cannot be restored.")
                             .arg(Formatters::counted(files, QStringLiteral("file"), QStringLiteral("files")),
                                  Formatters::formatBytes(bytes),
                                  Formatters::nounFor(files, QStringLiteral("It does"), QStringLiteral("They do")));
    QList<IrreversibleQuestions::QuestionEntry> entries;
    // Each named item becomes one entry; with no entry lines the count sentence stands alone, else
    // the lines follow after a blank line.
    for (const ScannedItem& item : named) entries << IrreversibleQuestions::entryOf(item);
    const QString lines = IrreversibleQuestions::entryLines(entries);
    return lines.isEmpty() ? said : said + QStringLiteral("\n\n") + lines;
}

QString largeFilesEmptyTitle(bool hasSearched, bool someNotListed) {
    if (!hasSearched) return QStringLiteral("Ready to Scan for Large Files");
    // Only after a search does `someNotListed` matter; before one the invitation is shown whatever
    // it says.
    return someNotListed ? QStringLiteral("No Large Files Listed in Your Home Folder")
                         : QStringLiteral("No Large Files Left in Your Home Folder");
}

LargeFilesContent largeFilesContent(bool isLoading, bool hasItems, bool hasFilteredItems) {
    // Loading wins; then no items at all is empty, while items all hidden by the filter is
    // noMatch.
    if (isLoading) return LargeFilesContent::loading;
    if (!hasItems) return LargeFilesContent::empty;
    return hasFilteredItems ? LargeFilesContent::list : LargeFilesContent::noMatch;
}

QString largeFilesSubtitle(const std::optional<QDateTime>& lastScanned) {
    return "Identify forgotten huge videos, archives, and files \u2022 " + Formatters::formatLastUpdated(lastScanned);
}

QString largeFilesCount(int ticked, int shown, qint64 selectedBytes) {
    // For example, "3 of 20 selected (1.2 GB)".
    return QString("%1 of %2 selected (%3)").arg(ticked).arg(shown).arg(Formatters::formatBytes(selectedBytes));
}

QString selectAllTitle(bool all) { return all ? "Deselect All" : "Select All"; }

QString selectAllIcon(bool all, qint64 selectedBytes) {
    // A partial selection is judged by bytes, so ticked files that total zero bytes show the plain
    // square.
    if (all) return "checkmark.square.fill"_sym;
    return selectedBytes >= 1 ? "minus.square.fill"_sym : "square"_sym;
}

QString largeFilesDeletionNote(DeletionMode mode) {
    return toTrash(mode) ? "Selected files will be moved safely to the Trash."
                         : "Selected files will be deleted permanently. This cannot be undone.";
}

QString largeFilesCleanTitle(DeletionMode mode) {
    return toTrash(mode) ? "Move Selected to Trash" : "Delete Selected Permanently";
}

QString largeFilesDate(const std::optional<QDateTime>& modified) {
    if (!modified) return {};
    // Date only, in local time, unlike modifiedLine, which adds the time.
    return QLocale().toString(modified->toLocalTime().date(), QLocale::ShortFormat);
}

}  // namespace FilesScreenRules
