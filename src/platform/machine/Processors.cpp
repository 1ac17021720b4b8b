#include "platform/machine/Processors.h"

#include "platform/machine/KernelFiles.h"

#include <unistd.h>

namespace platform::machine {

int activeProcessorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

static quint64 field(const QList<QByteArray>& fields, int index) {
    if (index >= fields.size()) return 0;
    bool ok = false;
    const quint64 v = fields[index].toULongLong(&ok);
    return ok ? v : 0;
}

std::optional<QList<ProcessorTicks>> readProcessorTicks(const QString& root) {
    const auto data = readProcFile(root, "/proc/stat");
    if (!data) return std::nullopt;
    QList<ProcessorTicks> result;
    for (const QByteArray& line : data->split('\n')) {
        // Per-processor lines are "cpuN ..."; the summary line "cpu ..." is skipped.
        if (!line.startsWith("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
        const QList<QByteArray> f = splitFields(line);
        // cpuN user nice system idle iowait irq softirq steal ...
        ProcessorTicks t;
        t.user = field(f, 1);
        t.nice = field(f, 2);
        t.system = field(f, 3) + field(f, 6) + field(f, 7);
        t.idle = field(f, 4) + field(f, 5);
        result.append(t);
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
        if (!ok1 || !ok2 || last < first) return std::nullopt;
        count += last - first + 1;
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
