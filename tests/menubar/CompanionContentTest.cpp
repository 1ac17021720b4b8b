// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's figures and rows, tab by tab, and its primary button titles.

#include <gtest/gtest.h>

#include <QFile>
#include <linux/fs.h>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "monitoring/sampling/TrashScan.h"
#include "platform/SettingsStore.h"
#include "support/AppRecords.h"
#include "support/AttributeMark.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/vitals/VitalsScreenRules.h"

#include "menubar/CompanionContent.h"
#include "monitoring/SystemHealth.h"
#include "shell/state/ThresholdWarnings.h"
#include "style/Formatters.h"

using namespace companion;

namespace {

using testenv::runningApp;

// Raw values are the tabs' stored names and differ from the enumerators: disk reads "Storage" and
// developer reads "Containers". fromRawValue matches case by case, so "storage" finds no tab. Only
// some tabs have a primary section: cpu leads to vitals, while memory has none and its button
// title is the purge instead.
TEST(CompanionTabs, OrderTitlesAndPrimaryButtons) {
    QStringList raws;
    for (MenuBarTab t : menubar_tabs::allCases()) raws.append(menubar_tabs::rawValue(t));
    EXPECT_EQ(raws, (QStringList{"Overview", "CPU", "Memory", "Storage", "Containers"}));
    EXPECT_EQ(menubar_tabs::fromRawValue("Storage"), MenuBarTab::disk);
    EXPECT_EQ(menubar_tabs::fromRawValue("storage"), std::nullopt);
    EXPECT_EQ(menubar_tabs::sectionTitle(MenuBarTab::developer), "LOCALHOST & CONTAINERS");
    EXPECT_EQ(menubar_tabs::primarySection(MenuBarTab::cpu), NavigationSection::vitals);
    EXPECT_EQ(menubar_tabs::primarySection(MenuBarTab::memory), std::nullopt);
    // primaryButtonTitle takes the tab, an optional result text and a busy flag. On Memory a
    // result text wins over "Purging...", which wins over the idle title. The disk tab keeps its
    // own title whatever the other two say.
    EXPECT_EQ(primaryButtonTitle(MenuBarTab::memory, std::nullopt, false), "Turbo Purge RAM");
    EXPECT_EQ(primaryButtonTitle(MenuBarTab::memory, std::nullopt, true), "Purging...");
    EXPECT_EQ(primaryButtonTitle(MenuBarTab::memory, QString("Purged!"), true), "Purged!");
    EXPECT_EQ(primaryButtonTitle(MenuBarTab::disk, QString("Purged!"), true), "Open Disk Lens");
}

// From the expected values, a ratio of 0.5 gives 18, half the 36-pixel full width. A ratio of 2
// stops at 36, and one of -1 stops at the 2-pixel floor. metricBarWidth scales by the width it is
// given (200 here), with a floor of 2.5 and the same stop at a ratio of 1.
TEST(CompanionBars, ClampedWithTheirMinimums) {
    EXPECT_DOUBLE_EQ(itemBarWidth(-1), 2);
    EXPECT_DOUBLE_EQ(itemBarWidth(2), 36);
    EXPECT_DOUBLE_EQ(itemBarWidth(0.5), 18);
    EXPECT_DOUBLE_EQ(metricBarWidth(0, 200), 2.5);
    EXPECT_DOUBLE_EQ(metricBarWidth(1.4, 200), 200);
}

TEST(CompanionOverview, LinesFloorsAndThePowerRow) {
    SystemMetrics m;
    m.cpuUsagePercent = 0.4;
    m.chipModel = "Ryzen";
    m.coreCount = 8;
    m.thermalState = "Nominal";
    m.powerSource = "AC Power";
    auto lines = overviewLines(m);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].value, "0.4%");
    // 0.4% CPU is a ratio of 0.004, which is under the floor, so the bar's ratio reads 0.02.
    EXPECT_DOUBLE_EQ(*lines[0].ratio, 0.02);
    EXPECT_DOUBLE_EQ(*lines[2].ratio, 0.02) << "no capacity: the floor";
    EXPECT_EQ(lines[2].label, "System Disk");
    // isMacBook is unset, so the fourth line is the power source rather than a battery, and it
    // carries no ratio and so no bar.
    EXPECT_EQ(lines[3].label, "Power Source");
    EXPECT_FALSE(lines[3].ratio.has_value());
    EXPECT_EQ(lines[3].statusSubtitle, "Continuous Power \u00B7 Temperature Unknown") << "no sensor: no reading";
    // An empty assessment reads as healthy. The subtitle joins chip, core count and temperature,
    // and the temperature is "Unknown" when none is set.
    EXPECT_EQ(overviewHero(m, {}).title, "All Systems Healthy");
    EXPECT_EQ(overviewHero(m, {}).subtitle, "Ryzen \u00B7 8 Cores \u00B7 Unknown");
    // Healthy only when the health rules find nothing; otherwise the hero names what is not.
    m.cpuUsagePercent = 99.9;
    // At 99.9% the health rules report one issue, whose text becomes the title. The subtitle then
    // drops the core count that the healthy hero showed.
    const Hero busy = overviewHero(m, system_health::assess(m, {}, 0));
    EXPECT_EQ(busy.title, "CPU load 99.9%");
    EXPECT_EQ(busy.subtitle, "Ryzen \u00B7 Unknown");
    EXPECT_EQ(busy.icon, "exclamationmark.triangle.fill");
    // An assessment built by hand with two texts and a count of 2. The title counts them and the
    // subtitle joins them with the middle dot.
    const Hero several = overviewHero(m, {{"CPU load 99.9%", "High memory use"}, 2});
    EXPECT_EQ(several.title, "2 Issues Need a Look");
    EXPECT_EQ(several.subtitle, "CPU load 99.9% \u00B7 High memory use");
    m.cpuUsagePercent = 0.4;

    // isMacBook turns the fourth line into the battery. The cases expect battery.25 at 20%,
    // battery.50 at 21% and 60%, battery.100 at 61%, and the bolt whenever charging. The colour
    // changes between 20 and 21 whether charging or not.
    m.isMacBook = true;
    struct Case {
        qint64 percent;
        bool charging;
        QString icon, colour;
    } cases[] = {
        {20, false, "battery.25", "FF3B30"}, {21, false, "battery.50", "34C759"}, {60, false, "battery.50", "34C759"},
        {61, false, "battery.100", "34C759"}, {20, true, "bolt.batteryblock.fill", "FF3B30"},
        {21, true, "bolt.batteryblock.fill", "34C759"},
    };
    for (const Case& c : cases) {
        m.batteryPercent = c.percent;
        m.isCharging = c.charging;
        m.batteryTimeRemaining = "3:10";
        const MetricLine line = overviewLines(m)[3];
        EXPECT_EQ(line.icon, c.icon) << c.percent << c.charging;
        EXPECT_EQ(line.colorHex, c.colour) << c.percent << c.charging;
        // The label carries the time remaining unless the battery is charging, in which case it
        // says that instead.
        EXPECT_EQ(line.label, c.charging ? "Battery (Charging)" : "Battery (3:10)");
        EXPECT_EQ(line.value, QString::number(c.percent) + "%");
    }
}

