// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a removal as a screen's held removal runs it (its work reporting to its own record of the
// removal journal, its result recorded while the ledger gives its entry the record's id) and stops
// it at a chosen point, so a test can look at what the next start folds.

#include <QString>
#include <functional>

#include "core/RemovalJournal.h"

namespace testenv {

// Where the removal stops: before its result reaches the ledger (a kill -9, a quit that did not
// wait for it), once the ledger saved it but before its record's end was written, or nowhere.
enum class StopsAt { beforeTheLedger, beforeTheRecordsEnd, nowhere };

struct StopPoint {
    const char* what;
    StopsAt stop;
};
inline constexpr StopPoint kStopPoints[] = {
    {"stopped before its result reached the ledger", StopsAt::beforeTheLedger},
    {"stopped once the ledger held it, before its record ended", StopsAt::beforeTheRecordsEnd},
    {"run to its end", StopsAt::nowhere},
};

// Runs `work` reporting to a record of the journal at `journal`, then, unless stopped before,
// `record` (which puts the result in the ledger), then the record's end unless stopped before.
inline void runStopped(const QString& journal, StopsAt stop, const std::function<void()>& work,
                       const std::function<void()>& record) {
    RemovalJournal::Clean removal(journal);
    {
        RemovalJournal::Clean::OnThisThread reporting(&removal);
        work();
    }
    if (stop == StopsAt::beforeTheLedger) return;
    {
        RemovalJournal::Clean::BeingRecorded recording(&removal);
        record();
    }
    if (stop == StopsAt::nowhere) removal.recorded();
}

}  // namespace testenv
