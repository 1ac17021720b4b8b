// SPDX-License-Identifier: GPL-3.0-or-later
// One figure, one rule: every figure that two screens show (kernel memory, the applications'
// memory, the issue count, the home volume's name, a size, a share) is taken from one recorded
// sample through each screen's own text rule, and the screens must agree.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "menubar/CompanionContent.h"
#include "monitoring/SystemHealth.h"
#include "monitoring/processes/DonutSlices.h"
#include "monitoring/processes/RamUsageDetails.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "monitoring/sampling/SystemReaders.h"
#include "platform/machine/Memory.h"
#include "ShellFakes.h"
#include "shell/AppState.h"
#include "shell/SidebarDiskCard.h"
#include "style/Formatters.h"
#include "support/AppRecords.h"
#include "support/MachineSampler.h"
#include "support/ShownFigures.h"
#include "tools/files/FilesScreenRules.h"
#include "tools/savings/SavingsRules.h"
#include "tools/shredder/ShredItem.h"
#include "tools/shredder/ShredderScreenRules.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsTabContent.h"

namespace {

// A figure as two (or more) screens show it; they must read the same.
struct Shown {
    const char* figure;
    QStringList texts;  // one per screen, in the screens' own words reduced to the figure
};

// The ring's slices are looked up by the label they show.
QString sliceValue(const QList<DonutSliceItem>& slices, const QString& label) {
    return testenv::sliceValue(slices, label, true);
}
using testenv::statValue;

// The number a text starts with ("3 Issues Need a Look" -> "3"); the text itself otherwise.
QString leadingNumber(const QString& text) {
    const auto match = QRegularExpression(QStringLiteral("^\\d+")).match(text);
    return match.hasMatch() ? match.captured() : text;
}

// The number in a pill's parentheses ("Worth a Look (3)" -> "3").
QString bracketedNumber(const QString& text) {
    const auto match = QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

// The size a duplicate group's line gives one copy ("3 copies • 242 KB each on disk" -> "242 KB on disk").
QString copyFigure(const QString& summary) {
    const auto match = QRegularExpression(QStringLiteral("\u2022 (.+) each( on disk)?$")).match(summary);
    return match.hasMatch() ? match.captured(1) + match.captured(2) : summary;
}

}  // namespace

TEST(OneFigureEverywhere, EveryFigureTwoScreensShowReadsTheSameOnBoth) {
    // The recorded sample: a desktop's /proc/meminfo read by the sampler and by the memory split.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath("proc")));
    ASSERT_TRUE(QDir().mkpath(root.filePath("home/u")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/monitoring/fixtures/meminfo-desktop.txt"),
                            root.filePath("proc/meminfo")));
    SystemMonitorService sampler(testenv::samplerOf(root.path(), root.filePath("home/u")));
    SystemMetrics m = sampler.fetchMetrics();
    const auto reading = platform::machine::readMemory(root.path());
    ASSERT_TRUE(reading);
    const RAMUsageDetails ram = RAMUsageDetails::fromReading(qint64(reading->total), reading);
    ASSERT_EQ(m.totalRamBytes, quint64(ram.totalBytes));

    // The applications the pass lists, one of them with more resident memory than the kernel
    // counts as programs' (shared pages count in each process).
    const QList<AggregatedAppProcessInfo> apps = {
        testenv::runningApp(10, "Firefox", 1'900'000'000, 40.0), testenv::runningApp(11, "Code", 700'000'000, 3.0),
        testenv::runningApp(12, "Slack", 400'000'000, 1.0), testenv::runningApp(13, "Tint2", 24'800'000, 0.1),
        testenv::runningApp(14, "Terminal", 90'000'000, 0.1)};
    const qint64 appWhole = donut_slices::appRingWhole(apps, ram.appMemoryBytes);
    const auto appSlices = donut_slices::topMemoryAppSlices(apps, appWhole);
    double appShares = 0;
    for (const DonutSliceItem& slice : appSlices) appShares += slice.percentage;

    // One moment with a busy processor and two process anomalies.
    SystemMetrics busy = m;
    busy.cpuUsagePercent = 99.8;
    const SystemAnomaly leak("Firefox", std::nullopt, 10, AnomalyType::memoryLeak, "t", "d", AnomalySeverity::warning, "m");
    const SystemAnomaly hot("Code", std::nullopt, 11, AnomalyType::highCpu, "t", "d", AnomalySeverity::warning, "m");
    const system_health::Assessment health = system_health::assess(busy, {leak, hot}, 0);

    // A home on an unlabelled second volume mounted at /mnt.
    platform::machine::MountedVolume system;
    system.path = "/";
    system.capacity = platform::machine::VolumeCapacity{500'000'000'000, 100'000'000'000, 390'000'000'000};
    system.fileSystemType = "ext4";
    platform::machine::MountedVolume data;
    data.path = "/mnt";
    data.capacity = platform::machine::VolumeCapacity{2'000'000'000'000, 900'000'000'000, 1'050'000'000'000};
    data.fileSystemType = "ext4";
    m.mountedVolumes = SystemReaders::mountedVolumesFrom({system, data}, "/mnt/home/u");
    m.diskName = SystemReaders::homeVolumeFrom({system, data}, "/mnt/home/u", "ext4",
                                               platform::machine::VolumeEncryption::none)
                     .name;
    QString listedName;
    for (const MountedDiskVolumeInfo& v : m.mountedVolumes)
        if (v.id == "/mnt") listedName = v.name;
    // The sidebar's card, fed the same sample as the whole window is.
    shelltest::Fixture shell;
    AppState::Environment stateEnv = shell.environment();
    stateEnv.fetchMetrics = [m] { return m; };
    AppState state(stateEnv);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.systemMetrics().diskName == m.diskName; }, 5000));
    SidebarDiskCard card(state);
    card.resize(220, 60);

    // Three copies of 240 KB that take 236 KiB each; the last two ticked.
    DuplicateGroup copies;
    copies.size = 240'000;
    for (int i = 0; i < 3; ++i)
        copies.files << ScannedItem(QString("/h/photo-%1.jpg").arg(i), 241'664, false, std::nullopt,
                                    ScanCategoryID::largeFiles, SafetyLevel::caution, i > 0);
    // A 26-byte note that takes a block.
    ShredItem note;
    note.size = 4096;

    // The savings ledger: one category holds 99.57 % of what was freed.
    const qint64 developer = 7'640'000, shredder = 33'000;

    const Shown table[] = {
        {"kernel memory",
         {statValue(vitals_content::memoryStats(m), "Kernel Memory"), sliceValue(donut_slices::memoryTypeSlices(ram), "Kernel")}},
        {"applications' memory (the split)",
         {statValue(vitals_content::memoryStats(m), "Open Apps"), sliceValue(donut_slices::memoryTypeSlices(ram), "App"),
          Formatters::formatBytes(ram.appMemoryBytes)}},
        {"issue count",
         {leadingNumber(companion::overviewHero(busy, health).title),
          leadingNumber(vitals_rules::alertBadgeText(health.issues)),
          bracketedNumber(vitals_rules::pillLook(SubsystemTab::insights, SubsystemTab::overview, health.issues, false).title),
          vitals_content::insightsHero(5, health).largeValue, QStringLiteral("3")}},
        {"home volume's name",
         {card.title(), companion::overviewLines(m)[2].label, listedName}},
        {"a duplicate copy's size",
         {copyFigure(FilesScreenRules::duplicateGroupSummary(copies)), Formatters::formatBytes(copies.files[1].size) + " on disk"}},
        {"a shredded file's size", {note.formattedSize(), Formatters::formatBytes(note.size) + " on disk"}},
    };
    for (const Shown& row : table) {
        SCOPED_TRACE(row.figure);
        ASSERT_GE(row.texts.size(), 2);
        for (const QString& text : row.texts) EXPECT_EQ(text, row.texts.first()) << row.texts.join(" | ").toStdString();
    }
    EXPECT_EQ(listedName, "Home Disk") << "an unlabelled volume of the home's own is the home disk, on every screen";
    // The Memory by App ring's slices divide what they are shares of: they fill it, never overflow.
    EXPECT_NEAR(appShares, 1.0, 1e-9);

    // Sizes on one screen: the group's line and the selection line below it add up in one measure.
    EXPECT_EQ(FilesScreenRules::duplicateSelectionSummary(2 * copies.files[1].size, 2),
              Formatters::formatBytes(2 * copies.files[1].size) + " selected across 2 duplicate files");
    EXPECT_EQ(ShredderScreenRules::totalsLine(1, note.size), "1 item selected (" + note.formattedSize() + ")");

    // Shares: a part beside another is never the whole, nor nothing.
    EXPECT_EQ(SavingsRules::percentageText(developer, developer + shredder), "> 99% of total savings");
    EXPECT_EQ(SavingsRules::percentageText(shredder, developer + shredder), "< 1% of total savings");
}

// Memory in use and memory free or reclaimable, on every screen that shows them, add up to the
// total: the page cache and the kernel's reclaimable caches are what the kernel reports as
// available, never dropped between the two figures. Reports of a desktop with a warm page cache,
// of a file server whose page cache holds most of its memory, and of a desktop at rest.
TEST(OneFigureEverywhere, MemoryInUseAndFreeOrReclaimableAddUpToTheTotal) {
    for (const char* report : {"meminfo-desktop-cached.txt", "meminfo-server.txt", "meminfo-desktop.txt"}) {
        SCOPED_TRACE(report);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(root.filePath("proc")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("home/u")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/monitoring/fixtures/") + report,
                                root.filePath("proc/meminfo")));
        SystemMonitorService sampler(testenv::samplerOf(root.path(), root.filePath("home/u")));
        const SystemMetrics m = sampler.fetchMetrics();
        const auto reading = platform::machine::readMemory(root.path());
        ASSERT_TRUE(reading);
        ASSERT_TRUE(reading->hasAvailable);
        ASSERT_EQ(m.totalRamBytes, reading->total);

        // The rule: used is total less available, and free or reclaimable is the rest of it.
        EXPECT_EQ(m.usedRamBytes, reading->total - reading->available);
        EXPECT_EQ(m.freeOrReclaimableRamBytes(), reading->available);
        EXPECT_EQ(m.usedRamBytes + m.freeOrReclaimableRamBytes(), m.totalRamBytes);
        const RAMUsageDetails ram = RAMUsageDetails::fromReading(qint64(reading->total), reading);
        EXPECT_EQ(ram.freeOrReclaimableBytes(), qint64(reading->available));

        // Each screen in its own words.
        const QString available = Formatters::formatBytes(qint64(reading->available));
        const companion::Hero companionTab = companion::memoryHero(m);
        EXPECT_EQ(companionTab.title, Formatters::formatBytes(qint64(reading->total - reading->available)) + " Active RAM");
        EXPECT_EQ(companionTab.subtitle, available + " Free & Reclaimable RAM");
        const HeroCardContent vitalsTab = vitals_content::memoryHero(m, HistoryTimeRange::live, {});
        EXPECT_EQ(vitalsTab.sub1Label, "Free & Reclaimable");
        EXPECT_EQ(vitalsTab.sub1Val, available);
    }
}
