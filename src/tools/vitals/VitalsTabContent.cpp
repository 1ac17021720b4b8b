// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsTabContent.h"

#include <algorithm>
#include <cmath>

#include "monitoring/SystemHealth.h"
#include "monitoring/history/MetricsHistoryService.h"
#include "style/Formatters.h"

namespace vitals_content {

namespace {

// Tints as hex strings without a leading '#'. The subsystem tints colour each tab's cards, while
// kOrange and kGreen mark states such as badges and health; kOrange has the same text as kDisk.
const QString kCpu = QStringLiteral("38BDF8");
const QString kMemory = QStringLiteral("AF52DE");
const QString kDisk = QStringLiteral("FF9500");
const QString kNetwork = QStringLiteral("34C759");
const QString kGpu = QStringLiteral("FF2D55");
const QString kBattery = QStringLiteral("30D158");
const QString kOrange = QStringLiteral("FF9500");
const QString kGreen = QStringLiteral("34C759");

QString bytesText(qint64 bytes) { return Formatters::formatBytes(bytes); }
// A count above the largest qint64 is clamped to that maximum before formatting, so it never wraps
// to a negative size.
QString bytesText(quint64 bytes) {
    return Formatters::formatBytes(bytes > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                         : qint64(bytes));
}

// Stored rows are used only for a history range that returned at least one point. Otherwise a hero
// falls back to the sample's own live ring.
bool stored(HistoryTimeRange range, const QList<MetricDataPoint>& points) {
    return range != HistoryTimeRange::live && !points.isEmpty();
}

// Maps each stored point through `value`, keeping the points' order.
template <class F>
QList<double> series(const QList<MetricDataPoint>& points, F value) {
    QList<double> out;
    out.reserve(points.size());
    for (const MetricDataPoint& p : points) out.append(value(p));
    return out;
}

// The chart's top is the largest value but never below `floor`. For example, values {20, 80} with
// a floor of 100 give 100, and {150} gives 150.
double peak(const QList<double>& values, double floor) {
    double top = floor;
    for (double v : values)
        if (v > top) top = v;
    return top;
}

HeroCardContent finish(HeroCardContent hero, HistoryTimeRange range) {
    // Every tab hero except Worth a Look passes through here, so the notice shows exactly when a
    // history range produced an empty chart.
    hero.showsNotice = chartNoticeShown(range, hero.history);
    return hero;
}

StatCardContent stat(QString icon, QString tint, QString title, QString mainVal, std::optional<QString> sub,
                     QStringList tags = {}) {
    // A plain card: the final member, the progress, is left empty, so no bar is drawn.
    return {std::move(icon), std::move(tint), std::move(title), std::move(mainVal), std::move(sub), std::move(tags), {}};
}

StatCardContent progressStat(QString icon, QString tint, QString title, QString mainVal, double progress) {
    // A bar card: no subtitle and no tags, just the fraction.
    return {std::move(icon), std::move(tint), std::move(title), std::move(mainVal), std::nullopt, {}, progress};
}

}  // namespace

QString integerFigure(double value) {
    // NaN and infinities read as 0. Otherwise the value is truncated toward zero: 57.9 gives "57",
    // and -0.5 gives "0".
    if (!std::isfinite(value)) return QStringLiteral("0");
    return QString::number(qint64(std::trunc(value)));
}

std::pair<QString, QString> sizeFigure(quint64 bytes) {
    // Split the formatter's text at its one blank, so a large figure and the small unit beside it
    // use the same decimal units as every other size on the screen.
    const QString text = bytesText(bytes);
    // The split happens at the last blank: "12.3 GB" gives {"12.3", "GB"}, and a text with no
    // blank keeps the whole text as the figure with no unit.
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) return {text, QString()};
    return {text.left(blank), text.mid(blank + 1)};
}

QString swapText(const SystemMetrics& m) {
    // Only the swap total decides: with no swap space the line reads "None" whatever swapBytes
    // holds.
    if (m.swapTotalBytes == 0) return QStringLiteral("None");
    return bytesText(m.swapBytes) + QStringLiteral(" of ") + bytesText(m.swapTotalBytes);
}

