// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the performance snapshot card says: the chip and uptime, the four stat tiles, the kept
// applications and the footer, as plain texts computed from one metrics sample.

#include <QDateTime>
#include <QList>
#include <QString>

#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"

struct SnapshotStatTile {
    QString icon;   // symbol name
    QString tint;   // six hex digits
    QString title;
    QString value;
    QString subtitle;
    bool operator==(const SnapshotStatTile&) const = default;
};

struct SnapshotAppTile {
    qint32 id = 0;
    QString name;
    QString figures;  // "12.4% · 1.5 GB"
    bool operator==(const SnapshotAppTile&) const = default;
};

struct SnapshotCardContent {
    QString chip;
    QString uptime;  // "Uptime: ..."
    QList<SnapshotStatTile> tiles;
    QList<SnapshotAppTile> apps;  // at most four, in the given order
    QString footerNote;
    QString footerDate;

    static SnapshotCardContent make(const SystemMetrics& metrics, const QList<AggregatedAppProcessInfo>& topApps,
                                    const QDateTime& now);
};

namespace snapshot_text {

// A percentage cut toward zero to a whole number followed by "%"; "--%" when it is not a finite
// number within the 64-bit range.
QString wholePercent(double percent);
// `used` ÷ max(`total`, 1) × 100 as a whole percentage, computed in double precision.
double shareOf(double used, double total);
// The text up to its first blank (all of it without one).
QString firstWord(const QString& text);
// An unsigned byte count formatted as a signed one (the largest signed count beyond that range).
QString bytes(quint64 count);
QString bytes(qint64 count);
// The footer's date and time: abbreviated date and short time of the user's locale.
QString footerDate(const QDateTime& now);

}  // namespace snapshot_text
