// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/AnomalyDetectionService.h"

#include <algorithm>
#include <limits>

#include "style/Formatters.h"

namespace {

// Growth is compared with >=, so at least 367001601 bytes, one byte past 350 × 1048576, is needed.
constexpr quint64 kLeakMinimumGrowth = 367001601;  // more than 350 MiB
constexpr quint64 kLeakCriticalGrowth = 1073741824; // more than 1 GiB beyond this
// The leak rule needs at least 6 of the up to kWindow (15) samples kept per process, the CPU rule
// at least 4.
constexpr int kLeakMinimumSamples = 6;
constexpr int kCpuMinimumSamples = 4;
// A sample counts as busy at or above 25 %; an alert is critical only when the window average is
// strictly above 50 %.
constexpr double kCpuBusyPercent = 25;
constexpr double kCpuCriticalPercent = 50;
constexpr double kPowerMinimumWatts = 12;

// For pid 812 and a memory leak this gives "812_Memory Leak"; the same condition yields the same
// id on every call, which is what a dismissal matches.
QString anomalyId(qint32 pid, AnomalyType type) { return QString::number(pid) + '_' + rawValue(type); }

// Growth above the qint64 maximum becomes that maximum rather than turning negative in the cast.
qint64 clampToSigned(quint64 value) {
    return value > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(value);
}

}  // namespace

// A value outside the listed enumerators falls through to an empty string.
QString rawValue(AnomalySeverity severity) {
    switch (severity) {
        case AnomalySeverity::notice: return QStringLiteral("notice");
        case AnomalySeverity::warning: return QStringLiteral("warning");
        case AnomalySeverity::critical: return QStringLiteral("critical");
    }
    return {};
}

QString rawValue(AnomalyType type) {
    switch (type) {
        case AnomalyType::memoryLeak: return QStringLiteral("Memory Leak");
        case AnomalyType::highCpu: return QStringLiteral("Runaway CPU");
        case AnomalyType::diskThrash: return QStringLiteral("Heavy Disk Writes");
        case AnomalyType::batteryDrain: return QStringLiteral("High Power Draw");
    }
    return {};
}

// detectedAt is the construction time, so an alert rebuilt on each analysis carries that call's
// time.
SystemAnomaly::SystemAnomaly(QString appName_, std::optional<QString> bundleId_, qint32 pid_, AnomalyType type_,
                             QString title_, QString description_, AnomalySeverity severity_, QString metricValue_)
    : id(anomalyId(pid_, type_)),
      appName(std::move(appName_)),
      bundleId(std::move(bundleId_)),
      pid(pid_),
      type(type_),
      title(std::move(title_)),
      description(std::move(description_)),
      severity(severity_),
      detectedAt(QDateTime::currentDateTime()),
      metricValue(std::move(metricValue_)) {}

AnomalyDetectionService& AnomalyDetectionService::shared() {
    // Created on first use and never deleted.
    static AnomalyDetectionService* instance = new AnomalyDetectionService;
    return *instance;
}

void AnomalyDetectionService::dismissAnomaly(const QString& id) {
    QMutexLocker locker(&m_lock);
    // Ids are never removed; a later process reusing the pid keeps the same alert hidden.
    m_dismissedAnomalyIds.insert(id);
}

