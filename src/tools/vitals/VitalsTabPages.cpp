#include "tools/vitals/VitalsTabPages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/DADIvideViewModel.h"
#include "tools/vitals/VitalsCards.h"
#include "tools/vitals/VitalsCharts.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsTabContent.h"
#include "tools/vitals/VitalsWidgets.h"

using namespace vitals_ui;
using namespace vitals_cards;
namespace content = vitals_content;

namespace vitals_pages {

namespace {

QWidget* stack(int spacing, const QList<QWidget*>& pieces) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* piece : pieces)
        if (piece) layout->addWidget(piece);
    return page;
}

std::optional<AggregatedAppProcessInfo> topApp(const DADIvideViewModel& vm) {
    if (vm.aggregatedApps().isEmpty()) return std::nullopt;
    return vm.aggregatedApps().first();
}

QWidget* overviewGrid(const PageContext& c) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    const auto cards = content::overviewCards(c.metrics);
    QPointer<DADIvideViewModel> vm(c.vm);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const SubsystemTab tab = cards[i].tab;
        layout->addWidget(overviewCard(cards[i],
                                       [vm, tab] {
                                           if (vm) vm->setSelectedTab(tab);
                                           Theme::playHaptic(Theme::SoundName::pop);
                                       }),
                          int(i / 3), int(i % 3));
    }
    for (int col = 0; col < 3; ++col) layout->setColumnStretch(col, 1);
    return grid;
}

QWidget* overviewPage(const PageContext& c) {
    return stack(16, {overviewGrid(c), donutAnalyticsRow(c),
                      process_list::section(*c.vm, "0A84FF", "RESOURCE USAGE", c.askQuit)});
}

QWidget* cpuPage(const PageContext& c) {
    const auto top = topApp(*c.vm);
    return stack(14, {heroChartCard(content::cpuHero(c.metrics, c.vm->selectedHistoryRange(), c.vm->historicalDataPoints())),
                      statRow(content::cpuStats(c.metrics),
                              process_list::topAppCard(*c.vm, top,
                                                       vitals_rules::percentText(top ? top->totalCpuPercent : 0),
                                                       "38BDF8")),
                      process_list::section(*c.vm, "38BDF8", "CPU %", c.askQuit)});
}

QWidget* memoryPage(const PageContext& c) {
    const auto top = topApp(*c.vm);
    return stack(14, {heroChartCard(content::memoryHero(c.metrics, c.vm->selectedHistoryRange(), c.vm->historicalDataPoints())),
                      statRow(content::memoryStats(c.metrics),
                              process_list::topAppCard(*c.vm, top, Formatters::formatBytes(top ? top->totalMemoryBytes : 0),
                                                       "AF52DE")),
                      purgeRAMPanel(*c.vm), donutAnalyticsRow(c),
                      process_list::section(*c.vm, "AF52DE", "MEMORY", c.askQuit)});
}

QWidget* networkPage(const PageContext& c) {
    return stack(14, {heroChartCard(content::networkHero(c.metrics, c.vm->selectedHistoryRange(), c.vm->historicalDataPoints())),
                      statRow(content::networkStats(c.metrics))});
}

QWidget* volumeRow(const MountedDiskVolumeInfo& v) {
    auto* box = new RoundedBox(whiteOrBlack(0.03, 0.02), Qt::transparent, 8);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(symbolTile(v.isRemovable ? "externaldrive.fill" : "internaldrive", 14, hex("FF9500"),
                              hex("FF9500", 0.15), 34, 8));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    nameLine->addWidget(text(v.name, Typography::system(12.5, QFont::Bold), primaryText()));
    nameLine->addWidget(capsule(content::volumeKindText(v), Typography::system(9.5, QFont::DemiBold), softText(),
                                whiteOrBlack(0.08, 0.06), 6, 1.5));
    nameLine->addStretch(1);
    names->addLayout(nameLine);
    names->addWidget(text(Formatters::formatBytes(v.freeBytes) + " free of " + Formatters::formatBytes(v.totalBytes),
                          Typography::system(11), softText()));
    row->addLayout(names, 1);
    auto* usage = new QVBoxLayout;
    usage->setSpacing(3);
    QLabel* percent = text(QString::number(content::volumePercent(v)) + "% Used", Typography::monospaced(10.5, QFont::Bold),
                           content::volumeIsNearlyFull(v) ? QColor(Qt::red) : hex("FF9500"));
    percent->setAlignment(Qt::AlignRight);
    usage->addWidget(percent, 0, Qt::AlignRight);
    const double fill = content::volumeFillWidth(v);
    auto* bar = new ProportionBar([fill](double) { return fill; }, hex("FF9500"), whiteOrBlack(0.08, 0.06));
    bar->setFixedSize(100, 5);
    usage->addWidget(bar, 0, Qt::AlignRight);
    row->addLayout(usage);
    return box;
}

