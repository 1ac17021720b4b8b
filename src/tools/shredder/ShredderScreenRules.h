// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shredder screen's texts and which of its parts show in each state, as plain functions.

#include <QList>
#include <QString>

#include "tools/shredder/ShredItem.h"
#include "tools/shredder/ShredMethod.h"

namespace ShredderScreenRules {

enum class Content { completionCard, itemsList, dropCanvas };

struct ScreenState {
    int itemCount = 0;
    bool isShredding = false;
    bool hasSummary = false;
};

Content content(const ScreenState& state);
bool showsCountBadge(const ScreenState& state);
bool showsModeSelector(const ScreenState& state);
bool showsClearList(const ScreenState& state);
bool showsProgressBar(const ScreenState& state);
bool showsBottomBar(const ScreenState& state);
bool showsRemoveButtons(const ScreenState& state);
bool editingEnabled(const ScreenState& state);  // "Add Files..." and the method picker

QString countBadge(int itemCount);
QString percentage(double progress);
QString totalsLine(int itemCount, qint64 totalBytes);
QString confirmTitle(int itemCount);
// The question before a run says how many items go, how many files they are and hold, their bytes
// on disk and what the method does, then names the largest items, each with its size and the
// files a folder holds.
QString confirmMessage(const QList<ShredItem>& items, ShredMethod method);

// The completion card's texts, telling what the run really did.
bool completedFully(const ShredCompletionSummary& summary);  // every item overwritten and gone
QString completionTitle(const ShredCompletionSummary& summary);
// The toast's title for the same run: "Files Shredded" when the run completed fully, else the
// card's own title, so the two never tell different stories.
QString toastTitle(const ShredCompletionSummary& summary);
QString completionExplanation(const ShredCompletionSummary& summary);
// What the run could not erase, each entry named with why: "1 item could not be fully erased and
// stays listed: ⁨key⁩ because it is marked immutable ..."; "and stays listed" only while its row is
// still in the list. Empty when every item was erased.
QString notErasedSentence(const ShredCompletionSummary& summary);
QString securityStandardValue(const ShredCompletionSummary& summary);
QString filesErasedValue(int itemsCount);
// How many times a method overwrites each block: "once", "3 times".
QString passesPhrase(ShredMethod method);
// The message after a run: "Overwrote 19.3 MB 3 times, then removed them." ("it" for one item).
QString shreddedMessage(qint64 erasedBytes, ShredMethod method, int erasedItems);
// The toast after a run: what was overwritten (nothing is claimed when nothing was), the files only
// unlinked and why (other names that keep the data, or no way to write), then what the removal
// freed in all where that is more (folders' own blocks) and the special files removed without an
// overwrite.
QString runMessage(const ShredCompletionSummary& summary);
// The sentence under the totals before a run: what the chosen method overwrites, and what an
// overwrite cannot reach.
QString preRunNote(ShredMethod method);
// The hub card's promise, from the methods there are: "Overwrites files up to 3 times, ...".
QString promise();
// Why earlier copies of the data may outlive the overwrite on the volumes the run touched, when
// something there is known to keep them; empty otherwise.
QString storageCaveat(const platform::machine::OldBlockKeeping& keeping);

}  // namespace ShredderScreenRules