std::pair<QString, QString> downloadFigure(qint64 bytesPerSecond) {
    // Counts in steps of 1024. 1,572,864 B/s is 1536 k, above 1024, so it gives {"1.5", "MB/s"}.
    // 51,200 B/s gives {"50", "kB/s"}, exactly 1024 k stays "1024 kB/s", and a negative rate shows
    // "0".
    const double k = double(bytesPerSecond) / 1024.0;
    if (k > 1024) return {QString::asprintf("%.1f", k / 1024.0), QStringLiteral("MB/s")};
    return {QString::asprintf("%.0f", std::max(k, 0.0)), QStringLiteral("kB/s")};
}

bool chartNoticeShown(HistoryTimeRange range, const QList<double>& history) {
    // A live chart never shows the notice, even when it is empty.
    return range != HistoryTimeRange::live && history.isEmpty();
}

QString rangeLabel(HistoryTimeRange range, const QString& live, const QString& prefix) {
    // Live uses its own wording. A history range reads "prefix (range name)", using the range's
    // rawValue.
    if (range == HistoryTimeRange::live) return live;
    return prefix + QStringLiteral(" (") + rawValue(range) + QLatin1Char(')');
}

QString historyRangeTooltip() {
    // The history's own figures: a sample is kept every so often from the program's start,
    // whatever is on screen, and is dropped once older than the retention.
    const int gap = int(MetricsHistoryService::kMinimumGapSeconds);
    const int days = int(MetricsHistoryService::kRetentionSeconds / 86400);
    return QStringLiteral("A sample is recorded every ") +
           Formatters::counted(gap, QStringLiteral("second"), QStringLiteral("seconds")) +
           QStringLiteral(" while Harborstead runs, whatever is on screen, and kept for ") +
           Formatters::counted(days, QStringLiteral("day"), QStringLiteral("days"));
}

// Both conditions are needed: a battery-class machine whose charge was not read is treated as
// having no battery.
bool hasBattery(const SystemMetrics& m) { return m.isMacBook && m.batteryPercent.has_value(); }

std::optional<double> powerDraw(const SystemMetrics& m) {
    // The negated comparison also turns away zero, negative readings and NaN. Without a battery
    // there is never a draw.
    if (!hasBattery(m) || !(m.batteryWattsDrawing > 0)) return std::nullopt;
    return m.batteryWattsDrawing;
}

// --- CPU ---------------------------------------------------------------------------------------

HeroCardContent cpuHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points) {
    // The CPU hero. Its sub-figures always come from the current sample, even when the chart shows
    // a stored range.
    HeroCardContent hero;
    hero.tint = kCpu;
    hero.label = rangeLabel(range, QStringLiteral("Current CPU Usage"), QStringLiteral("CPU Usage"));
    hero.largeValue = integerFigure(m.cpuUsagePercent);
    hero.unit = QStringLiteral("%");
    hero.sub1Label = QStringLiteral("Session Average");
    hero.sub1Val = integerFigure(m.cpuAverageTodayPercent) + QStringLiteral("%");
    hero.sub2Label = QStringLiteral("System Load");
    hero.sub2Val = m.loadAverage;
    // Stored rows give their CPU percent directly; otherwise the chart is the sample's live CPU
    // ring.
    hero.history = stored(range, points) ? series(points, [](const auto& p) { return p.cpuPercent; }) : m.cpuHistory;
    // A fixed 0 to 100 scale, since the figure is a percent.
    hero.maxVal = 100;
    return finish(hero, range);
}

QList<StatCardContent> cpuStats(const SystemMetrics& m) {
    // Performance and efficiency figures only where the processor has two kinds of cores.
    QStringList kinds;
    // Only a processor with two kinds of cores gets the two tags. The others get a subtitle
    // instead, so a card never shows both.
    if (m.hasCoreKinds)
        kinds = {integerFigure(double(m.performanceCores)) + " Perf", integerFigure(double(m.efficiencyCores)) + " Eff"};
    return {
        stat("cpu", kCpu, "User Apps", integerFigure(m.cpuUserPercent) + "%", QStringLiteral("Active apps")),
        stat("cpu", kCpu, "System", integerFigure(m.cpuSystemPercent) + "%", QStringLiteral("System services")),
        stat("bolt.fill", kCpu, "CPU Cores", integerFigure(double(m.coreCount)),
             m.hasCoreKinds ? std::nullopt : std::optional<QString>(QStringLiteral("All cores of one kind")), kinds),
    };
}

