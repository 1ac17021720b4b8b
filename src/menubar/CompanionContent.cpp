// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubar/CompanionContent.h"

#include <algorithm>
#include <cmath>

#include "style/Formatters.h"
#include "toolkit/RunningAppRows.h"


namespace companion {

namespace {

QString bytes(qint64 value) { return Formatters::formatBytes(value); }
// Clamps to `INT64_MAX` first so a huge unsigned value does not turn negative when converted.
QString bytes(quint64 value) { return Formatters::formatBytes(qint64(std::min<quint64>(value, quint64(INT64_MAX)))); }
// NaN becomes 0 and everything else is held in [0, 1].
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
// Holds a bar at no less than 2% so a near-idle metric still shows a sliver; values above 1 are
// cut to a full bar.
double floored(double v) { return std::min(std::max(v, 0.02), 1.0); }

}  // namespace

// A full item bar is 36 wide and never narrower than 2: 0.5 gives 18, and 0.01 gives 2.
double itemBarWidth(double progress) { return std::max(clamp01(progress) * 36.0, 2.0); }
// For example, a ratio of 0.25 over a width of 100 gives 25; NaN or 0 gives the 2.5 minimum.
double metricBarWidth(double ratio, double width) { return std::max(clamp01(ratio) * width, 2.5); }

QString primaryButtonTitle(MenuBarTab tab, const std::optional<QString>& purgeToast, bool isPurging) {
    switch (tab) {
        case MenuBarTab::overview: return QStringLiteral("Open Harborstead");
        case MenuBarTab::cpu: return QStringLiteral("Open Vitals");
        case MenuBarTab::memory:
            // On the memory tab a pending toast takes the button's place ahead of the purging
            // state.
            if (purgeToast) return *purgeToast;
            return isPurging ? QStringLiteral("Purging...") : QStringLiteral("Turbo Purge RAM");
        case MenuBarTab::disk: return QStringLiteral("Open Disk Lens");
        case MenuBarTab::developer: return QStringLiteral("Open Dev Hub");
    }
    // Reached only for a tab value outside the listed cases, and then the title is empty.
    return {};
}

// --- Overview ---------------------------------------------------------------------------------

Hero overviewHero(const SystemMetrics& m, const system_health::Assessment& health) {
    const QStringList& findings = health.findings;
    // With no findings, the hero names the chip, the core summary and the temperature, joined by
    // middle dots.
    if (findings.isEmpty())
        return {QStringLiteral("All Systems Healthy"),
                m.chipModel + QStringLiteral(" \u00B7 ") + m.coreSummaryText() + QStringLiteral(" \u00B7 ") +
                    m.temperatureText(),
                QStringLiteral("FF6B4A"), QStringLiteral("square.grid.2x2.fill")};
    // What is not healthy, named: the one finding as the title (it says its own count of
    // anomalies), or how many issues with each finding below.
    const QString title = findings.size() == 1
                              ? findings.first()
                              : Formatters::counted(health.issues, QStringLiteral("Issue"), QStringLiteral("Issues")) +
                                    QStringLiteral(" Need a Look");
    // With one finding it is the title, so the subtitle gives the chip and temperature; with
    // several, the findings themselves are joined below the issue count.
    const QString subtitle = findings.size() == 1 ? m.chipModel + QStringLiteral(" \u00B7 ") + m.temperatureText()
                                                  : findings.join(QStringLiteral(" \u00B7 "));
    // Any finding switches the hero to the warning tint and the triangle icon.
    return {title, subtitle, QStringLiteral("FF9F0A"), QStringLiteral("exclamationmark.triangle.fill")};
}

QList<MetricLine> overviewLines(const SystemMetrics& m) {
    QList<MetricLine> lines;
    lines.append({"cpu", "0A84FF", "CPU Load", QString::asprintf("%.1f%%", m.cpuUsagePercent),
                  floored(m.cpuUsagePercent / 100.0), std::nullopt});
    // The total is held at 1 or more so an unknown total cannot divide by zero; 8 GiB used of 16
    // GiB gives a 0.5 bar.
    lines.append({"memorychip", "AF52DE", "Active RAM", bytes(m.usedRamBytes),
                  floored(double(m.usedRamBytes) / double(std::max<quint64>(m.totalRamBytes, 1))), std::nullopt});
    const double diskRatio = m.diskUsedRatio();
    lines.append({"internaldrive", "38BDF8", m.shownDiskName(), bytes(m.freeDiskBytes) + QStringLiteral(" Free"),
                  floored(diskRatio), std::nullopt});
    // A battery line appears only on a MacBook with a known charge; otherwise the power-source
    // line shows no bar (`std::nullopt`) and carries the temperature as its detail text.
    if (m.isMacBook && m.batteryPercent) {
        const qint64 p = *m.batteryPercent;
        // 20% or less is drawn red.
        const QString colour = p <= 20 ? QStringLiteral("FF3B30") : QStringLiteral("34C759");
        QString icon = QStringLiteral("bolt.batteryblock.fill");
        // While charging, the bolt icon stays; otherwise the level picks it, with 20 or less
        // giving `battery.25`, 21 to 60 giving `battery.50`, and above that `battery.100`, so 45%
        // shows `battery.50`.
        if (!m.isCharging) icon = p <= 20 ? QStringLiteral("battery.25") : p <= 60 ? QStringLiteral("battery.50") : QStringLiteral("battery.100");
        // Unlike the lines above, the battery bar is not floored, so 0% draws no bar.
        lines.append({icon, colour,
                      m.isCharging ? QStringLiteral("Battery (Charging)")
                                   : QStringLiteral("Battery (") + m.batteryTimeRemaining + QLatin1Char(')'),
                      QString::number(p) + QLatin1Char('%'), double(p) / 100.0, std::nullopt});
    } else {
        lines.append({"powerplug.fill", "34C759", "Power Source", m.powerSource, std::nullopt,
                      QStringLiteral("Continuous Power \u00B7 Temperature ") + m.temperatureText()});
    }
    return lines;
}

// --- CPU and Memory ---------------------------------------------------------------------------

Hero cpuHero(const SystemMetrics& m) {
    return {QString::asprintf("%.1f%%", m.cpuUsagePercent) + QStringLiteral(" CPU Load"),
            m.chipModel + QStringLiteral(" \u00B7 Load Avg: ") + m.loadAverage, QStringLiteral("0A84FF"),
            QStringLiteral("cpu")};
}

// Quit is offered as on the vitals screen: never for the session's own processes or this program.
RowAction appRowAction(const AggregatedAppProcessInfo& app) {
    return running_apps::offersQuit(app) ? RowAction::quitApp : RowAction::none;
}

// The stable sort puts apps in falling CPU order and keeps the input order among equals; only the
// top four are returned.
QList<AggregatedAppProcessInfo> busiestApps(const QList<AggregatedAppProcessInfo>& apps) {
    QList<AggregatedAppProcessInfo> sorted = apps;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.totalCpuPercent > b.totalCpuPercent; });
    return sorted.mid(0, 4);
}

