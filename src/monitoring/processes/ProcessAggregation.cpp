// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/ProcessAggregation.h"

#include <algorithm>

#include "monitoring/processes/ProcessNaming.h"
#include "platform/processes/Shells.h"

namespace process_aggregation {

namespace {

constexpr qint64 kApplicationMinimumBytes = 10485760;  // 10 MiB
constexpr double kApplicationMinimumShare = 0.05;
constexpr qint64 kRowMinimumBytes = 12582912;          // 12 MiB
constexpr double kRowMinimumShare = 0.15;
constexpr qint64 kNewEntryMinimumBytes = 36700160;     // 35 MiB
constexpr double kNewEntryMinimumShare = 0.5;

struct Group {
    QString name;
    qint32 representative = 0;
    std::optional<QString> bundleId;
    qint64 memory = 0;
    double processor = 0;
    QList<ChildProcessInfo> children;
    quint64 startTicks = 0;
    bool isOwn = false;  // this program's entry: this process and the processes it started
};

// This program's own entry is known by its process id, never by its name: another running copy of
// it (an installed package beside a build) has the same name and is just another application.
QString ownKey(const QString& display, qint32 pid) {
    return display + QChar(0) + QStringLiteral("own") + QString::number(pid);
}

// The watched application's entry holds the processes of its own tree only: a process elsewhere
// that merely shares its name (another copy started by hand, one on its way out) would double its
// memory and process count, so the entry's key is one no name can reach.
QString watchedKey(const QString& display) { return display + QChar(0) + QStringLiteral("watched"); }

// The user and the kernel session a process runs in, as part of an entry's key: processes of one
// name started by another user, or by this user in another login, terminal or service, are other
// entries, so the quit of one entry never reaches what another one counts.
QString ownerKey(const QString& name, qint64 uid, qint32 session) {
    return name + QChar(0) + QString::number(uid) + QChar(':') + QString::number(session);
}

}  // namespace

QList<AggregatedAppProcessInfo> aggregate(const ProcessPass& pass) {
    const double divisor = pass.activeProcessors > 1 ? double(pass.activeProcessors) : 1.0;
    QHash<qint32, double> shares;
    for (const ListingRow& row : pass.rows) {
        const double share = row.processorPercent / divisor;
        shares.insert(row.pid, share < 0 ? 0.0 : share);
    }

    // Processes the viewer may not signal: another user's (the kernel refuses them), unless root.
    QSet<qint32> othersProcesses;
    if (pass.viewerUid != 0)
        for (const ListingRow& row : pass.rows)
            if (row.uid != pass.viewerUid) othersProcesses.insert(row.pid);

    QHash<qint32, const ListingRow*> rowOf;
    for (const ListingRow& row : pass.rows) rowOf.insert(row.pid, &row);
    const auto uidOf = [&](qint32 pid) { return rowOf.contains(pid) ? rowOf.value(pid)->uid : qint64(-1); };

    QHash<QString, Group> groups;
    QList<QString> order;  // keeps the result independent of hash order for equal sizes
    QHash<qint32, QString> applicationKeys;
    QSet<QString> wholeKeys;  // the watched application's entries

    for (const Application& app : pass.applications) {
        const qint64 resident = pass.residentBytes.value(app.pid, 0);
        const double share = shares.value(app.pid, 0.0);
        const QString display = process_naming::cleanAppName(app.bundleId, app.localizedName);
        const bool whole = pass.wholeApplication && app.bundleId == pass.wholeApplication;
        if (!whole && !(resident > kApplicationMinimumBytes || share > kApplicationMinimumShare)) continue;
        const qint32 session = rowOf.contains(app.pid) ? rowOf.value(app.pid)->sessionId : 0;
        const QString key = app.pid == pass.ownPid ? ownKey(display, app.pid)
                            : whole                ? watchedKey(display)
                                                   : ownerKey(display, uidOf(app.pid), session);
        applicationKeys.insert(app.pid, key);
        if (whole) wholeKeys.insert(key);
        const QString childName =
            app.localizedName && !app.localizedName->isEmpty() ? *app.localizedName : display;
        const ChildProcessInfo child{app.pid, childName, resident, std::min(share, 100.0), app.startTicks};
        auto found = groups.find(key);
        if (found != groups.end()) {
            found->memory += resident;
            found->children.append(child);
            found->processor = std::min(100.0, found->processor + share);
        } else {
            groups.insert(key, Group{display, app.pid, app.bundleId, resident, std::min(share, 100.0), {child},
                                     app.startTicks, app.pid == pass.ownPid});
            order.append(key);
        }
    }

    for (const ListingRow& row : pass.rows) {
        const qint64 resident = pass.residentBytes.value(row.pid, 0);
        const double share = shares.value(row.pid, 0.0);
        // A process another user runs under an application (a helper that changed its user) is not
        // the application's to end: it is placed by its own name and user.
        const bool ofApplication = row.applicationPid && applicationKeys.contains(*row.applicationPid) &&
                                   row.uid == uidOf(*row.applicationPid);
        const bool ofWhole = ofApplication && wholeKeys.contains(applicationKeys.value(*row.applicationPid));
        if (!ofWhole && !(resident > kRowMinimumBytes || share > kRowMinimumShare)) continue;

        // A process of a listed application belongs to it; others are placed by their name, except
        // a shell: one outside any listed application stands as itself, so shells of different
        // terminals are never one entry that a single quit would reach.
        QString key;
        QString name;
        bool ours = false;
        std::optional<QString> bundleId;
        if (ofApplication) {
            key = applicationKeys.value(*row.applicationPid);
            name = groups.value(key).name;
            bundleId = groups.value(key).bundleId;
        } else {
            const process_naming::CanonicalName canonical = process_naming::canonicalizeProcessName(row.command);
            name = canonical.cleanName;
            ours = row.pid == pass.ownPid || (row.applicationPid && *row.applicationPid == pass.ownPid);
            key = ours ? ownKey(name, pass.ownPid)
                  : platform::processes::isShellProgram(row.command) ? name + QChar(0) + QString::number(row.pid)
                                                                     : ownerKey(name, row.uid, row.sessionId);
            bundleId = canonical.bundleId;
        }
        const ChildProcessInfo child{row.pid, process_naming::lastPathComponent(row.command), resident,
                                     std::min(share, 100.0), row.startTicks};
        auto found = groups.find(key);
        if (found != groups.end()) {
            const bool counted = std::any_of(found->children.cbegin(), found->children.cend(),
                                             [&](const ChildProcessInfo& c) { return c.id == row.pid; });
            if (counted) continue;
            found->memory += resident;
            found->children.append(child);
            found->processor = std::min(100.0, share + found->processor);
            if (!found->bundleId) found->bundleId = bundleId;
        } else if (resident > kNewEntryMinimumBytes || share > kNewEntryMinimumShare) {
            groups.insert(key, Group{name, row.pid, bundleId, resident, std::min(share, 100.0), {child},
                                     row.startTicks, ours});
            order.append(key);
        }
    }

    QList<AggregatedAppProcessInfo> result;
    result.reserve(order.size());
    for (const QString& key : order) {
        Group group = groups.value(key);
        std::stable_sort(group.children.begin(), group.children.end(),
                         [](const ChildProcessInfo& a, const ChildProcessInfo& b) { return a.memoryBytes > b.memoryBytes; });
        AggregatedAppProcessInfo info;
        info.id = group.representative;
        info.name = group.name;
        info.bundleId = group.bundleId;
        info.totalMemoryBytes = group.memory;
        info.totalCpuPercent = std::clamp(group.processor, 0.0, 100.0);
        info.powerWatts = 0;
        info.childProcesses = group.children;
        // Marked, and so never offered quit, by its processes: this one and those it started.
        info.isCurrentApp = group.isOwn || std::any_of(group.children.cbegin(), group.children.cend(),
                                                       [&](const ChildProcessInfo& c) { return c.id == pass.ownPid; });
        info.startTicks = group.startTicks;
        info.isSessionProcess = std::any_of(group.children.cbegin(), group.children.cend(),
                                            [&](const ChildProcessInfo& c) { return pass.sessionPids.contains(c.id); });
        info.belongsToAnotherUser = std::any_of(group.children.cbegin(), group.children.cend(),
                                                [&](const ChildProcessInfo& c) { return othersProcesses.contains(c.id); });
        result.append(info);
    }
    std::stable_sort(result.begin(), result.end(), [](const AggregatedAppProcessInfo& a, const AggregatedAppProcessInfo& b) {
        return a.totalMemoryBytes > b.totalMemoryBytes;
    });
    return result;
}

}  // namespace process_aggregation
