// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/Processors.h"

#include "platform/CheckedArithmetic.h"
#include "platform/machine/KernelFiles.h"

#include <cstring>
#include <unistd.h>

namespace platform::machine {

int activeProcessorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

std::optional<QList<ProcessorTicks>> readProcessorTicks(const QString& root) {
    const auto data = readProcFile(root, "/proc/stat");
    if (!data) return std::nullopt;
    QList<ProcessorTicks> result;
    // Scanned in place, every few seconds. Per-processor lines are "cpuN ..."; the summary line
    // "cpu ..." is skipped. cpuN user nice system idle iowait irq softirq steal ...
    const char* p = data->constData();
    const char* const end = p + data->size();
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) lineEnd = end;
        if (lineEnd - p >= 4 && memcmp(p, "cpu", 3) == 0 && p[3] >= '0' && p[3] <= '9') {
            quint64 f[9] = {};  // fields 1 to 8; a field that is no number counts as 0
            const char* q = p;
            for (int index = 0; index < 9 && q < lineEnd; ++index) {
                while (q < lineEnd && (*q == ' ' || *q == '\t')) ++q;
                const char* tokenEnd = q;
                while (tokenEnd < lineEnd && *tokenEnd != ' ' && *tokenEnd != '\t') ++tokenEnd;
                if (index > 0) f[index] = parseDecimal(q, tokenEnd).value_or(0);
                q = tokenEnd;
            }
            // Sums beyond 64 bits make no reading rather than a wrapped one.
            const auto system = checkedSum<quint64>({f[3], f[6], f[7]});
            const auto idle = checkedSum<quint64>({f[4], f[5]});
            if (!system || !idle) return std::nullopt;
            ProcessorTicks t;
            t.user = f[1];
            t.nice = f[2];
            t.system = *system;
            t.idle = *idle;
            t.steal = f[8];
            result.append(t);
        }
        p = lineEnd + 1;
    }
    if (result.isEmpty()) return std::nullopt;
    return result;
}

std::optional<LoadAverages> readLoadAverages(const QString& root) {
    const auto line = readProcFirstLine(root, "/proc/loadavg");
    if (!line) return std::nullopt;
    const QList<QByteArray> f = splitFields(*line);
    if (f.size() < 3) return std::nullopt;
    LoadAverages l;
    bool ok1 = false, ok2 = false, ok3 = false;
    l.one = f[0].toDouble(&ok1);
    l.five = f[1].toDouble(&ok2);
    l.fifteen = f[2].toDouble(&ok3);
    if (!ok1 || !ok2 || !ok3) return std::nullopt;
    return l;
}

namespace {

QString processorBrandIn(const QString& root) {
    // Only the first processor's block is needed; a short read keeps the kernel from producing
    // the whole file.
    const auto data = readKernelFile(joinRoot(root, "/proc/cpuinfo"), 8192);
    if (!data) return {};
    for (const QByteArray& line : data->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray key = line.left(colon).trimmed();
        if (key == "model name" || key == "Model" || key == "Hardware" || key == "cpu model") {
            const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
            if (!value.isEmpty()) return value;
        }
    }
    return {};
}

}  // namespace

QString readProcessorBrand(const QString& root) {
    if (!root.isEmpty() && root != QLatin1String("/")) return processorBrandIn(root);
    // The machine's processor does not change while the program runs, and producing /proc/cpuinfo
    // asks every processor for its clock: read once.
    static const QString brand = processorBrandIn(root);
    return brand;
}

std::optional<int> countCpuList(const QByteArray& list) {
    const QByteArray text = list.trimmed();
    if (text.isEmpty()) return std::nullopt;
    int count = 0;
    for (const QByteArray& part : text.split(',')) {
        const qsizetype dash = part.indexOf('-');
        bool ok1 = false, ok2 = true;
        const int first = (dash < 0 ? part : part.left(dash)).toInt(&ok1);
        const int last = dash < 0 ? first : part.mid(dash + 1).toInt(&ok2);
        if (!ok1 || !ok2 || first < 0 || last < first) return std::nullopt;
        // A range wider than a count can hold ("0-2147483647") is no list the kernel writes.
        const auto span = checkedAdd(checkedSubtract(last, first), 1);
        const auto total = span ? checkedAdd(count, *span) : std::nullopt;
        if (!total) return std::nullopt;
        count = *total;
    }
    return count;
}

PerformanceLevels readPerformanceLevels(const QString& root) {
    // Hybrid processors register one event source per core kind, each listing its processors.
    PerformanceLevels levels;
    if (const auto core = readFirstLine(joinRoot(root, "/sys/devices/cpu_core/cpus"))) levels.performance = countCpuList(*core);
    if (const auto atom = readFirstLine(joinRoot(root, "/sys/devices/cpu_atom/cpus"))) levels.efficiency = countCpuList(*atom);
    return levels;
}

std::optional<double> readUptimeSeconds(const QString& root) {
    const auto line = readProcFirstLine(root, "/proc/uptime");
    if (!line) return std::nullopt;
    const QList<QByteArray> f = splitFields(*line);
    if (f.isEmpty()) return std::nullopt;
    bool ok = false;
    const double s = f[0].toDouble(&ok);
    if (!ok || s < 0) return std::nullopt;
    return s;
}

}  // namespace platform::machine