QList<ItemRow> cpuRows(const QList<AggregatedAppProcessInfo>& apps) {
    const QList<AggregatedAppProcessInfo> shown = busiestApps(apps);
    // Bars are relative to the busiest shown app, held at 1% or more to avoid dividing by zero:
    // with a top app at 250%, an app at 125% gets a 0.5 bar; an empty list yields no rows at all.
    const double top = std::max(shown.isEmpty() ? 100.0 : shown.first().totalCpuPercent, 1.0);
    QList<ItemRow> rows;
    for (const auto& app : shown) {
        ItemRow row;
        row.id = QString::number(app.id);
        row.bundleId = app.bundleId;
        row.systemIcon = QStringLiteral("app.fill");
        row.title = app.name;
        row.subtitle = running_apps::processCountText(app.childProcesses.size()) + QStringLiteral(" \u00B7 PID ") +
                       QString::number(app.id);
        row.progress = std::min(app.totalCpuPercent / top, 1.0);
        row.metric = QString::asprintf("%.1f%%", app.totalCpuPercent);
        row.tintHex = QStringLiteral("0A84FF");
        row.action = appRowAction(app);
        rows.append(row);
    }
    return rows;
}

Hero memoryHero(const SystemMetrics& m) {
    return {bytes(m.usedRamBytes) + QStringLiteral(" Active RAM"),
            bytes(m.freeOrReclaimableRamBytes()) + QStringLiteral(" Free & Reclaimable RAM"), QStringLiteral("AF52DE"),
            QStringLiteral("memorychip")};
}