TEST(CompanionCpuAndMemory, CountsAndOffersQuitAsTheVitalsListDoes) {
    // One application, one count and one memory figure on both screens; the Memory tab counts the
    // helpers, the processes beside the application's own, through the one plural function.
    for (int children : {0, 1, 2, 5}) {
        // For 0, 1, 2 and 5 children, the CPU row's subtitle opens with the vitals' own process
        // count text, and the memory figure equals the vitals' metric text, so the two screens
        // share one wording.
        const AggregatedAppProcessInfo a = runningApp(7, "Harborstead", 313, 2, children);
        const QString vitals = vitals_rules::processCountText(a.childProcesses.size());
        EXPECT_TRUE(cpuRows({a})[0].subtitle.startsWith(vitals + " \u00B7")) << children;
        EXPECT_EQ(memoryRows({a})[0].metric, vitals_rules::metricText(a, false)) << children;
    }
    // Helpers are the child processes other than the application's own pid (7). {7, 8} counts 1,
    // {8, 9, 10} counts all 3, and an empty list or one holding only 7 counts 0, in the plural
    // form.
    struct Helpers {
        QList<qint32> processes;  // the application's own (7) among them or not
        QString subtitle;
    } helpers[] = {
        {{7}, "0 helpers \u00B7 2.0% CPU"},
        {{7, 8}, "1 helper \u00B7 2.0% CPU"},
        {{7, 8, 9}, "2 helpers \u00B7 2.0% CPU"},
        {{8, 9, 10}, "3 helpers \u00B7 2.0% CPU"},
        {{}, "0 helpers \u00B7 2.0% CPU"},
    };
    for (const Helpers& h : helpers) {
        AggregatedAppProcessInfo a = runningApp(7, "Tint2", 313, 2);
        for (qint32 pid : h.processes) a.childProcesses.append(ChildProcessInfo{pid, "tint2", 100, 1});
        EXPECT_EQ(memoryRows({a})[0].subtitle, h.subtitle) << h.processes.size();
    }
    // Four applications: a session process, this program itself (isCurrentApp), a plain one, and
    // one belonging to another user. On both tabs only the plain one's row offers quit; the others
    // offer no action.
    AggregatedAppProcessInfo session = runningApp(8, "gnome-shell", 400, 30);
    session.isSessionProcess = true;
    AggregatedAppProcessInfo self = runningApp(9, "Harborstead", 100, 1);
    self.isCurrentApp = true;
    const AggregatedAppProcessInfo plain = runningApp(10, "Firefox", 300, 20);
    AggregatedAppProcessInfo others = runningApp(11, "Bash", 200, 10);
    others.belongsToAnotherUser = true;  // root's shell, seen by a user: the kernel would refuse
    for (const auto& rows : {cpuRows({session, self, plain, others}), memoryRows({session, self, plain, others})}) {
        ASSERT_EQ(rows.size(), 4);
        for (const ItemRow& r : rows)
            EXPECT_EQ(r.action, r.title == "Firefox" ? RowAction::quitApp : RowAction::none) << r.title.toStdString();
    }
}

