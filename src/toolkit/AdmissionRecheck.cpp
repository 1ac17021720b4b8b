// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AdmissionRecheck.h"

#include <QSet>

#include "toolkit/CleanSentences.h"

namespace recheck {

QHash<QString, CleanItemReason> refusals(const QStringList& paths, const catalogue::Admission& admits) {
    QHash<QString, CleanItemReason> refused;
    if (!admits) return refused;
    for (const QString& path : paths)
        if (const catalogue::AdmissionVerdict verdict = admits(path); !verdict) refused.insert(path, verdict.refusal);
    return refused;
}

bool apply(QList<ScannedItem>& rows, const QStringList& judged, const QHash<QString, CleanItemReason>& refused,
           KeptRows& keptHere) {
    const QSet<QString> asked(judged.begin(), judged.end());
    bool changed = false;
    for (ScannedItem& row : rows) {
        if (!asked.contains(row.path)) continue;
        const bool keptByUs = keptHere.contains(row.id);
        if (const auto why = refused.constFind(row.path); why != refused.constEnd()) {
            if (row.isKept() && !keptByUs) continue;  // kept already, for a reason of its own
            const QString reason = keptBecause(*why);
            if (keptByUs && row.keptBecause == reason) continue;
            if (!keptByUs) keptHere.insert(row.id, row.detailNote);
            row.keptBecause = reason;
            row.detailNote = QStringLiteral("Left in place: ") + reason;
            row.isSelected = false;
            changed = true;
        } else if (keptByUs) {
            row.keptBecause.reset();
            row.detailNote = keptHere.take(row.id);
            changed = true;
        }
    }
    return changed;
}

}  // namespace recheck