// --- Memory ------------------------------------------------------------------------------------

QString memoryBadge(double pressurePercent) {
    // Both tests are strict: a pressure exactly at the high threshold still reads as moderate.
    if (pressurePercent > system_health::kHighMemoryPressurePercent) return QStringLiteral("High memory use");
    if (pressurePercent > system_health::kModerateMemoryPressurePercent) return QStringLiteral("Moderate memory use");
    return QStringLiteral("Memory use is normal");
}

HeroCardContent memoryHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points) {
    HeroCardContent hero;
    hero.tint = kMemory;
    hero.label = rangeLabel(range,
                            QStringLiteral("Memory In Use of ") + bytesText(m.totalRamBytes),
                            QStringLiteral("RAM Usage"));
    std::tie(hero.largeValue, hero.unit) = sizeFigure(m.usedRamBytes);
    hero.badge = memoryBadge(m.memoryPressurePercent);
    // The badge turns orange from the moderate threshold up, so moderate and high share one tint.
    hero.badgeTint = m.memoryPressurePercent > system_health::kModerateMemoryPressurePercent ? kOrange : kGreen;
    // With the figure above it adds up to the total: the page cache is neither used nor lost.
    hero.sub1Label = QStringLiteral("Free & Reclaimable");
    hero.sub1Val = bytesText(m.freeOrReclaimableRamBytes());
    hero.sub2Label = QStringLiteral("Virtual Swap");
    hero.sub2Val = swapText(m);
    // Each stored row becomes a percent of its own total, so rows taken under different totals
    // stay comparable. For example, 8 GB used of 16 GB gives 50. A total of 0 is raised to 1 to
    // avoid dividing by zero.
    hero.history = stored(range, points) ? series(points,
                                                  [](const auto& p) {
                                                      return double(p.ramUsedBytes) /
                                                             double(std::max<quint64>(p.ramTotalBytes, 1)) * 100.0;
                                                  })
                                         : m.ramHistory;
    hero.maxVal = 100;
    return finish(hero, range);
}

QList<StatCardContent> memoryStats(const SystemMetrics& m) {
    // A zero total falls back to a divisor of 1 rather than dividing by zero.
    const double divisor = m.totalRamBytes == 0 ? 1.0 : double(m.totalRamBytes);
    return {
        progressStat("memorychip", kMemory, "Open Apps", bytesText(m.appRamBytes), double(m.appRamBytes) / divisor),
        progressStat("lock.fill", kMemory, "Kernel Memory", bytesText(m.kernelRamBytes), double(m.kernelRamBytes) / divisor),
        progressStat("archivebox.fill", kMemory, "Zswap", bytesText(m.compressedRamBytes),
                     double(m.compressedRamBytes) / divisor),
    };
}

// --- Network -----------------------------------------------------------------------------------

HeroCardContent networkHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points) {
    HeroCardContent hero;
    hero.tint = kNetwork;
    hero.label = rangeLabel(range, QStringLiteral("Download Rate"), QStringLiteral("Network Download"));
    // Shares downloadFigure's split between kB/s and MB/s with the overview card.
    std::tie(hero.largeValue, hero.unit) = downloadFigure(m.downloadSpeedBps);
    hero.sub1Label = QStringLiteral("Transferred This Session");
    hero.sub1Val = bytesText(m.networkBytesToday);
    hero.sub2Label = QStringLiteral("Traffic Scope");
    // The totals count the machine's own network devices; bridges, veth pairs and tunnels carry
    // the same traffic again and are left out.
    hero.sub2Val = QStringLiteral("Physical interfaces");
    // Stored rows are in bytes per second and are divided by 1024 to put them in kB/s.
    hero.history = stored(range, points) ? series(points, [](const auto& p) { return double(p.downloadBps) / 1024.0; })
                                         : m.networkHistory;
    // The network chart scales to its own highest point, but never below 100.
    hero.maxVal = peak(hero.history, 100);
    return finish(hero, range);
}

QList<StatCardContent> networkStats(const SystemMetrics& m) {
    // Three cards: the upload rate, the session total and the scope of the counting.
    return {
        stat("arrow.up.circle.fill", kNetwork, "Upload Rate", Formatters::formatSpeed(m.uploadSpeedBps),
             QStringLiteral("Outbound transfer")),
        stat("arrow.down.arrow.up", kNetwork, "This Session", bytesText(m.networkBytesToday),
             QStringLiteral("Physical interfaces")),
        stat("globe", kNetwork, "Traffic Scope", "System-wide", QStringLiteral("Interface totals")),
    };
}