QList<ItemRow> memoryRows(const QList<AggregatedAppProcessInfo>& apps) {
    // Bars are relative to the first app's memory (at least 1 byte), and no sorting is done here,
    // so any later app larger than the first is capped at a full bar.
    const double scale = apps.isEmpty() ? 1.0 : std::max(double(apps.first().totalMemoryBytes), 1.0);
    QList<ItemRow> rows;
    for (const auto& app : apps.mid(0, 4)) {
        ItemRow row;
        row.id = QString::number(app.id);
        row.bundleId = app.bundleId;
        row.systemIcon = QStringLiteral("memorychip");
        row.title = app.name;
        row.subtitle = running_apps::helperCountText(app) + QStringLiteral(" \u00B7 ") +
                       QString::asprintf("%.1f%% CPU", app.totalCpuPercent);
        row.progress = std::min(double(app.totalMemoryBytes) / scale, 1.0);
        row.metric = bytes(app.totalMemoryBytes);
        row.tintHex = QStringLiteral("AF52DE");
        row.action = appRowAction(app);
        rows.append(row);
    }
    return rows;
}

// --- Storage ----------------------------------------------------------------------------------

int usedPercent(const SystemMetrics& m) {
    // The share df prints: reserved blocks are neither used by the user nor free to them.
    return m.diskUsedPercent();
}

QString trashText(qint64 trashBytes, qint64 items, qint64 kept) {
    // Anything under one byte counts as empty, whatever the item counts say.
    if (trashBytes < 1) return QStringLiteral("Trash is currently empty");
    // What an emptying would leave (whichever screen emptied it last) is never "ready to empty".
    const qint64 stuck = items < 1 ? kept : std::min(kept, items);
    // No stuck items reads "Ready to empty", some of them reads "N cannot be removed", and all of
    // them (or an unknown count) reads "Cannot be emptied": 5 items with 2 kept gives "2 cannot be
    // removed", and no count with 1 kept gives "Cannot be emptied: it cannot be removed".
    const QString status = stuck < 1 ? QStringLiteral("Ready to empty")
                           : items >= 1 && stuck < items
                               ? QString::number(stuck) + QStringLiteral(" cannot be removed")
                               : QStringLiteral("Cannot be emptied: ") + (stuck == 1 ? QStringLiteral("it") : QStringLiteral("they")) +
                                     QStringLiteral(" cannot be removed");
    // Without an item count, only the size is shown before the status.
    if (items < 1) return bytes(trashBytes) + QStringLiteral(" in Trash \u00B7 ") + status;
    // "item" takes an "s" for every count but exactly one.
    return QString::number(items) + QStringLiteral(" item") + (items == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" (") + bytes(trashBytes) + QStringLiteral(") \u00B7 ") + status;
}

Hero storageHero(const SystemMetrics& m) {
    // df's share and df's size, as every other screen shows this disk: the size is the whole
    // volume, never used + free (blocks reserved for root are neither).
    const DiskSpace disk = m.diskSpace();
    return {bytes(disk.freeBytes) + QStringLiteral(" Free Storage"),
            QString::number(disk.usedPercent()) + QStringLiteral("% used of ") + bytes(disk.totalBytes),
            QStringLiteral("38BDF8"), QStringLiteral("internaldrive.fill")};
}

