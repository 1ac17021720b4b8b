// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of the questions several screens ask through the irreversible gate, so emptying the
// Trash or quitting an application reads the same wherever it is asked.

#include <QList>
#include <QString>

#include "monitoring/sampling/TrashScan.h"
#include "toolkit/IrreversibleGate.h"

struct ScannedItem;

namespace IrreversibleQuestions {

// One entry a permanent question names: what goes, what its removal takes, and what it holds in one
// line ("A database and settings: 2 files, largest chat.db (300 KB)"; empty when nothing is known).
struct QuestionEntry {
    QString name;
    qint64 bytes = 0;
    QString holds;
};

// How many entries a question names, the largest first.
inline constexpr int kNamedEntries = 5;

// The lines naming the `most` largest of `entries`, each with its size and what it holds
// ("• Documents (1.2 GB): Notes and documents: 45 files, largest plan.md (4 KB)"), and a last
// line for the rest ("and 3 more"); empty for none.
QString entryLines(QList<QuestionEntry> entries, int most = kNamedEntries);

// A found item as its question names it: its path as it may be drawn, what removing it frees, and
// what the walk that sized it found it holds (its kinds, else the kind of store it is), never
// judged again here.
QuestionEntry entryOf(const ScannedItem& item);
// The entries of `items` that go: those ticked and not kept, each place once.
QList<QuestionEntry> goingEntries(const QList<ScannedItem>& items);

// "Empty the Trash?": says what goes (as last measured; 0 = not measured yet) and the space that
// frees (a file with another name outside the Trash frees nothing), that the Trash folders of
// other drives go too when they hold anything (`itemsOnOtherDrives`), and that it cannot be undone;
// then the `largest` entries, each with its size.
IrreversibleGate::Question emptyTrash(qint64 bytes, qint64 freeableBytes, qint64 items, qint64 itemsOnOtherDrives = 0,
                                      const QList<QuestionEntry>& largest = {});
// The same, for the Trash as measured, naming the largest entries the measure kept.
IrreversibleGate::Question emptyTrash(const TrashScan::TrashTotals& measured);

}  // namespace IrreversibleQuestions