QWidget* mountedVolumesCard(const SystemMetrics& m) {
    RoundedBox* box = card(QBoxLayout::TopToBottom, 14, 12);
    QBoxLayout* layout = boxLayout(box);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(symbol("internaldrive.fill", 12, hex("FF9500")));
    header->addWidget(text("Mounted Drives & Storage Volumes", Typography::system(13, QFont::Bold), primaryText()));
    header->addStretch(1);
    header->addWidget(capsule(QString::number(m.mountedVolumes.size()) + " Detected", Typography::system(10.5, QFont::Bold),
                              hex("FF9500"), hex("FF9500", 0.16), 7, 2.5));
    layout->addLayout(header);
    for (const MountedDiskVolumeInfo& v : m.mountedVolumes) layout->addWidget(volumeRow(v));
    return box;
}

QWidget* diskPage(const PageContext& c) {
    return stack(14, {heroChartCard(content::diskHero(c.metrics, c.vm->selectedHistoryRange(), c.vm->historicalDataPoints())),
                      statRow(content::diskStats(c.metrics)), mountedVolumesCard(c.metrics),
                      c.benchmarkPanel ? c.benchmarkPanel() : nullptr});
}

QWidget* gpuPage(const PageContext& c) {
    return stack(14, {heroChartCard(content::gpuHero(c.metrics, c.vm->selectedHistoryRange(), c.vm->historicalDataPoints())),
                      statRow(content::gpuStats(c.metrics))});
}