QList<SystemAnomaly> AnomalyDetectionService::analyzeProcesses(const QList<AggregatedAppProcessInfo>& apps,
                                                               const SystemMetrics& /*systemMetrics*/) {
    QMutexLocker locker(&m_lock);
    const QDateTime now = QDateTime::currentDateTime();

    // Histories of pids absent from this list are erased, so a pid that reappears starts a fresh
    // window.
    QSet<qint32> listed;
    for (const auto& app : apps) listed.insert(app.id);
    for (auto it = m_processHistory.begin(); it != m_processHistory.end();) {
        if (listed.contains(it.key())) ++it;
        else it = m_processHistory.erase(it);
    }

    QList<SystemAnomaly> alerts;
    for (const AggregatedAppProcessInfo& app : apps) {
        const QString& name = app.name;
        const qint32 pid = app.id;
        // operator[] makes an empty window for a pid seen for the first time; the reference lets
        // the append and trim below edit the stored list.
        QList<ProcessSample>& window = m_processHistory[pid];
        // A negative total is stored as 0 so the unsigned field never wraps to a huge value.
        window.append({now, app.totalMemoryBytes < 0 ? 0 : quint64(app.totalMemoryBytes), app.totalCpuPercent});
        while (window.size() > kWindow) window.removeFirst();
        const QString lowerName = name.toLower();

        // Steady memory growth: enough growth over the window and no sample more than 5 % below
        // the one before it.
        if (window.size() >= kLeakMinimumSamples && window.last().memoryBytes > window.first().memoryBytes) {
            // The condition above guarantees last exceeds first, so this unsigned difference
            // cannot wrap.
            const quint64 growth = window.last().memoryBytes - window.first().memoryBytes;
            bool steady = true;
            for (qsizetype i = 1; i < window.size() && steady; ++i) {
                // The 128-bit product keeps byte counts near the 64-bit limit from overflowing
                // when multiplied by 95; e.g. after 1000 MiB the floor is 950 MiB, so a drop to
                // 940 MiB ends steadiness.
                const unsigned __int128 floor = (unsigned __int128)window[i - 1].memoryBytes * 95 / 100;
                steady = window[i].memoryBytes >= floor;
            }
            const QString id = anomalyId(pid, AnomalyType::memoryLeak);
            // Example: six samples rising steadily from 400 MiB to 800 MiB give 400 MiB growth, a
            // warning; growth beyond 1 GiB is critical.
            if (growth >= kLeakMinimumGrowth && steady && !m_dismissedAnomalyIds.contains(id)) {
                const QString amount = Formatters::formatBytes(clampToSigned(growth));
                alerts.append(SystemAnomaly(name, app.bundleId, pid, AnomalyType::memoryLeak,
                                            name + QStringLiteral(" is growing in RAM"),
                                            QStringLiteral("Memory footprint expanded by ") + amount +
                                                QStringLiteral(" in the background."),
                                            growth > kLeakCriticalGrowth ? AnomalySeverity::critical : AnomalySeverity::warning,
                                            QStringLiteral("+") + amount));
            }
        }

        // Sustained processor load; the program's own entry is exempt.
        if (window.size() >= kCpuMinimumSamples && lowerName != QLatin1String("harborstead")) {
            // Busy samples need not be consecutive: a 15-sample window with 4 at 30 % and the rest
            // idle qualifies.
            const auto busy = std::count_if(window.cbegin(), window.cend(),
                                            [](const ProcessSample& s) { return s.cpuPercent >= kCpuBusyPercent; });
            const QString id = anomalyId(pid, AnomalyType::highCpu);
            if (busy >= kCpuMinimumSamples && !m_dismissedAnomalyIds.contains(id)) {
                double sum = 0;
                for (const ProcessSample& s : window) sum += s.cpuPercent;
                // The average covers all samples, idle ones too; in that example it is 120 / 15 =
                // 8.0 %, so the alert is a warning.
                const double average = std::min(sum / double(window.size()), 100.0);
                const QString figure = QString::asprintf("%.1f", average);
                alerts.append(SystemAnomaly(name, app.bundleId, pid, AnomalyType::highCpu,
                                            name + QStringLiteral(" has high sustained CPU"),
                                            QStringLiteral("Sustained high load at ") + figure +
                                                QStringLiteral("% total CPU capacity. Quitting can cool your computer and reduce fan noise."),
                                            average > kCpuCriticalPercent ? AnomalySeverity::critical : AnomalySeverity::warning,
                                            figure + QStringLiteral("% CPU")));
            }
        }

        // Power uses only this call's figure, no window; names are compared lower-cased, so
        // "WindowServer" matches the exemption.
        if (app.powerWatts > kPowerMinimumWatts && lowerName != QLatin1String("harborstead") &&
            lowerName != QLatin1String("windowserver")) {
            const QString id = anomalyId(pid, AnomalyType::batteryDrain);
            if (!m_dismissedAnomalyIds.contains(id)) {
                const QString watts = QString::asprintf("%.1f", app.powerWatts);
                alerts.append(SystemAnomaly(name, app.bundleId, pid, AnomalyType::batteryDrain,
                                            name + QStringLiteral(" is drawing high power"),
                                            QStringLiteral("Consuming ~") + watts +
                                                QStringLiteral(" W of power, which accelerates battery drain."),
                                            AnomalySeverity::notice, watts + QStringLiteral(" W")));
            }
        }
    }
    // Alerts come in the order of apps, and for each app leak, then CPU, then power.
    return alerts;
}