TEST(CompanionCpuAndMemory, FourRowsScaledToTheFirst) {
    // In runningApp, the third argument acts as memory and the fourth as CPU, as the sorting below
    // shows; A also has 3 children. By CPU the order is E 90, B 40, A 10, C 10, D 5, so the four
    // rows keep E, B, A and C and drop D.
    const QList<AggregatedAppProcessInfo> apps{runningApp(1, "A", 900, 10, 3), runningApp(2, "B", 500, 40), runningApp(3, "C", 400, 10),
                                               runningApp(4, "D", 300, 5), runningApp(5, "E", 100, 90)};
    const auto cpu = cpuRows(apps);
    ASSERT_EQ(cpu.size(), 4);
    EXPECT_EQ(cpu[0].title, "E");
    EXPECT_EQ(cpu[1].title, "B");
    EXPECT_EQ(cpu[2].title, "A") << "ties keep the published order";
    EXPECT_EQ(cpu[3].title, "C");
    // Bars are scaled to the first row: E's 90% is 1.0, and B's 40% is 40/90, about 0.444.
    EXPECT_DOUBLE_EQ(cpu[0].progress, 1.0);
    EXPECT_NEAR(cpu[1].progress, 40.0 / 90.0, 1e-9);
    // A's three children make its subtitle read "3 processes", beside its pid.
    EXPECT_EQ(cpu[2].subtitle, "3 processes \u00B7 PID 1");
    EXPECT_EQ(cpu[0].metric, "90.0%");
    EXPECT_EQ(cpu[0].action, RowAction::quitApp);
    const auto idle = cpuRows({runningApp(1, "A", 1, 0), runningApp(2, "B", 1, 0)});
    EXPECT_DOUBLE_EQ(idle[0].progress, 0) << "all at 0 %: the scale is 1";
    // No applications give no rows rather than an error.
    EXPECT_TRUE(cpuRows({}).isEmpty());

    // Memory sorts by bytes: A's 900 leads, and B's 500 scales to 500/900, about 0.556.
    const auto memory = memoryRows(apps);
    ASSERT_EQ(memory.size(), 4);
    EXPECT_EQ(memory[0].title, "A");
    EXPECT_DOUBLE_EQ(memory[0].progress, 1.0);
    EXPECT_NEAR(memory[1].progress, 500.0 / 900.0, 1e-9);
    // The helpers beside the application's own process: none here.
    EXPECT_EQ(memory[1].subtitle, "0 helpers \u00B7 40.0% CPU");
    // A single application with 0 bytes is its own largest figure, and its progress stays 0 rather
    // than coming from a division by zero.
    EXPECT_DOUBLE_EQ(memoryRows({runningApp(1, "Z", 0, 0)})[0].progress, 0);

    // The two figures add up to the total: the page cache beside MemFree and SReclaimable is
    // free to take, never lost between them.
    SystemMetrics m;
    m.totalRamBytes = 9'500'000'000;
    m.usedRamBytes = 8'000'000'000;
    m.freeRamBytes = 1'000'000'000;
    m.purgeableRamBytes = 200'000'000;
    // Worked: 9.5 GB total less 8 GB used is 1.5 GB, whereas free (1 GB) plus purgeable (0.2 GB)
    // alone would give only 1.2 GB.
    EXPECT_EQ(memoryHero(m).title, "8 GB Active RAM");
    EXPECT_EQ(memoryHero(m).subtitle, "1.5 GB Free & Reclaimable RAM");
}