QWidget* accessoriesCard(const QList<BluetoothPeripheralInfo>& accessories) {
    if (accessories.isEmpty()) return nullptr;
    RoundedBox* box = card(QBoxLayout::TopToBottom, 14, 10);
    QBoxLayout* layout = boxLayout(box);
    layout->addWidget(text("Connected Bluetooth Accessories", Typography::system(13, QFont::Bold), primaryText()));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    for (qsizetype i = 0; i < accessories.size(); ++i) {
        const BluetoothPeripheralInfo& a = accessories[i];
        auto* cell = new RoundedBox(whiteOrBlack(0.04, 0.03), Qt::transparent, 8);
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(9);
        row->addWidget(symbol(a.iconName(), 14, hex("30D158")));
        row->addWidget(text(a.name, Typography::system(11.5, QFont::Medium), primaryText()), 1);
        row->addWidget(text(QString::number(a.batteryPercent) + "%", Typography::monospaced(11.5, QFont::Bold),
                            content::accessoryChargeIsLow(a.batteryPercent) ? QColor(Qt::red) : hex("30D158")));
        grid->addWidget(cell, int(i / 2), int(i % 2));
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    return box;
}

QWidget* batteryPage(const PageContext& c) {
    return stack(14, {heroChartCard(content::batteryHero(c.metrics, c.vm->selectedHistoryRange(), c.vm->historicalDataPoints())),
                      statRow(content::batteryStats(c.metrics)), accessoriesCard(c.metrics.bluetoothPeripherals)});
}

QWidget* devProjectRow(DADIvideViewModel& vm, const DevProjectServerInfo& project) {
    RoundedBox* box = card(QBoxLayout::LeftToRight, 12, 12);
    QBoxLayout* row = boxLayout(box);
    row->addWidget(symbolTile("folder.fill", 15, hex("FF9500"), hex("FF9500", isDark() ? 0.20 : 0.12), 36, 8));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(text(project.projectName, Typography::system(13, QFont::Bold), primaryText()));
    names->addWidget(text(content::serverProcessLine(project), Typography::system(10.5), softText()));
    row->addLayout(names, 1);
    row->addWidget(capsule(":" + QString::number(project.port), Typography::monospaced(10.5, QFont::Bold), hex("FF9500"),
                           hex("FF9500", 0.18), 7, 3));
    const bool working = content::serverIsWorking(project);
    row->addWidget(capsule(working ? "working" : "idle", Typography::system(10, QFont::Medium),
                           working ? hex("34C759") : softText(), working ? hex("34C759", 0.16) : white(0.08), 7, 3,
                           working ? "bolt.fill" : "moon.fill", 8));
    QPointer<DADIvideViewModel> model(&vm);
    QPushButton* stop = plainButton("stop.fill", QString(), Typography::system(9), QColor(Qt::red),
                                    Color::withOpacity(QColor(Qt::red), 0.15), 999, 6, 6, [model, project] {
                                        if (model) model->stopDevProject(project, true);
                                    });
    stop->setAccessibleName("Stop " + project.projectName);
    row->addWidget(stop);
    return box;
}

QWidget* projectsPage(const PageContext& c) {
    const QList<DevProjectServerInfo> servers = c.metrics.devProjects;
    auto* header = new RoundedBox(isDark() ? hex("2A1C16") : hex("FFF3EB"), hex("FF6B4A", 0.3), 12);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    row->addWidget(symbolTile("moon.fill", 15, hex("FF9500"), hex("FF9500", 0.2), 36, 18));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(text(content::serverCountLine(servers), Typography::system(13, QFont::Bold), primaryText()));
    lines->addWidget(text(content::serverPortsLine(servers), Typography::system(11), softText()));
    row->addLayout(lines, 1);
    const auto stopAll = c.stopAll;
    row->addWidget(plainButton(QString(), "Stop All...", Typography::system(11.5, QFont::Bold), Qt::white, hex("FF6B4A"), 7,
                               14, 7, [stopAll, servers] {
                                   if (stopAll) stopAll(servers);
                               }));

    QList<QWidget*> pieces{header};
    if (servers.isEmpty()) {
        RoundedBox* empty = card(QBoxLayout::TopToBottom, 36, 12);
        QBoxLayout* layout = boxLayout(empty);
        layout->addWidget(symbol("checkmark.circle.fill", 36, hex("34C759")), 0, Qt::AlignCenter);
        layout->addWidget(text("No background dev servers holding open ports", Typography::system(13, QFont::Bold),
                               primaryText()),
                          0, Qt::AlignCenter);
        QLabel* hint = text("When you run npm run dev, vite, or python servers, they will appear here with 1-click controls.",
                            Typography::system(11), softText());
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        layout->addWidget(hint);
        pieces.append(empty);
    } else {
        QList<QWidget*> rows;
        for (const DevProjectServerInfo& s : servers) rows.append(devProjectRow(*c.vm, s));
        pieces.append(stack(8, rows));
    }
    return stack(14, pieces);
}

QWidget* anomalyCard(DADIvideViewModel& vm, const SystemAnomaly& anomaly) {
    RoundedBox* box = card(QBoxLayout::LeftToRight, 10, 12);
    QBoxLayout* row = boxLayout(box);
    row->addWidget(process_list::appIcon(anomaly.bundleId, 28, "FF9500"));
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(text(anomaly.appName, Typography::system(12.5, QFont::Bold), primaryText()));
    title->addWidget(capsule(anomaly.title, Typography::system(9.5, QFont::Bold), hex("FF9500"), hex("FF9500", 0.18), 5, 1.5));
    title->addWidget(capsule(anomaly.metricValue, Typography::monospaced(9.5, QFont::Black), hex("FF3B30"),
                             hex("FF3B30", 0.18), 5, 1.5));
    title->addStretch(1);
    words->addLayout(title);
    QLabel* description = text(anomaly.description, Typography::system(11), softText());
    description->setMinimumWidth(0);
    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    words->addWidget(description);
    row->addLayout(words, 1);
    QPointer<DADIvideViewModel> model(&vm);
    row->addWidget(plainButton(QString(), "Quit Gracefully", Typography::system(10.5, QFont::DemiBold), hex("FF3B30"),
                               hex("FF3B30", 0.15), 6, 8, 4, [model, anomaly] {
                                   if (model) model->quitAnomalyApp(anomaly, false);
                               }));
    row->addWidget(plainButton(QString(), "Force Quit", Typography::system(10.5, QFont::Bold), Qt::white, hex("FF3B30"), 6, 8,
                               4, [model, anomaly] {
                                   if (model) model->quitAnomalyApp(anomaly, true);
                               }));
    QPushButton* dismiss = plainButton("xmark", QString(), Typography::system(9.5, QFont::Bold), softText(), Qt::transparent,
                                       0, 5, 5, [model, anomaly] {
                                           if (model) model->dismissAnomaly(anomaly);
                                       });
    dismiss->setToolTip("Dismiss");
    dismiss->setAccessibleName("Dismiss");
    row->addWidget(dismiss);
    return box;
}

QWidget* insightsPage(const PageContext& c) {
    const auto& anomalies = c.vm->activeAnomalies();
    QList<QWidget*> pieces{heroChartCard(content::insightsHero(anomalies, c.vm->aggregatedApps().size())),
                           statRow(content::insightsStats(anomalies))};
    if (anomalies.isEmpty()) {
        pieces.append(process_list::section(*c.vm, "FF9500", "MONITORED PROCESSES", c.askQuit));
    } else {
        QList<QWidget*> list{text("DETECTED ANOMALIES (" + QString::number(anomalies.size()) + ")",
                                  Typography::system(10, QFont::Bold), softText())};
        for (const SystemAnomaly& a : anomalies) list.append(anomalyCard(*c.vm, a));
        pieces.append(stack(10, list));
    }
    return stack(14, pieces);
}

}  // namespace