// --- Disk --------------------------------------------------------------------------------------

HeroCardContent diskHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points) {
    HeroCardContent hero;
    hero.tint = kDisk;
    hero.label = rangeLabel(range,
                            QStringLiteral("Free Storage of ") + bytesText(m.totalDiskBytes),
                            QStringLiteral("Disk Activity"));
    // Free space is clamped at 0 before the unsigned conversion. " Free" then joins the unit,
    // giving a pair such as {"120", "GB Free"}.
    std::tie(hero.largeValue, hero.unit) = sizeFigure(quint64(std::max<qint64>(m.freeDiskBytes, 0)));
    hero.unit += QStringLiteral(" Free");
    hero.sub1Label = QStringLiteral("Used Storage");
    hero.sub1Val = bytesText(m.usedDiskBytes);
    hero.sub2Label = QStringLiteral("Written Since Startup");
    hero.sub2Val = bytesText(m.diskBytesWrittenToday);
    // Stored rows are drawn in kB/s like the live ring, so one chart never mixes two units.
    hero.history = stored(range, points)
                       ? series(points, [](const auto& p) { return double(p.diskReadBps + p.diskWriteBps) / 1024.0; })
                       : m.diskHistory;
    // Disk activity scales to its highest point, with a floor of 50.
    hero.maxVal = peak(hero.history, 50);
    return finish(hero, range);
}

QString driveCountText(qsizetype volumes) {
    // Zero volumes still reads "1 Drive", because at least one is always counted.
    const qsizetype n = std::max<qsizetype>(volumes, 1);
    return Formatters::counted(n, QStringLiteral("Drive"), QStringLiteral("Drives"));
}

QList<StatCardContent> diskStats(const SystemMetrics& m) {
    QStringList names;
    // Each mounted volume's name becomes a tag on the drives card, in the order the sample lists
    // them.
    for (const MountedDiskVolumeInfo& v : m.mountedVolumes) names.append(v.name);
    return {
        stat("arrow.down.circle.fill", kDisk, "Read Speed", Formatters::formatSpeed(m.diskReadSpeedBps),
             QStringLiteral("Active disk read")),
        stat("arrow.up.circle.fill", kDisk, "Write Speed", Formatters::formatSpeed(m.diskWriteSpeedBps),
             QStringLiteral("Active disk write")),
        stat("internaldrive", kDisk, "Storage Drives", driveCountText(m.mountedVolumes.size()), std::nullopt, names),
    };
}

int volumePercent(const MountedDiskVolumeInfo& volume) { return volume.usedPercent(); }
// Strictly above 90 % used; exactly 90 % is not nearly full.
bool volumeIsNearlyFull(const MountedDiskVolumeInfo& volume) { return volume.usedRatio() > 0.9; }
// A bar of 100 points with at least 4 filled: a volume 2 % used draws 4 points, not 2.
double volumeFillWidth(const MountedDiskVolumeInfo& volume) { return std::max(volume.usedRatio() * 100.0, 4.0); }
QString volumeKindText(const MountedDiskVolumeInfo& volume) {
    return volume.kindText();
}

// --- GPU ---------------------------------------------------------------------------------------

QString gpuDisplayName(const SystemMetrics& m) {
    // A machine without a graphics card has none to name; the processor is not one.
    if (!m.hasGraphicsDevice || m.gpuName.isEmpty()) return QStringLiteral("None");
    // Only reached when there is a graphics device and it has a name.
    return m.gpuName;
}

std::pair<QString, QString> gpuLoadFigure(const SystemMetrics& m) {
    // A reading the machine does not have carries no unit: "N/A", never "N/A %".
    if (!m.gpuUsageAvailable) return {QStringLiteral("N/A"), QString()};
    // Rounded to a whole percent with no decimals.
    return {QString::asprintf("%.0f", m.gpuUsagePercent), QStringLiteral("%")};
}

