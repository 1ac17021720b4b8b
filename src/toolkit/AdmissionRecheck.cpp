// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AdmissionRecheck.h"

#include "toolkit/CleanSentences.h"

namespace recheck {

// An empty admission refuses nothing, so the result is empty and every path counts as admitted;
// only the refusal reason is kept per path, not the verdict's sentence.
Refusals refusals(const QStringList& paths, const catalogue::Admission& admits) {
    Refusals refused;
    if (!admits) return refused;
    for (const QString& path : paths)
        if (const catalogue::AdmissionVerdict verdict = admits(path); !verdict) refused.insert(path, verdict.refusal);
    return refused;
}

QString reasonText(CleanItemReason reason) { return keptBecause(reason); }

Keeping<ScannedItem> scannedItems(const QString& notePrefix) {
    return {
        [](const ScannedItem& row) { return row.isKept(); },
        [notePrefix](ScannedItem& row, const QString& why) {
            // The note shown before keeping is handed back so that applyTo can store it in
            // KeptRows and release can put it back later.
            const std::optional<QString> before = row.detailNote;
            row.keptBecause = why;
            row.detailNote = notePrefix + why;
            row.isSelected = false;
            return before;
        },
        [](ScannedItem& row, const std::optional<QString>& before) {
            // The row stays unticked on release: offering it again leaves ticking to the user.
            row.keptBecause.reset();
            row.detailNote = before;
        },
    };
}

bool apply(QList<ScannedItem>& rows, const QStringList& judged, const Refusals& refused, KeptRows& keptHere,
           const QString& notePrefix) {
    return applyTo(rows, judged, refused, keptHere, scannedItems(notePrefix));
}

}  // namespace recheck
