// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list's rows judged again by their act's admission once the ignore list changed: a row the act
// would now refuse stays listed, unticked and kept, saying why; a row kept so earlier that the act
// now admits is offered again, unticked (the user ticks it). Rows kept for reasons of their own (a
// credential inside) stay as they are.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/CleanResult.h"
#include "core/ScannedItem.h"
#include "toolkit/AdmissionVerdict.h"

namespace recheck {

// Why the act refuses each path it refuses now, by path.
using Refusals = QHash<QString, CleanItemReason>;
// The act's admission of a run that begins now, asked of a batch of paths. Reads the disk: a worker's.
using RefusalsNow = std::function<Refusals(const QStringList& paths)>;

// The paths of the rows, in their order.
template <class Row>
QStringList pathsOf(const QList<Row>& rows) {
    QStringList paths;
    paths.reserve(rows.size());
    for (const Row& row : rows) paths << row.path;
    return paths;
}

// Why the admission refuses each of `paths` it refuses. The guard reads the disk: run on a worker.
Refusals refusals(const QStringList& paths, const catalogue::Admission& admits);

// The rows a recheck keeps, by id, with what each showed before (its note) to show again.
using KeptRows = QHash<QString, std::optional<QString>>;

// How a kind of row is kept and offered again: `isKept` (kept for any reason), `keep(row, why)`
// (unticks it, says why, answers what to restore) and `release(row, saved)`.
template <class Row>
struct Keeping {
    std::function<bool(const Row&)> isKept;
    std::function<std::optional<QString>(Row&, const QString& why)> keep;
    std::function<void(Row&, const std::optional<QString>& saved)> release;
};

// Applies the verdicts on `judged` (the paths that were asked) to the rows; true when a row changed.
template <class Row>
bool applyTo(QList<Row>& rows, const QStringList& judged, const Refusals& refused, KeptRows& keptHere,
             const Keeping<Row>& how);

// ScannedItem rows: a kept row's note says "<prefix><why>" ("Left in place: it is on your ignore
// list"), as the tool says a row its act keeps.
Keeping<ScannedItem> scannedItems(const QString& notePrefix = QStringLiteral("Left in place: "));

// Rows that hold their reason in `std::optional<QString> keptBecause` (and say `isKept()`), whose
// list draws it.
template <class Row>
Keeping<Row> rowsKeepingWhy() {
    return {
        [](const Row& row) { return row.isKept(); },
        [](Row& row, const QString& why) {
            row.keptBecause = why;
            row.isSelected = false;
            return std::optional<QString>();
        },
        [](Row& row, const std::optional<QString>&) { row.keptBecause.reset(); },
    };
}

// What the clean's own admission of a run beginning now refuses of a batch of paths.
template <class Source>
RefusalsNow refusalsBy(Source source) {
    return [source = std::move(source)](const QStringList& paths) { return refusals(paths, source.beginRun()); };
}

// Keeps each row a clean refused for good (`why`, by path: CleanFlow's refusals): listed, unticked
// and out of every figure, saying why, as a row the recheck keeps; a row kept already stays as it
// is. True when a row changed.
template <class Row>
bool keepRefused(QList<Row>& rows, const QHash<QString, QString>& why, const Keeping<Row>& how) {
    bool changed = false;
    for (Row& row : rows) {
        const auto reason = why.constFind(row.path);
        if (reason == why.constEnd() || how.isKept(row)) continue;
        how.keep(row, *reason);
        changed = true;
    }
    return changed;
}

// The same over ScannedItem rows, with the note prefix the tool uses.
bool apply(QList<ScannedItem>& rows, const QStringList& judged, const Refusals& refused, KeptRows& keptHere,
           const QString& notePrefix = QStringLiteral("Left in place: "));

// --- implementation ---------------------------------------------------------------------------

QString reasonText(CleanItemReason reason);

template <class Row>
bool applyTo(QList<Row>& rows, const QStringList& judged, const Refusals& refused, KeptRows& keptHere,
             const Keeping<Row>& how) {
    const QSet<QString> asked(judged.begin(), judged.end());
    bool changed = false;
    for (Row& row : rows) {
        if (!asked.contains(row.path)) continue;
        const bool keptByUs = keptHere.contains(row.id);
        if (const auto why = refused.constFind(row.path); why != refused.constEnd()) {
            if (keptByUs || how.isKept(row)) continue;  // kept already: by an earlier recheck, or for a reason of its own
            keptHere.insert(row.id, how.keep(row, reasonText(*why)));
            changed = true;
        } else if (keptByUs) {
            how.release(row, keptHere.take(row.id));
            changed = true;
        }
    }
    return changed;
}

}  // namespace recheck