namespace {
QString workingSetText(const SystemMetrics& m) {
    // A byte count of 0 reads as "N/A", not "0 bytes".
    return m.gpuMemoryBytes != 0 ? bytesText(m.gpuMemoryBytes) : QStringLiteral("N/A");
}
}  // namespace

HeroCardContent gpuHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points) {
    HeroCardContent hero;
    hero.tint = kGpu;
    // The label always names the device. Unlike the other heroes it does not change with the
    // range.
    hero.label = QStringLiteral("Graphics: ") + gpuDisplayName(m);
    std::tie(hero.largeValue, hero.unit) = gpuLoadFigure(m);
    hero.badge = m.gpuUsageAvailable ? QStringLiteral("Live telemetry") : QStringLiteral("Telemetry unavailable");
    hero.sub1Label = QStringLiteral("Graphics Memory");
    hero.sub1Val = workingSetText(m);
    hero.sub2Label = QStringLiteral("Graphics Device");
    hero.sub2Val = gpuDisplayName(m);
    // Only the samples that had a reading: a machine without one draws no line, not a flat 0 %.
    QList<MetricDataPoint> measured;
    // Stored rows without a graphics reading are dropped. stored() is still decided on all the
    // points, so a range whose rows all lack a reading gives an empty chart, and finish then shows
    // the notice.
    for (const MetricDataPoint& p : points)
        if (p.gpuPercent) measured.append(p);
    hero.history = stored(range, points) ? series(measured, [](const auto& p) { return *p.gpuPercent; }) : m.gpuHistory;
    // A fixed percent scale of 0 to 100.
    hero.maxVal = 100;
    return finish(hero, range);
}

QList<StatCardContent> gpuStats(const SystemMetrics& m) {
    return {
        stat("memorychip", kGpu, "Graphics Memory", workingSetText(m), QStringLiteral("Capacity limit, not live usage")),
        stat("bolt.fill", kGpu, "Graphics Driver", m.gpuUsageAvailable ? "Reporting" : "Not reporting",
             QStringLiteral("Hardware acceleration")),
        stat("cpu", kGpu, "GPU Device", gpuDisplayName(m), QStringLiteral("System graphics device")),
    };
}

// --- Battery -----------------------------------------------------------------------------------

QString cycleCountText(const std::optional<qint64>& cycles) {
    // No cycle count reads "Healthy" rather than a number.
    return cycles ? Formatters::counted(*cycles, QStringLiteral("Cycle"), QStringLiteral("Cycles")) : QStringLiteral("Healthy");
}

HeroCardContent batteryHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points) {
    HeroCardContent hero;
    hero.tint = kBattery;
    // The battery test chooses every text on the card, but not the chart, which depends only on
    // the range.
    const bool battery = hasBattery(m);
    if (battery) {
        hero.label = m.isCharging ? QStringLiteral("Battery Charging") : QStringLiteral("Running on Battery");
        // hasBattery has already required batteryPercent to hold a value.
        hero.largeValue = QString::number(*m.batteryPercent);
        hero.unit = QStringLiteral("%");
        hero.badge = m.isCharging ? QStringLiteral("\u26A1 Charging") : QStringLiteral("Battery Power");
        hero.sub1Label = QStringLiteral("Time Remaining");
        hero.sub1Val = m.batteryTimeRemaining;
        hero.sub2Label = QStringLiteral("Cycle Count");
        hero.sub2Val = cycleCountText(m.batteryCycleCount);
    } else {
        // Without a battery, the power source text serves as both the label and the large figure,
        // with no unit.
        hero.label = QStringLiteral("Power Source: ") + m.powerSource;
        hero.largeValue = m.powerSource;
        hero.unit = QString();
        hero.badge = QStringLiteral("Power source");
        hero.sub1Label = QStringLiteral("Power State");
        hero.sub1Val = QStringLiteral("Continuous Supply");
        hero.sub2Label = QStringLiteral("Thermal State");
        hero.sub2Val = m.thermalState;
    }
    // As on the graphics tab, the decision is taken on all the points, so a range with no watt
    // readings shows the notice.
    if (stored(range, points)) {
        // Stored rows carry the power draw in watts, never a charge: they get a watt scale of
        // their own instead of the percent scale of the live charge ring. Only the samples that
        // had a reading: a machine without one draws no line, not a flat 0 W.
        QList<MetricDataPoint> measured;
        for (const MetricDataPoint& p : points)
            if (p.batteryWatts) measured.append(p);
        hero.history = series(measured, [](const auto& p) { return *p.batteryWatts; });
        // Watts scale to the highest point, with a floor of 10 W.
        hero.maxVal = peak(hero.history, 10);
    } else {
        hero.history = m.batteryHistory;
        // The live ring uses 100 with a battery and 50 without.
        hero.maxVal = battery ? 100 : 50;
    }
    return finish(hero, range);
}

