// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches the per-application list over time and raises an alert when an application keeps
// growing in memory, keeps the processors busy or draws much power. Keeps a short window of
// samples per process and the alerts the user dismissed, both under one lock.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"

enum class AnomalySeverity { notice, warning, critical };
enum class AnomalyType { memoryLeak, highCpu, diskThrash, batteryDrain };

// "notice", "warning", "critical"
QString rawValue(AnomalySeverity severity);
// "Memory Leak", "Runaway CPU", "Heavy Disk Writes", "High Power Draw"
QString rawValue(AnomalyType type);

// One alert; identity is "<pid>_<type raw value>", the same on every call for the same condition.
struct SystemAnomaly {
    SystemAnomaly(QString appName, std::optional<QString> bundleId, qint32 pid, AnomalyType type, QString title,
                  QString description, AnomalySeverity severity, QString metricValue);

    QString id;
    QString appName;
    std::optional<QString> bundleId;
    qint32 pid = 0;
    AnomalyType type = AnomalyType::memoryLeak;
    QString title;
    QString description;
    AnomalySeverity severity = AnomalySeverity::notice;
    QDateTime detectedAt;
    QString metricValue;

    bool operator==(const SystemAnomaly& other) const { return id == other.id; }
};

class AnomalyDetectionService {
public:
    static AnomalyDetectionService& shared();
    AnomalyDetectionService() = default;

    // Takes one sample per application, forgets processes no longer listed and applies the rules;
    // the metrics are accepted for the caller's convenience and not used.
    QList<SystemAnomaly> analyzeProcesses(const QList<AggregatedAppProcessInfo>& apps, const SystemMetrics& systemMetrics);

    // Hides the alert with this identity until the program ends.
    void dismissAnomaly(const QString& id);

    static constexpr int kWindow = 15;

private:
    struct ProcessSample {
        QDateTime timestamp;
        quint64 memoryBytes = 0;
        double cpuPercent = 0;
    };
    QMutex m_lock;
    QHash<qint32, QList<ProcessSample>> m_processHistory;
    QSet<QString> m_dismissedAnomalyIds;
};
