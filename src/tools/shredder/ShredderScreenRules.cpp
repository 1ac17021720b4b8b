// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredderScreenRules.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/PathText.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/IrreversibleQuestions.h"
#include "style/Formatters.h"

namespace ShredderScreenRules {

// The checks run in order, and the card wins only when there is a summary, no items and no run
// going. For example, {itemCount 0, isShredding false, hasSummary true} gives completionCard. Any
// item at all gives itemsList, even with a summary present, and otherwise the drop canvas shows.
Content content(const ScreenState& s) {
    if (s.hasSummary && s.itemCount == 0 && !s.isShredding) return Content::completionCard;
    if (s.itemCount > 0) return Content::itemsList;
    return Content::dropCanvas;
}

bool showsCountBadge(const ScreenState& s) { return s.itemCount > 0; }
// The selector hides only while a summary exists and the list is empty, which is the state in
// which content() shows the completion card unless a run is still going.
bool showsModeSelector(const ScreenState& s) { return !(s.hasSummary && s.itemCount == 0); }
bool showsClearList(const ScreenState& s) { return s.itemCount > 0 && !s.isShredding; }
bool showsProgressBar(const ScreenState& s) { return s.isShredding; }
// This uses the same condition as showsClearList: the bar shows only when there are items and no
// run is in progress.
bool showsBottomBar(const ScreenState& s) { return s.itemCount > 0 && !s.isShredding; }
bool showsRemoveButtons(const ScreenState& s) { return !s.isShredding; }
bool editingEnabled(const ScreenState& s) { return !s.isShredding; }

QString countBadge(int itemCount) { return Formatters::counted(itemCount, QStringLiteral("Item"), QStringLiteral("Items")); }

// NaN or infinite progress shows as "0%". Finite values are truncated toward zero rather than
// rounded and are not clamped, so 0.999 gives "99%", 1.0 gives "100%" and 1.5 gives "150%".
QString percentage(double progress) {
    const double value = std::isfinite(progress) ? progress : 0.0;
    return QString::number(qint64(std::trunc(value * 100.0))) + "%";
}

QString totalsLine(int itemCount, qint64 totalBytes) {
    return Formatters::counted(itemCount, QStringLiteral("item"), QStringLiteral("items")) + " selected (" +
           Formatters::formatBytes(totalBytes) + " on disk)";
}

QString confirmTitle(int itemCount) {
    return "Permanently Shred " + Formatters::counted(itemCount, QStringLiteral("Item"), QStringLiteral("Items")) + "?";
}

// The message is built from a head with the totals, then one method sentence chosen by how many
// files have names elsewhere, then the listed entries after a blank line.
QString confirmMessage(const QList<ShredItem>& items, ShredMethod method) {
    QList<IrreversibleQuestions::QuestionEntry> entries;
    qint64 files = 0;
    qint64 bytes = 0;
    // Each item adds exactly one entry. Its shown name comes from nativePath when that is set,
    // else from the exact bytes of its text path. A folder's detail is its file count, and a
    // file's detail is empty.
    for (const ShredItem& item : items) {
        // A folder holds its files; a file is what it is.
        entries << IrreversibleQuestions::QuestionEntry{
            PathText::visibleName(item.nativePath.isEmpty() ? PathText::exactBytes(item.path) : item.nativePath), item.size,
            item.isDirectory ? Formatters::counted(item.fileCount, QStringLiteral("file"), QStringLiteral("files")) : QString()};
        // fileCount and size are summed for every item, file or folder alike, so the head's file
        // count is whatever the items' fileCount fields add up to.
        files += item.fileCount;
        bytes += item.size;
    }
    const QString named = QStringLiteral("\n\n") + IrreversibleQuestions::entryLines(entries);
    const QString head = "Shreds " + Formatters::counted(items.size(), QStringLiteral("item"), QStringLiteral("items")) + ": " +
                         Formatters::counted(files, QStringLiteral("file"), QStringLiteral("files")) + ", " +
                         Formatters::formatBytes(bytes) + " on disk. ";
    const QString overwritten = " overwritten using " + ShredMethods::rawValue(method) +
                                ", then removed; this cannot be undone or recovered.";
    // A file with a name outside what is shredded keeps its data there: it is only unlinked, and
    // the question says so before the user agrees.
    const qint64 elsewhere = filesNamedElsewhere(items);
    // When no file has a name elsewhere, the message claims an overwrite for every file and never
    // mentions unlinking.
    if (elsewhere <= 0) return head + "Each file is" + overwritten + named;
    const QString onlyUnlinked =
        " another name (a hard link) outside what is shredded, so " +
        Formatters::nounFor(elsewhere, QStringLiteral("it is"), QStringLiteral("they are")) +
        " only unlinked here and " + Formatters::nounFor(elsewhere, QStringLiteral("its"), QStringLiteral("their")) +
        " data stays under that name, not overwritten.";
    // Using >= also covers a count of files elsewhere that exceeds files. With files 1 and
    // elsewhere 1, this branch reads "It has another name ... so it is only unlinked here ...".
    // With files 5 and elsewhere 2, the branch below reads "2 files have another name ... Each
    // other file is overwritten using ...".
    if (elsewhere >= files)
        return head + (files == 1 ? QStringLiteral("It has") : QStringLiteral("Each has")) + onlyUnlinked +
               " This cannot be undone." + named;
    return head + Formatters::counted(elsewhere, QStringLiteral("file has"), QStringLiteral("files have")) + onlyUnlinked +
           " Each other file is" + overwritten + named;
}

// A run with no attempted items is never complete. Every attempted item must be erased, none may
// have been removed without an overwrite, and none may be left in the list.
bool completedFully(const ShredCompletionSummary& s) {
    return s.attemptedCount > 0 && s.itemsCount == s.attemptedCount && s.removedWithoutOverwrite == 0 && s.leftCount == 0;
}

QString preRunNote(ShredMethod method) {
    // What the overwrite reaches and what it cannot: other names of a hard-linked file, and the old
    // blocks an SSD or a copy-on-write file system keeps elsewhere.
    return "Overwrites each file's data " + passesPhrase(method) +
           ", then removes it. Other hard links to a file keep its data; SSDs and copy-on-write file systems may keep "
           "older copies of its blocks.";
}

// The promise scans every method and keeps the largest pass count, so it names the strongest
// method's count and not the one currently chosen.
QString promise() {
    int most = 0;
    for (ShredMethod method : ShredMethods::allCases()) most = std::max(most, int(ShredMethods::passes(method).size()));
    return "Overwrites files up to " + Formatters::counted(most, QStringLiteral("time"), QStringLiteral("times")) +
           ", then removes them";
}

// One pass reads "once"; any other count, zero included, goes through the counted form, such as "3
// times".
QString passesPhrase(ShredMethod method) {
    const int passes = int(ShredMethods::passes(method).size());
    return passes == 1 ? QStringLiteral("once") : Formatters::counted(passes, QStringLiteral("time"), QStringLiteral("times"));
}

// The text joins the formatted bytes and the passes phrase with a space. The final pronoun is
// chosen by nounFor from erasedItems.
QString shreddedMessage(qint64 erasedBytes, ShredMethod method, int erasedItems) {
    return QStringLiteral("Overwrote ") + Formatters::formatBytes(erasedBytes) + u' ' + passesPhrase(method) +
           QStringLiteral(", then removed ") + Formatters::nounFor(erasedItems, QStringLiteral("it"), QStringLiteral("them")) +
           u'.';
}

namespace {

// "1 special file (a pipe, socket or device) removed without overwriting: it holds no data to overwrite."
QString specialFilesSentence(int count) {
    return Formatters::counted(count, QStringLiteral("special file"), QStringLiteral("special files")) +
           QStringLiteral(" (a pipe, socket or device) removed without overwriting: ") +
           Formatters::nounFor(count, QStringLiteral("it holds"), QStringLiteral("they hold")) +
           QStringLiteral(" no data to overwrite.");
}

}  // namespace

// Sentences are added in a fixed order: the overwrite, then the hard-linked files, then the
// unwritable files, then the total freed, then the special files.
QString runMessage(const ShredCompletionSummary& s) {
    QStringList sentences;
    if (s.overwrittenFiles > 0) sentences << shreddedMessage(s.bytesOverwritten, s.method, s.overwrittenFiles);
    // The clamp keeps the hard-link count within the files removed without an overwrite, so the
    // unwritable remainder below never goes negative. For example, with removedWithoutOverwrite 3
    // and withOtherNames 5, the result is 3 hard-linked and 0 unwritable. With withOtherNames 1,
    // the result is 1 hard-linked and 2 unwritable.
    const int otherNames = std::clamp(s.withOtherNames, 0, s.removedWithoutOverwrite);
    if (otherNames > 0)
        sentences << Formatters::counted(otherNames, QStringLiteral("file"), QStringLiteral("files")) +
                         Formatters::nounFor(otherNames, QStringLiteral(" had other names (hard links), so it was"),
                                             QStringLiteral(" had other names (hard links), so they were")) +
                         QStringLiteral(" only unlinked, not overwritten: the data stays under those names.");
    if (const int unwritable = s.removedWithoutOverwrite - otherNames; unwritable > 0)
        sentences << Formatters::counted(unwritable, QStringLiteral("file"), QStringLiteral("files")) +
                         Formatters::nounFor(unwritable, QStringLiteral(" could not be opened for writing and was"),
                                             QStringLiteral(" could not be opened for writing and were")) +
                         QStringLiteral(" removed without overwriting; the data may still be recoverable.");
    // The freed total is added only when it differs from the overwritten bytes, for instance when
    // unlinked files or folders' own blocks added to what was freed.
    if (s.bytesFreed != s.bytesOverwritten) sentences << Formatters::formatBytes(s.bytesFreed) + QStringLiteral(" freed in all, folders included.");
    if (s.specialFilesRemoved > 0) sentences << specialFilesSentence(s.specialFilesRemoved);
    // This fallback means the toast always has at least one sentence, even for a run that removed
    // nothing.
    if (sentences.isEmpty()) sentences << QStringLiteral("No file was overwritten.");
    return Formatters::sentences(sentences);
}

// Full completion is checked first. Next, a run that erased no item and overwrote no file counts
// as nothing shredded. Anything else, including partial overwrites, is reported as incomplete.
QString completionTitle(const ShredCompletionSummary& s) {
    if (completedFully(s)) return QStringLiteral("Files Overwritten & Removed");
    if (s.itemsCount == 0 && s.overwrittenFiles == 0) return QStringLiteral("Nothing Was Shredded");
    return QStringLiteral("Shredding Incomplete");
}

QString toastTitle(const ShredCompletionSummary& s) {
    return completedFully(s) ? QStringLiteral("Files Shredded") : completionTitle(s);
}

QString completionExplanation(const ShredCompletionSummary& s) {
    const QString method = ShredMethods::rawValue(s.method);
    const QString passes = passesPhrase(s.method);
    QStringList sentences;
    // On full completion, only the method sentence and any special-file sentence are given. The
    // removed-without-overwrite and not-erased sentences cannot apply in that case.
    if (completedFully(s)) {
        sentences << "Each file's blocks were overwritten " + passes + " using " + method + ", then the file was removed.";
        if (s.specialFilesRemoved > 0) sentences << specialFilesSentence(s.specialFilesRemoved);
        return Formatters::sentences(sentences);
    }
    // For example, itemsCount 2 with attemptedCount 3 and a three-pass method gives "2 of 3 items
    // overwritten 3 times using <method name> and removed.".
    if (s.itemsCount > 0)
        sentences << QStringLiteral("%1 of %2 overwritten %3 using %4 and removed.")
                         .arg(s.itemsCount)
                         .arg(Formatters::counted(s.attemptedCount, QStringLiteral("item"), QStringLiteral("items")),
                              passes, method);
    else if (s.overwrittenFiles > 0)
        sentences << Formatters::counted(s.overwrittenFiles, QStringLiteral("file"), QStringLiteral("files")) +
                         " overwritten " + passes + " using " + method + ", but no item was erased completely.";
    else
        sentences << QStringLiteral("No file was overwritten.");
    // This one sentence covers both causes, hard links and unwritable files, without splitting the
    // count as runMessage does.
    if (s.removedWithoutOverwrite > 0)
        sentences << Formatters::counted(s.removedWithoutOverwrite, QStringLiteral("file"), QStringLiteral("files")) +
                         " removed without being overwritten (files that keep other names outside what was "
                         "shredded, or files that could not be opened for writing); their data may still be "
                         "recoverable.";
    if (s.specialFilesRemoved > 0) sentences << specialFilesSentence(s.specialFilesRemoved);
    if (const QString notErased = notErasedSentence(s); !notErased.isEmpty()) sentences << notErased;
    return Formatters::sentences(sentences);
}

// The count not erased is the attempted count minus the erased count. Zero or a negative
// difference gives an empty string, which completionExplanation then skips.
QString notErasedSentence(const ShredCompletionSummary& s) {
    const int notErased = s.attemptedCount - s.itemsCount;
    if (notErased <= 0) return {};
    const QString named = namedWithCauses(s.notErased);
    const QString listed = Formatters::nounFor(s.leftCount, QStringLiteral("stays listed"), QStringLiteral("stay listed"));
    // If no row stays listed, the clause is dropped. If leftCount reaches the count not erased, it
    // reads " and stays listed"; otherwise it reads ", 1 of them stays listed". For example, with
    // notErased 3 and leftCount 1: "3 items could not be fully erased, 1 of them stays listed:
    // ...".
    const QString stays = s.leftCount <= 0          ? QString()
                          : s.leftCount >= notErased ? " and " + listed
                                                     : QStringLiteral(", %1 of them ").arg(s.leftCount) + listed;
    return Formatters::counted(notErased, QStringLiteral("item"), QStringLiteral("items")) + " could not be fully erased" +
           stays + (named.isEmpty() ? QStringLiteral(".") : ": " + named + ".");
}

// A pass count is reported only after full completion; any partial run shows "Incomplete" instead.
QString securityStandardValue(const ShredCompletionSummary& s) {
    if (!completedFully(s)) return QStringLiteral("Incomplete");
    const int passes = int(ShredMethods::passes(s.method).size());
    return Formatters::counted(passes, QStringLiteral("Pass"), QStringLiteral("Passes"));
}

QString filesErasedValue(int itemsCount) {
    return Formatters::counted(itemsCount, QStringLiteral("Item"), QStringLiteral("Items"));
}

// Each storage trait adds its own independent reason. With only solidState set, the result reads
// "Earlier copies ... cannot reach them: the disk is a solid-state drive, which writes to fresh
// cells. Full-disk encryption protects them."
QString storageCaveat(const platform::machine::OldBlockKeeping& keeping) {
    QStringList why;
    if (!keeping.copyOnWriteType.isEmpty()) why << keeping.copyOnWriteType + " writes changed data to new blocks";
    if (keeping.journalsData) why << "the file system keeps a journal of file data";
    if (keeping.solidState) why << "the disk is a solid-state drive, which writes to fresh cells";
    // When no trait is known, the result is empty and nothing is claimed.
    if (why.isEmpty()) return {};
    return "Earlier copies of the data may remain where overwriting cannot reach them: " + why.join("; ") +
           ". Full-disk encryption protects them.";
}

}  // namespace ShredderScreenRules