QList<StatCardContent> batteryStats(const SystemMetrics& m) {
    // A machine without a battery gets two cards; one with a battery gets three.
    if (!hasBattery(m))
        return {
            stat("bolt.fill", kBattery, "Power Source", m.powerSource, QStringLiteral("No internal battery")),
            stat("thermometer.medium", kBattery, "Thermal State", m.thermalState,
                 QStringLiteral("Temperature: ") + m.temperatureText()),
        };
    // powerDraw is evaluated twice, once to test and once to format, for example "12.3 W".
    return {
        stat("bolt.fill", kBattery, "Power Draw",
             powerDraw(m) ? QString::asprintf("%.1f W", *powerDraw(m)) : QStringLiteral("N/A"),
             QStringLiteral("Sensor reading")),
        progressStat("battery.100percent", kBattery, "Battery Health",
                     m.batteryHealthPercent ? QString::number(*m.batteryHealthPercent) + "%" : QStringLiteral("N/A"),
                     m.batteryHealthPercent ? double(*m.batteryHealthPercent) / 100.0 : 0.0),
        stat("thermometer.medium", kBattery, "Battery Temp",
             m.batteryTempCelsius > 0 ? QString::asprintf("%.0f\u00B0C", m.batteryTempCelsius) : QStringLiteral("N/A"),
             QStringLiteral("Thermal sensor")),
    };
}

// 19 % or below counts as low; 20 % does not.
bool accessoryChargeIsLow(qint64 percent) { return percent <= 19; }

// --- Projects ----------------------------------------------------------------------------------

bool serverIsWorking(const DevProjectServerInfo& server) { return server.port == 3000; }

QString serverCountLine(const QList<DevProjectServerInfo>& servers) {
    // An empty list has its own wording, separate from a list that holds only the working server.
    if (servers.isEmpty()) return QStringLiteral("No dev servers are running");
    // The card counts the idle servers, the ones stopping reclaims memory from; the working one
    // (port 3000) is listed but not counted, and the line says which it counts.
    const qsizetype idle = std::count_if(servers.begin(), servers.end(),
                                         [](const DevProjectServerInfo& s) { return !serverIsWorking(s); });
    // Every listed server is on port 3000, so none counts as idle.
    if (idle == 0) return QStringLiteral("No idle dev servers are running");
    // Both halves agree in number: 1 gives "1 idle dev server is running", and 2 gives "2 idle dev
    // servers are running".
    return Formatters::counted(idle, QStringLiteral("idle dev server"), QStringLiteral("idle dev servers")) +
           Formatters::nounFor(idle, QStringLiteral(" is running"), QStringLiteral(" are running"));
}

QString serverPortsLine(const QList<DevProjectServerInfo>& servers) {
    if (servers.isEmpty()) return QStringLiteral("No development server holds a listening port.");
    QStringList ports;
    // Each port gets a leading colon, and the list keeps the servers' order, for example ":3000,
    // :5173".
    for (const DevProjectServerInfo& s : servers) ports.append(QLatin1Char(':') + QString::number(s.port));
    // The singular "port" is used only when exactly one server is listed.
    return Formatters::nounFor(ports.size(), QStringLiteral("Listening on port "), QStringLiteral("Listening on ports ")) +
           ports.join(QStringLiteral(", ")) +
           QStringLiteral(". Stopping idle servers reclaims memory.");
}

QString serverProcessLine(const DevProjectServerInfo& server) {
    // The process name is lowercased before the PID is appended.
    return server.processName.toLower() + QStringLiteral(" \u00B7 PID ") + QString::number(server.pid);
}

// --- Worth a Look -----------------------------------------------------------------------------