QWidget* donutAnalyticsRow(const PageContext& c) {
    return cardRow({donutCard("Memory by Type", "chart.pie.fill", "0A84FF",
                              Formatters::formatBytes(qint64(c.metrics.usedRamBytes)), "used", c.vm->memoryTypeSlices()),
                    donutCard("Memory by App", "square.grid.2x2.fill", "AF52DE",
                              Formatters::formatBytes(qint64(c.metrics.appRamBytes)), "apps", c.vm->memoryAppSlices())},
                   14);
}

QWidget* purgeRAMPanel(DADIvideViewModel& vm) {
    RoundedBox* box = card(QBoxLayout::LeftToRight, 14, 16);
    QBoxLayout* row = boxLayout(box);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(text("Purge Inactive Memory & Caches", Typography::system(13, QFont::Bold), primaryText()));
    words->addWidget(text("Reclaim memory caches from closed apps instantly.", Typography::system(11), softText()));
    row->addLayout(words, 1);
    QPointer<DADIvideViewModel> model(&vm);
    const bool purging = vm.isPurging();
    QPushButton* button = plainButton(purging ? QString() : "bolt.fill", purging ? "Purging\u2026" : "Purge RAM Turbo",
                                      Typography::system(12, QFont::Bold), Qt::white, hex("0A84FF"), 7, 16, 7, [model] {
                                          if (model) model->purgeMemory();
                                      });
    if (purging) qobject_cast<QBoxLayout*>(button->layout())->insertWidget(0, spinner(12, Qt::white));
    button->setEnabled(!purging);
    button->setMinimumSize(button->layout()->sizeHint());
    row->addWidget(button);
    return box;
}

QWidget* tabPage(SubsystemTab tab, const PageContext& c) {
    switch (tab) {
        case SubsystemTab::overview: return overviewPage(c);
        case SubsystemTab::cpu: return cpuPage(c);
        case SubsystemTab::memory: return memoryPage(c);
        case SubsystemTab::disk: return diskPage(c);
        case SubsystemTab::network: return networkPage(c);
        case SubsystemTab::gpu: return gpuPage(c);
        case SubsystemTab::battery: return batteryPage(c);
        case SubsystemTab::projects: return projectsPage(c);
        case SubsystemTab::insights: return insightsPage(c);
    }
    return new QWidget;
}

}  // namespace vitals_pages