// Another screen empties the Trash and an entry stays (it holds a file marked immutable): the
// Storage row reads what stays from the Trash itself, as every screen does, and never says
// "Ready to empty".
TEST(CompanionStorage, WhatAnotherScreensEmptyingLeftIsNeverReadyToEmpty) {
    // A scratch home whose Trash holds two entries, each with its file under files/ and its
    // .trashinfo under info/. "stuck" is a folder holding one 8 KB file; "gone.bin" is a plain 8
    // KB file.
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QString trash = home + "/.local/share/Trash";
    const QString locked = scratch.writeFile("home/me/.local/share/Trash/files/stuck/locked.bin", 8192, 'l');
    scratch.writeFile("home/me/.local/share/Trash/files/gone.bin", 8192, 'g');
    for (const char* name : {"stuck", "gone.bin"}) {
        QFile record(scratch.writeFile(QStringLiteral("home/me/.local/share/Trash/info/%1.trashinfo").arg(name)));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write(QStringLiteral("[Trash Info]\nPath=/x/%1\n").arg(name).toUtf8());
    }
    // Marking locked.bin immutable makes "stuck" an entry that an emptying cannot remove. Where
    // the flag cannot be set, the test skips rather than fails.
    const testenv::AttributeMark mark(locked, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or this user may not set them";
    // Builds the Storage tab's Trash subtitle from a fresh measurement of the Trash on each call,
    // the way a sample would carry it.
    const auto row = [&] {
        const TrashScan::TrashTotals totals = TrashScan::measureTrashFolders({trash});
        SystemMetrics m;
        m.totalDiskBytes = 1000;
        m.realTrashBytes = totals.bytes;
        m.trashItemsCount = totals.count;
        m.trashKeptCount = totals.keptCount;
        return storageRows(m)[3].subtitle;
    };
    // Before emptying, both entries are counted, and the one the measurement finds unremovable is
    // named beside them.
    EXPECT_EQ(row(), "2 items (" + Formatters::formatBytes(TrashScan::measureTrashFolders({trash}).bytes) +
                         ") \u00B7 1 cannot be removed");

    platform::SettingsStore settings(scratch / "settings.conf");
    SafetyGuard guard(home, &settings);
    TrashEngine engine(guard, trash);
    // The real engine empties with consent: gone.bin goes and stuck fails. One entry stays, and
    // the row now says it cannot be emptied instead of "Ready to empty".
    const EmptiedTrash emptied = engine.emptyTrashFolders({{trash, home, "/"}}, yesToEmptyTrash());
    ASSERT_EQ(emptied.removedCount, 1);
    ASSERT_EQ(emptied.failedCount, 1);
    EXPECT_TRUE(row().endsWith("1 item (" + Formatters::formatBytes(TrashScan::measureTrashFolders({trash}).bytes) +
                               ") \u00B7 Cannot be emptied: it cannot be removed"))
        << row().toStdString();
}

TEST(CompanionStorage, PercentSystemDataAndTheTrashRow) {
    SystemMetrics m;
    m.totalDiskBytes = 1000;
    m.usedDiskBytes = 679;
    m.freeDiskBytes = 321;
    // 679 used of 679 + 321 is 67.9%, which the expectation reads as 68.
    EXPECT_EQ(usedPercent(m), 68) << "df rounds Use% up";
    // Applications (680) exceed used (679), so Other Files, which is used less applications, would
    // be negative. It shows N/A with an empty bar.
    m.installedAppsBytes = 680;
    m.realTrashBytes = 100;
    auto rows = storageRows(m);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].title, "System Disk Space");
    EXPECT_EQ(rows[2].metric, "N/A") << "used below the applications";
    EXPECT_DOUBLE_EQ(rows[2].progress, 0);
    EXPECT_EQ(rows[3].action, RowAction::emptyTrash);
    // With no applications figure, the Applications row shows N/A as well.
    m.installedAppsBytes = 0;
    EXPECT_EQ(storageRows(m)[1].metric, "N/A");

    // The applications' row shows the inventory's figure of this volume; Other Files is what remains
    // of this volume's used space. The Trash's bytes (every volume's Trash) are not taken from it.
    SystemMetrics disk;
    // used + free is 95 GB, the scale of every bar here. Other Files is 60 - 3 = 57 GB, and the
    // Trash's 1 GB stays inside it.
    disk.totalDiskBytes = 100'000'000'000;
    disk.usedDiskBytes = 60'000'000'000;
    disk.freeDiskBytes = 35'000'000'000;  // 5 GB reserved for root
    disk.installedAppsBytes = 3'000'000'000;
    disk.realTrashBytes = 1'000'000'000;
    const auto split = storageRows(disk);
    EXPECT_EQ(split[1].title, "Applications");
    EXPECT_EQ(split[1].metric, "3 GB");
    // Each bar is a share of what the user can have (used + free), the scale of the used bar.
    EXPECT_NEAR(split[1].progress, 3.0 / 95.0, 1e-9);
    EXPECT_EQ(split[2].title, "Other Files");
    EXPECT_NEAR(split[2].progress, 57.0 / 95.0, 1e-9);
    EXPECT_EQ(split[2].metric, "57 GB");

    // The cases for trashText(bytes, items, stayed): no bytes reads empty whatever the counts, and
    // no items gives the size alone. Stayed equal to items, or any stayed with no item count,
    // reads "Cannot be emptied", with "it" for one and "they" otherwise. Fewer stayed than items
    // names how many stayed.
    struct Case {
        qint64 bytes, items;
        QString text;
        qint64 stayed = 0;  // entries an emptying would leave
    } cases[] = {
        {0, 3, "Trash is currently empty"},
        {5'000'000, 0, "5 MB in Trash \u00B7 Ready to empty"},
        {5'000'000, 1, "1 item (5 MB) \u00B7 Ready to empty"},
        {5'000'000, 3, "3 items (5 MB) \u00B7 Ready to empty"},
        // What an emptying cannot remove is never "ready to empty".
        {5'000'000, 3, "3 items (5 MB) \u00B7 Cannot be emptied: they cannot be removed", 3},
        {5'000'000, 1, "1 item (5 MB) \u00B7 Cannot be emptied: it cannot be removed", 1},
        {5'000'000, 5, "5 items (5 MB) \u00B7 2 cannot be removed", 2},
        {5'000'000, 0, "5 MB in Trash \u00B7 Cannot be emptied: they cannot be removed", 2},
        {0, 0, "Trash is currently empty", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(trashText(c.bytes, c.items, c.stayed), c.text);

    // The Trash bar is a share of the same space as its neighbours: no floor, no scale of its own.
    EXPECT_EQ(split[3].metric, "1 GB");
    EXPECT_NEAR(split[3].progress, 1.0 / 95.0, 1e-9);
    // 10 MB is 0.01 GB, so its bar is 0.01/95 with no floor lifting it; 6 GB gives 6/95.
    disk.realTrashBytes = 10'000'000;
    EXPECT_NEAR(storageRows(disk)[3].progress, 0.01 / 95.0, 1e-9);
    disk.realTrashBytes = 6'000'000'000;
    EXPECT_NEAR(storageRows(disk)[3].progress, 6.0 / 95.0, 1e-9);
    // Four items but zero bytes: the size still goes through the formatter as "Zero KB", and the
    // row offers no action.
    m.realTrashBytes = 0;
    m.trashItemsCount = 4;
    rows = storageRows(m);
    EXPECT_EQ(rows[3].metric, "Zero KB") << "every size through the one formatter";
    EXPECT_DOUBLE_EQ(rows[3].progress, 0);
    EXPECT_EQ(rows[3].action, RowAction::none) << "an empty Trash offers no button";
    // An all-default sample: a zero-size disk reads 0% of "Zero KB" rather than failing.
    SystemMetrics zero;
    EXPECT_EQ(storageHero(zero).subtitle, "0% used of Zero KB");
}

// developerHero(metrics, containers): with no servers, ports or containers it says none are
// running, and with only a container count it counts the containers.
TEST(CompanionContainers, ServersElsePortsAndTheHero) {
    SystemMetrics m;
    EXPECT_EQ(developerHero(m, 0).title, "No Localhost Servers Running");
    EXPECT_EQ(developerHero(m, 2).title, "2 Containers Running");
    // Nine listening ports, of which only four rows are listed. Each title has its first letter
    // capitalised and the rest lowercased, and each row offers to end the port's process.
    for (int i = 0; i < 9; ++i) m.listeningPorts.append(ListeningPortInfo(8000 + i, i == 0 ? "mDNSResponder" : "node", 100 + i, "localhost"));
    auto rows = serverOrPortRows(m);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].title, "Mdnsresponder");
    EXPECT_EQ(rows[1].title, "Node");
    EXPECT_EQ(rows[0].action, RowAction::killPortProcess);
    // With ports only, the hero counts the four rows listed, not the nine ports.
    EXPECT_EQ(developerHero(m, 0).title, "4 Dev Servers Active");

    // One dev project on port 5173 replaces the port rows entirely. Its row gives the port, a
    // localhost address with its pid, and the port that its browser button opens.
    m.devProjects.append(DevProjectServerInfo("web", "/w", 5173, 4242, "node", "vite", true));
    rows = serverOrPortRows(m);
    ASSERT_EQ(rows.size(), 1) << "servers and ports are never listed together";
    EXPECT_EQ(rows[0].metric, ":5173");
    EXPECT_EQ(rows[0].subtitle, "http://localhost:5173 \u00B7 PID 4242");
    EXPECT_EQ(rows[0].browserPort, 5173);
    EXPECT_EQ(developerHero(m, 0).title, "1 Dev Server Active");
    // Five projects in all: the hero counts all five while the list still stops at four, unlike
    // the ports above, where it counted only the four listed.
    for (int i = 0; i < 4; ++i) m.devProjects.append(DevProjectServerInfo("p", "/p", 3000 + i, 10 + i, "node", "", true));
    EXPECT_EQ(developerHero(m, 0).title, "5 Dev Servers Active");
    EXPECT_EQ(serverOrPortRows(m).size(), 4);

    // A container row's id prefixes the container's id with "container_". Its subtitle joins image
    // and status, and its browser port is its one published port, 5432.
    ContainerInfo c{"3f1c2a9b8d7e", "db", "postgres:16", "running", "Up 2 hours", {5432}};
    const auto containers = containerRows({c});
    ASSERT_EQ(containers.size(), 1);
    EXPECT_EQ(containers[0].id, "container_3f1c2a9b8d7e");
    EXPECT_EQ(containers[0].subtitle, "postgres:16 \u00B7 Up 2 hours");
    EXPECT_EQ(containers[0].action, RowAction::stopContainer);
    EXPECT_EQ(containers[0].browserPort, 5432);
}

}  // namespace