HeroCardContent insightsHero(qsizetype appCount, const system_health::Assessment& health) {
    // The count comes from the health assessment, not from the number of anomalies, so it matches
    // the header badge.
    const qsizetype n = health.issues;
    HeroCardContent hero;
    hero.tint = health.healthy() ? kGreen : kOrange;
    hero.label = QStringLiteral("Process Health & Background Watcher");
    hero.largeValue = QString::number(n);
    hero.unit = Formatters::nounFor(n, QStringLiteral("Issue"), QStringLiteral("Issues"));
    hero.badge = health.healthy() ? QStringLiteral("\u2713 All Systems Healthy")
                                  : QStringLiteral("\u26A0 ") + health.findings.join(QStringLiteral(" \u00B7 "));
    hero.badgeTint = hero.tint;
    hero.sub1Label = QStringLiteral("Apps Monitored");
    hero.sub1Val = QString::number(appCount) + QStringLiteral(" Active");
    hero.sub2Label = QStringLiteral("Scan Engine");
    hero.sub2Val = QStringLiteral("Active \u00B7 5s");
    // A flat line of 20 points at the current count. This hero skips finish, so showsNotice keeps
    // its default.
    hero.history = QList<double>(20, double(n));
    // The scale leaves headroom above the count and never drops below 5: 0 issues gives 5, and 4
    // issues gives 6.
    hero.maxVal = std::max(double(n) + 2.0, 5.0);
    return hero;
}

QList<StatCardContent> insightsStats(const QList<SystemAnomaly>& anomalies, const system_health::Assessment& health) {
    // Counts the anomalies of one type and formats the count as text for its card.
    const auto count = [&](AnomalyType type) {
        return QString::number(std::count_if(anomalies.begin(), anomalies.end(),
                                             [&](const SystemAnomaly& a) { return a.type == type; }));
    };
    return {
        stat("memorychip", kOrange, "Memory Leaks", count(AnomalyType::memoryLeak), QStringLiteral(">350 MB growth")),
        stat("cpu", kOrange, "Runaway CPU", count(AnomalyType::highCpu), QStringLiteral(">25% sustained")),
        stat("bolt.fill", kOrange, "Power Spikes", "N/A", QStringLiteral("Per-app watts not exposed")),
        stat("shield.checkmark.fill", kGreen, "System Status", health.healthy() ? "Normal" : "Review",
             QStringLiteral("Continuous watch")),
    };
}

// --- Overview ----------------------------------------------------------------------------------

QList<OverviewCardContent> overviewCards(const SystemMetrics& m) {
    QList<OverviewCardContent> cards;
    // The CPU, Memory, GPU and Battery cards pass a scale of 100. The Disk, Network and Power
    // cards leave the scale to its default.
    cards.append({"cpu", "CPU", kCpu, integerFigure(m.cpuUsagePercent), "%", m.cpuHistory, SubsystemTab::cpu, 100});
    const auto [ramUsed, ramUnit] = sizeFigure(m.usedRamBytes);
    cards.append({"memorychip", "Memory", kMemory, ramUsed,
                  ramUnit + QStringLiteral(" of ") + bytesText(m.totalRamBytes), m.ramHistory, SubsystemTab::memory, 100});
    const auto [gpuLoad, gpuUnit] = gpuLoadFigure(m);
    cards.append({"sparkles", "GPU", kGpu, gpuLoad, gpuUnit, m.gpuHistory, SubsystemTab::gpu, 100});
    // Negative free space is clamped to 0 before the unsigned conversion, as on the disk hero.
    const auto [diskFree, diskUnit] = sizeFigure(quint64(std::max<qint64>(m.freeDiskBytes, 0)));
    cards.append({"internaldrive", "Disk", kDisk, diskFree, diskUnit + QStringLiteral(" free"), m.diskHistory,
                  SubsystemTab::disk});
    const auto [down, unit] = downloadFigure(m.downloadSpeedBps);
    cards.append({"globe", "Network", kNetwork, down, unit, m.networkHistory, SubsystemTab::network});
    // With no battery the card becomes a fixed "AC" power card. It still draws the battery history
    // ring.
    if (hasBattery(m))
        cards.append({"battery.100percent", "Battery", kBattery, QString::number(*m.batteryPercent), "%",
                      m.batteryHistory, SubsystemTab::battery, 100});
    else
        cards.append({"bolt.fill", "Power", kBattery, "AC", "Power", m.batteryHistory, SubsystemTab::battery});
    return cards;
}

}  // namespace vitals_content
