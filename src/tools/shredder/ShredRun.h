// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the shredder over the items chosen together: a name one item removed unwritten
// because its file had other names is erased after all once the run overwrites that file through
// its last name, in whichever item; the run's results say so when it ends.

#include <QList>
#include <QString>
#include <mutex>
#include <utility>
#include <vector>

#include "core/KeptItem.h"
#include "platform/shred/SecureOverwrite.h"

struct ShredItemResult;

// What a result says of an entry that was not erased: its name and why.
KeptItem shredProblem(const platform::ShredReport& report);

class ShredRun {
public:
    // Takes the reports of the run's item `item` (its place among the run's results), in the order
    // the items are shredded.
    void took(int item, const std::vector<platform::ShredReport>& reports);
    // Every name of a file the run overwrote through its last name, in an earlier item, no longer
    // counts as removed unwritten: its line goes, and an item left with no other fault is erased.
    void settle(QList<ShredItemResult>& results) const;

private:
    struct WaitingName {
        int item;
        KeptItem problem;  // what the item's result says of it
    };
    mutable std::mutex m_mutex;  // items are taken on the worker, the run settled on the main thread
    platform::NamesAwaitingLast<WaitingName> m_waiting;
    std::vector<WaitingName> m_settled;
};
