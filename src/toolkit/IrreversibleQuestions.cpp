// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/IrreversibleQuestions.h"

#include <QSet>
#include <algorithm>

#include "core/PathText.h"
#include "core/ScannedItem.h"
#include "style/Formatters.h"
#include "toolkit/ShownNames.h"

namespace IrreversibleQuestions {

// Entries are taken by value, so sorting leaves the caller's list alone. The stable sort keeps the
// given order among equal sizes. Example: 7 entries with most 5 give five bullet lines and then
// "and 2 more".
QString entryLines(QList<QuestionEntry> entries, int most) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QuestionEntry& a, const QuestionEntry& b) { return a.bytes > b.bytes; });
    QStringList lines;
    for (qsizetype i = 0; i < entries.size() && i < most; ++i) {
        const QuestionEntry& entry = entries[i];
        // Each line is a bullet, the name placed for a sentence, the size in parentheses, and ":
        // holds" only when something is known.
        lines << QStringLiteral("\u2022 ") + PathText::inSentence(entry.name) + QStringLiteral(" (") +
                     Formatters::formatBytes(entry.bytes) + u')' +
                     (entry.holds.isEmpty() ? QString() : QStringLiteral(": ") + entry.holds);
    }
    if (entries.size() > most) lines << QStringLiteral("and %1 more").arg(entries.size() - most);
    return lines.join(u'\n');
}

QuestionEntry entryOf(const ScannedItem& item) {
    // contents wins; heldKind is used only when contents is empty.
    return {ShownNames::path(item), item.freedBytes(), item.contents.isEmpty() ? item.heldKind : item.contents};
}

// Duplicates are detected by item id, not by path. The first ticked, unkept occurrence wins, so
// its size and holds are the ones shown.
QList<QuestionEntry> goingEntries(const QList<ScannedItem>& items) {
    QList<QuestionEntry> entries;
    QSet<QString> named;  // a place two lists hold goes once and is named once
    for (const ScannedItem& item : items)
        if (item.isSelected && !item.isKept() && !named.contains(item.id)) {
            named.insert(item.id);
            entries << entryOf(item);
        }
    return entries;
}

// With items 0 the text says "Everything in the Trash". With bytes 0 no figure is added. A
// negative freeableBytes is shown as 0. Example: bytes 3 GB and freeable 1 GB read "(holding 3 GB,
// of which 1 GB frees space)".
IrreversibleGate::Question emptyTrash(qint64 bytes, qint64 freeableBytes, qint64 items, qint64 itemsOnOtherDrives,
                                      const QList<QuestionEntry>& largest) {
    QString what = items > 0 ? QStringLiteral("The ") + Formatters::counted(items, QStringLiteral("item"), QStringLiteral("items")) +
                                   QStringLiteral(" in the Trash")
                             : QStringLiteral("Everything in the Trash");
    // The figure is the space that comes back; where names outside the Trash keep some files,
    // both figures are said.
    if (bytes > 0 && freeableBytes < bytes)
        what += QStringLiteral(" (holding ") + Formatters::formatBytes(bytes) + QStringLiteral(", of which ") +
                Formatters::formatBytes(std::max<qint64>(0, freeableBytes)) + QStringLiteral(" frees space)");
    else if (bytes > 0)
        what += QStringLiteral(" (") + Formatters::formatBytes(bytes) + QStringLiteral(")");
    // The text runs in this order: what goes, the other-drives clause when any are counted, the
    // permanence sentence, then a blank line and the entry list when largest is not empty.
    return {platform::IrreversibleAct::emptyTrash, QStringLiteral("Empty the Trash?"),
            what +
                (itemsOnOtherDrives > 0 ? QStringLiteral(", including the Trash folders of mounted drives,") : QString()) +
                QStringLiteral(" will be deleted permanently. This cannot be undone.") +
                (largest.isEmpty() ? QString() : QStringLiteral("\n\n") + entryLines(largest)),
            QStringLiteral("Empty Trash")};
}

// The measured entries carry no holds, so their lines show only a name and a size. entryLines caps
// them at kNamedEntries.
IrreversibleGate::Question emptyTrash(const TrashScan::TrashTotals& measured) {
    QList<QuestionEntry> largest;
    for (const TrashScan::TrashTotals::Entry& entry : measured.largest) largest << QuestionEntry{entry.name, entry.bytes, {}};
    return emptyTrash(measured.bytes, measured.freeableBytes, measured.count, measured.otherVolumesCount, largest);
}

}  // namespace IrreversibleQuestions