QList<ItemRow> storageRows(const SystemMetrics& m) {
    // Every bar is a share of the space df's share is of, so the parts sit on one scale.
    const DiskSpace disk = m.diskSpace();
    // The applications' figure is of this volume; the Trash's is of every volume's Trash, so it is no
    // part to take from this one's used space.
    const qint64 otherDifference = m.usedDiskBytes - m.installedAppsBytes;
    // Applications can outweigh the used space, which makes the difference negative; the bar then
    // uses 0, and the metric below reads N/A whenever the difference is under one byte.
    const qint64 otherFiles = std::max<qint64>(otherDifference, 0);
    QList<ItemRow> rows;
    ItemRow used;
    used.id = QStringLiteral("disk_used");
    used.systemIcon = QStringLiteral("internaldrive.fill");
    used.title = m.shownDiskName() + QStringLiteral(" Space");
    used.subtitle = QString::number(usedPercent(m)) + QStringLiteral("% used \u00B7 ") + bytes(m.freeDiskBytes) +
                    QStringLiteral(" free");
    used.progress = disk.usedShare();
    used.metric = bytes(m.usedDiskBytes);
    used.tintHex = QStringLiteral("38BDF8");
    rows.append(used);

    ItemRow apps;
    apps.id = QStringLiteral("disk_apps");
    apps.systemIcon = QStringLiteral("app.badge.fill");
    apps.title = QStringLiteral("Applications");
    apps.subtitle = QStringLiteral("Installed system & user apps");
    apps.progress = disk.shareOf(m.installedAppsBytes);
    // An applications figure under one byte is taken as unknown and shown as N/A rather than as
    // zero bytes.
    apps.metric = m.installedAppsBytes >= 1 ? bytes(m.installedAppsBytes) : QStringLiteral("N/A");
    apps.tintHex = QStringLiteral("AF52DE");
    rows.append(apps);

    ItemRow system;
    system.id = QStringLiteral("disk_sys");
    system.systemIcon = QStringLiteral("gearshape.2.fill");
    system.title = QStringLiteral("Other Files");
    system.subtitle = QStringLiteral("Your files, the system's and caches");
    system.progress = disk.shareOf(otherFiles);
    system.metric = otherDifference >= 1 ? bytes(otherFiles) : QStringLiteral("N/A");
    system.tintHex = QStringLiteral("0A84FF");
    rows.append(system);

    ItemRow trash;
    trash.id = QStringLiteral("disk_trash");
    trash.systemIcon = QStringLiteral("trash.fill");
    trash.title = QStringLiteral("Trash Bin");
    trash.subtitle = trashText(m.realTrashBytes, m.trashItemsCount, m.trashKeptCount);
    trash.progress = disk.shareOf(m.realTrashBytes);
    trash.metric = bytes(m.realTrashBytes);
    trash.tintHex = QStringLiteral("FF3B30");
    // Emptying is offered only when the Trash holds at least one byte.
    trash.action = m.realTrashBytes >= 1 ? RowAction::emptyTrash : RowAction::none;
    rows.append(trash);
    return rows;
}

// --- Containers -------------------------------------------------------------------------------

QString loopbackAddress(int port) { return QStringLiteral("http://localhost:") + QString::number(port); }

QString noBrowserTitle() { return QStringLiteral("No Browser Answered"); }

QString noBrowserMessage(const QString& address) {
    return "No browser could open " + address + ". Install or start a browser, or open the address yourself.";
}

