// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/SmartScanTexts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "shell/NavigationSection.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/IrreversibleQuestions.h"

namespace SmartScanTexts {

// The credential text follows "it". A text beginning "is " means the file itself is the
// credential, so the sentence drops "with it". Any other text, such as "holds a private key", says
// the folder stays because of what it holds.
QString keptWhole(const QString& heldCredential) {
    // A file that is a credential itself ("is a private key") goes with nothing.
    if (heldCredential.startsWith(QLatin1String("is ")))
        return QStringLiteral("Left in place: it ") + heldCredential + QStringLiteral(", which is never removed");
    return QStringLiteral("Left in place: it ") + heldCredential + QStringLiteral(", which is never removed with it");
}

QString heroIconName(bool isScanning) {
    return isScanning ? "arrow.triangle.2.circlepath"_sym : "wand.and.stars"_sym;
}

// Cleaning wins when both flags are set; when idle, the title is the section's own navigation
// title.
QString heroTitle(bool isCleaning, bool isScanning) {
    if (isCleaning) return "Cleaning System Caches...";
    if (isScanning) return "Scanning System Domains...";
    return NavigationSections::title(NavigationSection::smartScan);
}

// While scanning, the subtitle is the status message passed in, so it changes with each scan
// update; cleaning still takes precedence.
QString heroSubtitle(bool isCleaning, bool isScanning, const QString& statusMessage) {
    if (isCleaning) return "Safely clearing unneeded junk, caches, and reclaiming your storage...";
    if (isScanning) return statusMessage;
    return "Give your computer a quick tune-up! One click to clean caches, build clutter, and boost speed.";
}

// The figure is floored, not rounded: 0.996 reads 99%, and only a full 1.0 reads 100%.
QString percentText(double progress) {
    // The steps are exact in decimal; a hair of tolerance keeps 0.7 * 100 from reading 69.
    return QString::number(qint64(std::floor(progress * 100.0 + 1e-9))) + "%";
}

QString headerTitle(qint64 scannedBytes) { return Formatters::formatBytes(scannedBytes) + " Cleanable Space Found"; }

// With nothing scanned, a held-back note wins over a moved-to-Trash note, and the tidy message
// comes last. Otherwise the order is all selected, then nothing selected, then a partial figure
// such as the selected bytes "of it selected".
QString headerSubtitle(qint64 selectedBytes, qint64 scannedBytes, bool heldBack, bool movedToTrash) {
    if (scannedBytes < 1) {
        if (heldBack) return "Nothing offered to clean: the cards below say what was held back and why.";
        if (movedToTrash)
            return "Nothing left to clean: what the clean moved to the Trash is listed there; Rescan to offer it for emptying.";
        return "Nothing to clean: your computer is tidy.";
    }
    if (allSelected(selectedBytes, scannedBytes)) return "All of it selected. Ready to tidy up and optimize your computer?";
    if (selectedBytes < 1) return "Nothing selected yet: tick what to clean below.";
    return Formatters::formatBytes(selectedBytes) + " of it selected. Tick more below or clean now.";
}

// The byte figure is shown even at zero; cleanButtonEnabled turns the button off in that case.
QString cleanButtonTitle(bool isCleaning, qint64 selectedBytes) {
    return isCleaning ? QString("Cleaning...") : "Clean " + Formatters::formatBytes(selectedBytes);
}

QString cleanButtonIcon(DeletionMode mode) {
    return mode == DeletionMode::permanentDelete ? "bolt.fill"_sym : "wand.and.stars"_sym;
}

// Only bytes count, not items: a selection whose items total zero bytes leaves the button
// disabled.
bool cleanButtonEnabled(bool isCleaning, qint64 selectedBytes) { return !isCleaning && selectedBytes != 0; }

// Equal totals of zero are never "all selected", so an empty scan shows "Select All Items" and an
// empty box.
bool allSelected(qint64 selectedBytes, qint64 scannedBytes) { return selectedBytes == scannedBytes && scannedBytes > 0; }

QString selectAllTitle(qint64 selectedBytes, qint64 scannedBytes) {
    return allSelected(selectedBytes, scannedBytes) ? "Deselect All Items" : "Select All Items";
}

// There are three states: a full box when everything is selected, an empty box when under one byte
// is selected, and a minus box otherwise. For example, 5 of 10 bytes gives the minus box.
QString selectAllIcon(qint64 selectedBytes, qint64 scannedBytes) {
    if (allSelected(selectedBytes, scannedBytes)) return "checkmark.square.fill"_sym;
    if (selectedBytes < 1) return "square"_sym;
    return "minus.square.fill"_sym;
}

// counted supplies the number with the matching noun, giving for example "3 items selected ("
// followed by the formatted bytes and ")".
QString selectionCountText(int selectedCount, qint64 selectedBytes) {
    return Formatters::counted(selectedCount, QStringLiteral("item"), QStringLiteral("items")) + " selected (" +
           Formatters::formatBytes(selectedBytes) + ")";
}

QString checkboxIcon(bool checked) { return checked ? "checkmark.square.fill"_sym : "square"_sym; }

// A category's box uses the same three-state rule, applied to its own selected and total bytes.
QString categoryCheckboxIcon(qint64 categorySelectedBytes, qint64 categoryTotalBytes) {
    return selectAllIcon(categorySelectedBytes, categoryTotalBytes);
}

// A category reads as checked once any byte in it is selected, a partial selection included.
bool categoryChecked(qint64 categorySelectedBytes) { return categorySelectedBytes >= 1; }

QString ledgerNotes(DeletionMode mode) { return DeletionModes::shortTitle(mode) + " across system domains"; }

// The count uses the English locale, so its grouping does not follow the system locale: 1234
// hidden items read "1,234 more items".
QString moreItemsNote(qsizetype hiddenCount, qint64 hiddenBytes) {
    const QString count = QLocale(QLocale::English).toString(qint64(hiddenCount)) + " " +
                          Formatters::nounFor(hiddenCount, QStringLiteral("more item"), QStringLiteral("more items"));
    return count + " (" + Formatters::formatBytes(hiddenBytes) + ") not listed; selecting the category includes them.";
}

// In Trash mode, the "moved" sentence appears when the other items freed bytes, or when the Trash
// part freed and removed nothing; so a clean that did nothing still says it moved zero bytes.
// Freed Trash bytes take precedence over the note about removed entries that freed no space. In
// permanent mode, both parts are summed into one figure.
CleanToast cleanToast(DeletionMode mode, const CleanOutcome& others, const CleanOutcome& trash) {
    const qint64 otherBytes = others.freedBytes;
    const qint64 trashBytes = trash.freedBytes;
    QString message;
    if (mode == DeletionMode::moveToTrash) {
        const int trashCount = trash.removedCount();
        if (otherBytes > 0 || (trashBytes == 0 && trashCount == 0))
            message = "Safely moved " + Formatters::formatBytes(otherBytes) + " to the Trash.";
        if (trashBytes > 0) {
            // What was already in the Trash cannot go to it again: it is deleted for good.
            message = Formatters::sentences({message, "Permanently deleted " + Formatters::formatBytes(trashBytes) + " from the Trash"});
        } else if (trashCount > 0) {
            // Entries whose files keep another name went and gave no space back: said, not hidden.
            const QString entries = Formatters::counted(trashCount, QStringLiteral("item"), QStringLiteral("items"));
            const QString why = Formatters::nounFor(trashCount, QStringLiteral("It freed no space: another name keeps its data"),
                                                    QStringLiteral("They freed no space: other names keep their data"));
            message = Formatters::sentences({message, "Permanently deleted " + entries + " from the Trash", why});
        }
    } else {
        message = "Permanently deleted " + Formatters::formatBytes(otherBytes + trashBytes) + ".";
    }
    // A copy of `others` with the Trash outcome merged in, so the left-behind sentence and the
    // completeness check cover both batches; the toast counts as complete only when nothing is
    // left.
    CleanOutcome both = others;
    both.merge(trash);
    message += leftBehindSentence(both);
    const bool complete = both.leftCount() == 0;
    return {complete ? "Cleanup Complete" : "Cleanup Incomplete", message, complete};
}

// Parts are joined with a bullet, and any empty part is omitted, so an item with neither note
// gives an empty string.
QString itemNote(const ScannedItem& item) {
    QStringList parts;
    if (item.detailNote && !item.detailNote->isEmpty()) parts << *item.detailNote;
    if (const QString freed = item.freedNote(); !freed.isEmpty()) parts << freed;
    return parts.join(QStringLiteral(" \u2022 "));
}

// A throwaway item with no path carries the category's total and freed sizes, so the card uses the
// same freedNote wording as a row. The freed sentence comes before the category's note, and the
// note stands alone when freedNote is empty.
QString categoryNote(const CategoryScanResult& result) {
    // The card's figure says why as its rows do: the items' bytes taken as one.
    ScannedItem whole(QString(), result.totalSize(), false, std::nullopt, result.id, SafetyLevel::safe, false);
    whole.freeableBytes = result.freedSize();
    const QString freed = whole.freedNote();
    return freed.isEmpty() ? result.note : Formatters::sentences({freed, result.note});
}

namespace {

// Kept rows stay in the items list for display even though offeredItems leaves them out of every
// figure.
qsizetype keptRows(const CategoryScanResult& result) {
    return std::count_if(result.items.begin(), result.items.end(), [](const ScannedItem& item) { return item.isKept(); });
}

}  // namespace

// Any kept row lowers a safe category to caution; any other level is returned unchanged.
SafetyLevel cardSafety(const CategoryScanResult& result) {
    const SafetyLevel level = ScanCategories::defaultSafety(result.id);
    return level == SafetyLevel::safe && keptRows(result) > 0 ? SafetyLevel::caution : level;
}

// With kept rows, the first three categories get a "Review Recommended" sentence plus the stay
// sentence. For example, 2 kept rows add " 2 items listed here stay where they are, each with
// why." Large files and Trash bins fall through to the default guarantee, without the stay
// sentence.
QString cardGuarantee(const CategoryScanResult& result) {
    const qsizetype kept = keptRows(result);
    if (kept == 0) return ScanCategories::safetyGuarantee(result.id);
    const QString stay = QStringLiteral(" ") +
                         Formatters::counted(kept, QStringLiteral("item"), QStringLiteral("items")) +
                         Formatters::nounFor(kept, QStringLiteral(" listed here stays where it is, with why."),
                                             QStringLiteral(" listed here stay where they are, each with why."));
    switch (result.id) {
        case ScanCategoryID::systemJunk:
            return QStringLiteral("Review Recommended: Temporary app caches, which apps recreate when needed.") + stay;
        case ScanCategoryID::developerJunk:
            return QStringLiteral("Review Recommended: Intermediate build caches, which build tools regenerate when "
                                  "needed.") + stay;
        case ScanCategoryID::appLeftovers:
            return QStringLiteral("Review Recommended: Folders left behind by apps that were already removed; some hold "
                                  "what cannot be recreated.") + stay;
        case ScanCategoryID::largeFiles:
        case ScanCategoryID::trashBins: break;
    }
    return ScanCategories::safetyGuarantee(result.id);
}

QString permanentAlertTitle() { return "Confirm Permanent Deletion"; }

QString permanentAlertMessage(qint64 selectedBytes, DeletionMode mode, qint64 trashBytes, qint64 trashFreeableBytes,
                              const QList<ScannedItem>& forGood) {
    // The going entries named from `forGood` follow after a blank line, and only when there are
    // any.
    const QString named = IrreversibleQuestions::entryLines(IrreversibleQuestions::goingEntries(forGood));
    const QString lines = named.isEmpty() ? named : QStringLiteral("\n\n") + named;
    // In permanent mode, the whole selection is named as erased, and the Trash figures are not
    // used.
    if (mode == DeletionMode::permanentDelete)
        return "This will permanently erase " + Formatters::formatBytes(selectedBytes) +
               " from your computer immediately without moving them to Trash. This cannot be undone." + lines;
    // A file whose other name stays outside the Trash keeps its blocks: the question says what
    // comes back, beside what the items hold, whenever the two differ.
    QString message =
        trashFreeableBytes >= 0 && trashFreeableBytes < trashBytes
            ? "The selected Trash items hold " + Formatters::formatBytes(trashBytes) + ", of which " +
                  Formatters::formatBytes(trashFreeableBytes) +
                  " frees space (their files keep other names outside the Trash). Emptying them cannot be undone."
            : "Emptying the selected Trash items permanently erases " + Formatters::formatBytes(trashBytes) +
                  ". This cannot be undone.";
    // Anything selected beyond the Trash items goes to the Trash. With 12 GB selected, 10 GB of it
    // Trash items, the message adds the remaining 2 GB as going to the Trash.
    if (selectedBytes > trashBytes)
        message += " The other " + Formatters::formatBytes(selectedBytes - trashBytes) + " selected go to the Trash.";
    return message + lines;
}

}  // namespace SmartScanTexts
