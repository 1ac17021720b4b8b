// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns one pass over the processes into the per-application list: running applications first,
// then every larger or busier process attributed to its application (by ancestry, else by name).
// An entry never mixes users, and processes placed by name never mix sessions: quitting an entry
// signals every process it counts, so it counts only what one user started in one place.

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <optional>

#include "monitoring/ProcessRecords.h"

namespace process_aggregation {

// One process of the pass, in listing order.
struct ListingRow {
    qint32 pid = 0;
    qint32 parentPid = 0;
    double processorPercent = 0;  // percent of one processor, as the process listing gives it
    QString command;              // the executable's name
    quint64 startTicks = 0;
    qint64 uid = -1;  // its real user id, -1 when unknown
    qint32 sessionId = 0;  // the kernel session it runs in
    // The running application this process runs under (itself or its nearest application
    // ancestor), when there is one.
    std::optional<qint32> applicationPid;
};

struct Application {
    qint32 pid = 0;
    std::optional<QString> bundleId;
    std::optional<QString> localizedName;
    quint64 startTicks = 0;
};

struct ProcessPass {
    int activeProcessors = 1;
    qint32 ownPid = 0;
    QList<ListingRow> rows;
    QList<Application> applications;
    QHash<qint32, qint64> residentBytes;  // missing: the size could not be read (0)
    // Processes never offered quit: those the desktop session runs on, this session's display
    // server and this program's ancestors. An entry holding one of them is not offered quit.
    QSet<qint32> sessionPids;
    // The user looking: an entry holding a process of another user (or one whose user is unknown)
    // is not theirs to quit. Root (0) may signal every process.
    qint64 viewerUid = 0;
    // The application one screen watches (the uninstaller's inspector): every process of its own
    // tree is counted however small or idle, as the screen already shows it running, and no
    // process joins it by name. The listing's minimums keep only the rest of the list short.
    std::optional<QString> wholeApplication;
};

// The per-application list, largest total memory first.
QList<AggregatedAppProcessInfo> aggregate(const ProcessPass& pass);

}  // namespace process_aggregation