QString capitalised(const QString& text) {
    // Splitting on single spaces keeps the empty pieces between doubled spaces, so the spacing
    // survives: `node  SERVER` becomes `Node  Server`.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty()) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

namespace {

// A row of a process that listens on a loopback port, opened in the browser from its row.
ItemRow listeningRow(const QString& id, const QString& title, qint64 port, qint32 pid, double progress, RowAction action) {
    ItemRow row;
    row.id = id;
    row.systemIcon = QStringLiteral("globe");
    row.title = title;
    // The port is narrowed to `int` for the address here and for `browserPort` below.
    row.subtitle = loopbackAddress(int(port)) + QStringLiteral(" \u00B7 PID ") + QString::number(pid);
    row.progress = progress;
    row.metric = QLatin1Char(':') + QString::number(port);
    row.tintHex = QStringLiteral("10B981");
    row.action = action;
    row.browserPort = int(port);
    return row;
}

}  // namespace

QList<ItemRow> serverOrPortRows(const SystemMetrics& m) {
    QList<ItemRow> rows;
    // Dev projects take the place of listening ports whenever there are any; either way, at most
    // four rows appear, with a fixed bar fill of 0.7 for projects and 0.5 for ports.
    if (!m.devProjects.isEmpty()) {
        for (const DevProjectServerInfo& s : m.devProjects.mid(0, 4))
            rows.append(listeningRow(s.id, s.projectName, s.port, s.pid, 0.7, RowAction::stopServer));
        return rows;
    }
    for (const ListeningPortInfo& p : m.listeningPorts.mid(0, 4))
        rows.append(listeningRow(p.id, capitalised(p.processName), p.port, p.pid, 0.5, RowAction::killPortProcess));
    return rows;
}

QList<ItemRow> containerRows(const QList<ContainerInfo>& containers) {
    QList<ItemRow> rows;
    for (const ContainerInfo& c : containers.mid(0, 4)) {
        ItemRow row;
        row.id = QStringLiteral("container_") + c.id;
        row.systemIcon = QStringLiteral("shippingbox.fill");
        row.title = c.name;
        row.subtitle = c.image + QStringLiteral(" \u00B7 ") + c.status;
        row.progress = 0.6;
        // A container with no host port shows a dash and gets no browser port; otherwise its first
        // host port is both shown and opened.
        row.metric = c.hostPorts.isEmpty() ? QStringLiteral("\u2014") : QLatin1Char(':') + QString::number(c.hostPorts.first());
        row.tintHex = QStringLiteral("10B981");
        row.action = RowAction::stopContainer;
        if (!c.hostPorts.isEmpty()) row.browserPort = c.hostPorts.first();
        rows.append(row);
    }
    return rows;
}

IrreversibleGate::Question stopContainerQuestion(const ContainerInfo& container) {
    const QString title = QStringLiteral("Stop ") + container.name + QLatin1Char('?');
    // The title fills both of the first two text fields, and the field after the button's label is
    // left empty.
    return {platform::IrreversibleAct::signalProcess, title, title, QStringLiteral("Stop"), {},
            QStringLiteral("The container's processes (") + container.image +
                QStringLiteral(") are asked to end and forced after a grace period; what they did not save is lost.")};
}

Hero developerHero(const SystemMetrics& m, qsizetype runningContainers) {
    // Dev projects are counted in full, but listening ports are capped at four to match the rows
    // `serverOrPortRows` shows: six ports read "4 Dev Servers Active".
    const qsizetype active = m.devProjects.isEmpty() ? std::min<qsizetype>(m.listeningPorts.size(), 4) : m.devProjects.size();
    const QString tint = QStringLiteral("10B981"), icon = QStringLiteral("shippingbox.fill");
    if (active >= 1)
        return {QString::number(active) + QStringLiteral(" Dev Server") + (active == 1 ? QString() : QStringLiteral("s")) +
                    QStringLiteral(" Active"),
                QStringLiteral("Click \u2197 to visit in browser \u00B7 Click \u2715 to free port"), tint, icon};
    // Running containers are named only when no server or port counts as active.
    if (runningContainers >= 1)
        return {QString::number(runningContainers) + QStringLiteral(" Container") +
                    (runningContainers == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" Running"),
                QStringLiteral("Click \u2715 to stop a container"), tint, icon};
    // Reached when nothing is listening and no container runs.
    return {QStringLiteral("No Localhost Servers Running"), QStringLiteral("0 active web ports \u00B7 Ready for dev"), tint, icon};
}

}  // namespace companion