// A disk of 100 GB with 60 used and 35 free. hybrid copies this sample and adds a core split and a
// temperature.
TEST(CompanionMachineTexts, CoresTemperatureAndDiskShareAsLinuxGivesThem) {
    SystemMetrics plain;
    plain.chipModel = "AMD EPYC";
    plain.coreCount = 8;
    plain.performanceCores = 8;
    // 100 GB with 5 GB reserved for root: 60 used, 35 free to the user.
    plain.totalDiskBytes = 100'000'000'000;
    plain.usedDiskBytes = 60'000'000'000;
    plain.freeDiskBytes = 35'000'000'000;
    SystemMetrics hybrid = plain;
    hybrid.coreCount = 12;
    hybrid.performanceCores = 4;
    hybrid.efficiencyCores = 8;
    // hasCoreKinds adds the P/E split to the core count, and 48.2 °C is shown as 48.
    hybrid.hasCoreKinds = true;
    hybrid.temperatureCelsius = 48.2;

    EXPECT_EQ(overviewHero(plain, {}).subtitle, "AMD EPYC \u00B7 8 Cores \u00B7 Unknown");
    EXPECT_EQ(overviewHero(hybrid, {}).subtitle, "AMD EPYC \u00B7 12 Cores (4P / 8E) \u00B7 48 \u00B0C");
    EXPECT_EQ(usedPercent(plain), 64) << "60 / 95 rounded up, as df prints it";
    // The share is df's Use% and the size df's Size, the disk's one size every screen shows
    // (the sidebar's and the vitals' 100 GB), never used + free.
    EXPECT_EQ(storageHero(plain).subtitle, "64% used of 100 GB");
    EXPECT_EQ(storageHero(plain).subtitle.section(" of ", 1), Formatters::formatBytes(plain.diskSpace().totalBytes));
    // The volume is named as the other screens name it: its label, else "System Disk".
    EXPECT_EQ(overviewLines(plain)[2].label, "System Disk");
    EXPECT_EQ(storageRows(plain)[0].title, "System Disk Space");
    // A label replaces "System Disk" in both places, and the bars stay at 60/95 of what the user
    // can have.
    plain.diskName = "Fedora";
    EXPECT_EQ(overviewLines(plain)[2].label, "Fedora");
    EXPECT_EQ(storageRows(plain)[0].title, "Fedora Space");
    EXPECT_NEAR(storageRows(plain)[0].progress, 60.0 / 95.0, 1e-9);
    EXPECT_NEAR(*overviewLines(plain)[2].ratio, 60.0 / 95.0, 1e-9);
}

