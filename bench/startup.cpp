// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the time from starting the process to the first expose of its main window, for
// harborstead and for a bare Qt main window of the same size, each started 10 times in turn under
// the same platform plugin (offscreen unless QT_QPA_PLATFORM says otherwise) with a throwaway
// HOME/XDG fixture; prints the medians and their ratio. Then starts harborstead once more, lets it
// open every section once and prints its resident memory.
//
//   scripts/bench startup [--runs N] [--app PATH] [--bare PATH]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

QProcessEnvironment fixtureEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* sub : {".config", ".local/share", ".cache", ".local/state"}) QDir(home).mkpath(sub);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_STATE_HOME", home + "/.local/state");
    QDir(home).mkpath("runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Starts the program and waits for a line of its standard output that contains `marker`; answers
// the milliseconds from the start until then, or nothing when the program ended or 60 s passed.
// The process is left running for the caller.
std::optional<double> startAndWaitFor(QProcess& process, const QString& program, const QProcessEnvironment& env,
                                      const QByteArray& marker) {
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray seen;
    while (clock.elapsed() < 60000) {
        if (process.state() == QProcess::NotRunning && !process.bytesAvailable()) break;
        process.waitForReadyRead(50);
        seen += process.readAllStandardOutput();
        if (seen.contains(marker)) return double(clock.nsecsElapsed()) / 1e6;
    }
    std::fprintf(stderr, "%s never printed \"%s\" (exit %d)\n", qPrintable(program), marker.constData(), process.exitCode());
    return std::nullopt;
}

void finish(QProcess& process) {
    if (!process.waitForFinished(5000)) {
        process.terminate();
        if (!process.waitForFinished(5000)) process.kill();
        process.waitForFinished(2000);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A "Name:  1234 kB" line of /proc/<pid>/status, in megabytes (10^6 bytes).
double statusMegabytes(qint64 pid, const QByteArray& name) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().split(' ').first().toDouble() * 1024 / 1e6;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 10;
    QString appPath = QStringLiteral(HARBORSTEAD_APP_PATH);
    QString barePath = QStringLiteral(HARBORSTEAD_BARE_WINDOW_PATH);
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--runs") runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--app") appPath = args[i + 1];
        else if (args[i] == "--bare") barePath = args[i + 1];
    }

    QTemporaryDir home;
    if (!home.isValid()) return 1;
    const QProcessEnvironment base = fixtureEnvironment(home.path());
    QProcessEnvironment appEnv = base;
    appEnv.insert("HARBORSTEAD_REPORT_FIRST_EXPOSE", "1");

    std::printf("Start-up to the first expose of the main window (%s platform, fixture home, %d runs each)\n",
                qPrintable(base.value("QT_QPA_PLATFORM")), runs);
    // One untimed start of each first: the libraries and fonts are then in the page cache for both.
    for (const auto& [program, env, marker] :
         {std::tuple{barePath, base, QByteArray("first expose")}, std::tuple{appPath, appEnv, QByteArray("first expose")}}) {
        QProcess warm;
        if (!startAndWaitFor(warm, program, env, marker)) return 1;
        finish(warm);
    }

    std::vector<double> bare, harborstead;
    for (int i = 0; i < runs; ++i) {
        // In turn, so a change of the machine's load falls on both alike.
        QProcess b;
        const auto tb = startAndWaitFor(b, barePath, base, "first expose");
        finish(b);
        QProcess a;
        const auto ta = startAndWaitFor(a, appPath, appEnv, "first expose");
        finish(a);
        if (!tb || !ta) return 1;
        bare.push_back(*tb);
        harborstead.push_back(*ta);
        std::printf("  run %2d  bare window %7.1f ms   harborstead %7.1f ms\n", i + 1, *tb, *ta);
        std::fflush(stdout);
    }
    const double mb = median(bare), ma = median(harborstead);
    std::printf("  median  bare window %7.1f ms   harborstead %7.1f ms   ratio %.2fx (goal <= 1.10x)\n", mb, ma, ma / mb);

    // Every screen once, then the resident memory of the application that showed them.
    QProcessEnvironment tourEnv = base;
    tourEnv.insert("HARBORSTEAD_VISIT_ALL_SCREENS", "1");
    QProcess tour;
    const auto toured = startAndWaitFor(tour, appPath, tourEnv, "visited");
    if (!toured) return 1;
    const double rss = statusMegabytes(tour.processId(), "VmRSS"), peak = statusMegabytes(tour.processId(), "VmHWM");
    tour.terminate();
    finish(tour);
    std::printf("Resident memory after visiting every screen once: %.1f MB (peak %.1f MB; goal <= 100 MB)\n", rss, peak);
    return 0;
}
