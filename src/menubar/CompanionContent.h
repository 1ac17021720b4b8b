// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the menu-bar companion's tabs show, as plain values: the hero cards, the metric lines and
// the list rows of the Overview, CPU, Memory, Storage and Containers tabs, and the frame's
// primary button title. The panel only draws them and wires the row actions.

#include <QList>
#include <QString>
#include <optional>

#include "menubar/ContainerEngine.h"
#include "menubar/MenuBarTab.h"
#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemHealth.h"
#include "monitoring/SystemMetrics.h"
#include "toolkit/IrreversibleGate.h"

namespace companion {

struct Hero {
    QString title, subtitle, tintHex, icon;
    bool operator==(const Hero&) const = default;
};

struct MetricLine {
    QString icon, colorHex, label, value;
    std::optional<double> ratio;
    std::optional<QString> statusSubtitle;
    bool operator==(const MetricLine&) const = default;
};

enum class RowAction { none, quitApp, stopServer, killPortProcess, emptyTrash, stopContainer };

struct ItemRow {
    QString id;
    std::optional<QString> bundleId;  // for the application icon
    QString systemIcon, title, subtitle;
    double progress = 0;
    QString metric, tintHex;
    RowAction action = RowAction::none;
    std::optional<int> browserPort;  // a secondary button that opens the loopback address
    bool operator==(const ItemRow&) const = default;
};

// Bars: an item row's 36-point bar and a metric line's full-width bar.
double itemBarWidth(double progress);
double metricBarWidth(double ratio, double width);

QString primaryButtonTitle(MenuBarTab tab, const std::optional<QString>& purgeToast, bool isPurging);

// "All Systems Healthy" only when the health rules find nothing; otherwise it names what is not,
// counting the issues as the vitals count them.
Hero overviewHero(const SystemMetrics& m, const system_health::Assessment& health);
QList<MetricLine> overviewLines(const SystemMetrics& m);

Hero cpuHero(const SystemMetrics& m);
// The four busiest applications, busiest first (ties keep the published order).
QList<AggregatedAppProcessInfo> busiestApps(const QList<AggregatedAppProcessInfo>& apps);
// Quit for an application row: none for the processes the session runs on or for this program.
RowAction appRowAction(const AggregatedAppProcessInfo& app);
QList<ItemRow> cpuRows(const QList<AggregatedAppProcessInfo>& apps);

Hero memoryHero(const SystemMetrics& m);
QList<ItemRow> memoryRows(const QList<AggregatedAppProcessInfo>& apps);

int usedPercent(const SystemMetrics& m);
// What the Trash row says: its items and bytes and whether emptying takes them, from what is there
// and what an emptying would leave (`kept`, SystemMetrics::trashKeptCount): "Ready to empty" only
// where it can.
QString trashText(qint64 bytes, qint64 items, qint64 kept = 0);
Hero storageHero(const SystemMetrics& m);
QList<ItemRow> storageRows(const SystemMetrics& m);

QString loopbackAddress(int port);  // "http://localhost:5173"
// What "Visit in browser" says when no browser opened the address: its title and its sentence.
QString noBrowserTitle();
QString noBrowserMessage(const QString& address);
QString capitalised(const QString& text);
// Recognised servers, else the first four listening ports, as the list of the Containers tab.
QList<ItemRow> serverOrPortRows(const SystemMetrics& m);
QList<ItemRow> containerRows(const QList<ContainerInfo>& containers);
// The question before stopping a container: its processes are ended, and what they did not save is lost.
IrreversibleGate::Question stopContainerQuestion(const ContainerInfo& container);
Hero developerHero(const SystemMetrics& m, qsizetype runningContainers);

}  // namespace companion