TEST(CompanionContent, NamesTheVolumeAsTheSidebarAndTheWarningsDo) {
    // A blank or padded label reads the same in the companion, the sidebar's card and the low
    // space warning.
    for (const char* label : {"", "   ", "\t", " Data "}) {
        // The trace quotes the label so that blank labels can be told apart in a failure.
        SCOPED_TRACE(std::string("'") + label + "'");
        SystemMetrics m;
        m.diskName = label;
        // 0.5 GB free of 100 GB. update with 10 raises exactly one warning, and its message names
        // the volume by the same shown name.
        m.totalDiskBytes = 100'000'000'000;
        m.usedDiskBytes = 99'500'000'000;
        m.freeDiskBytes = 500'000'000;
        const QString shown = m.shownDiskName();
        EXPECT_EQ(shown, QString(label).trimmed().isEmpty() ? "System Disk" : "Data");
        EXPECT_EQ(overviewLines(m)[2].label, shown);
        EXPECT_EQ(storageRows(m)[0].title, shown + " Space");
        ThresholdWarnings warnings;
        const auto raised = warnings.update(m, 10, 0);
        ASSERT_EQ(raised.size(), 1);
        EXPECT_TRUE(raised[0].message.contains(" is free on " + shown + ", ")) << raised[0].message.toStdString();
    }
}
