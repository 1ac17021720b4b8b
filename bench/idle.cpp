// SPDX-License-Identifier: GPL-3.0-or-later
// The application at rest: the whole main window (every tool registered, the shared state, the
// permissions manager) left alone on one screen, its processor time read from /proc/<pid>/stat
// (user plus system) over a period after it has settled. Three screens are measured in turn, each
// in a fresh process with a throwaway HOME/XDG fixture, five times each: the vitals screen, the
// home screen (the smart scan) and the savings screen. The history and the background watcher
// sample from launch whatever screen is shown, so every screen carries their cost. Prints every
// run, the medians against the goal and the load average.
//
//   scripts/bench idle [--runs N] [--seconds S] [--settle S]
//   scripts/bench idle --child vitals|home|savings SECONDS SETTLE   (one measured process)

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppStartup.h"
#include "shell/AppState.h"
#include "shell/NavigationSection.h"
#include "shell/PermissionsManager.h"

namespace {

// User plus system time of a process, in seconds, from /proc/<pid>/stat.
double processCpuSeconds(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paints of every widget class and the area they covered, for finding what repaints
// while nothing changes (HARBORSTEAD_IDLE_PAINTS=1 prints them after the period).
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            auto* w = static_cast<QWidget*>(watched);
            QByteArray key = watched->metaObject()->className();
            if (qEnvironmentVariableIsSet("HARBORSTEAD_IDLE_PAINTS_DETAIL")) {
                for (QWidget* up = w->parentWidget(); up && key.size() < 160; up = up->parentWidget())
                    key += QByteArray(" < ") + up->metaObject()->className();
                key += " " + QByteArray::number(w->width()) + "x" + QByteArray::number(w->height());
            }
            Tally& t = m_tally[key];
            ++t.paints;
            t.area += qint64(r.width()) * r.height();
        }
        return false;
    }
    void print() const {
        for (auto it = m_tally.begin(); it != m_tally.end(); ++it)
            std::fprintf(stderr, "  paints %s %6d times, %10lld pixels\n", it.key().constData(), it->paints,
                         static_cast<long long>(it->area));
    }

private:
    struct Tally {
        int paints = 0;
        qint64 area = 0;
    };
    QMap<QByteArray, Tally> m_tally;
};

// One measured process: the application as it starts, on one screen; prints
// "idle <process %> <main thread %>".
int child(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string screen = argv[2];
    const NavigationSection section = screen == "vitals"    ? NavigationSection::vitals
                                      : screen == "savings" ? NavigationSection::stats
                                                            : NavigationSection::smartScan;
    const int seconds = std::atoi(argv[3]);
    const int settle = std::atoi(argv[4]);
    // A returning user: no walkthrough over the screen.
    AppStartup startup([](PermissionsManager& permissions) { permissions.completeOnboarding(); });
    startup.startAfterFirstPicture();
    AppState& state = startup.state();
    wait(1000);
    state.navigateTo(section);
    wait(settle * 1000);

    PaintCounter paints;
    if (qEnvironmentVariableIsSet("HARBORSTEAD_IDLE_PAINTS")) app.installEventFilter(&paints);
    const double cpu0 = processCpuSeconds(getpid());
    const double main0 = threadCpuSeconds();
    const double wall0 = wallSeconds();
    wait(seconds * 1000);
    const double wall = wallSeconds() - wall0;
    std::printf("idle %.4f %.4f\n", (processCpuSeconds(getpid()) - cpu0) / wall * 100.0,
                (threadCpuSeconds() - main0) / wall * 100.0);
    std::fflush(stdout);
    paints.print();
    return 0;
}

QProcessEnvironment fixtureEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* sub : {".config", ".local/share", ".cache", ".local/state", "runtime"}) QDir(home).mkpath(sub);
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_STATE_HOME", home + "/.local/state");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

struct Share {
    double process = -1;
    double mainThread = -1;
};

Share runChild(const QString& program, const QString& screen, int seconds, int settle) {
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(fixtureEnvironment(home.path()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {"--child", screen, QString::number(seconds), QString::number(settle)});
    if (!process.waitForFinished((seconds + settle + 60) * 1000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (words.size() != 3 || words[0] != "idle") return {};
    return {words[1].toDouble(), words[2].toDouble()};
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QByteArray loadAverage() {
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--child") return child(argc, argv);
    QCoreApplication app(argc, argv);
    int runs = 5, seconds = 30, settle = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs") runs = std::atoi(argv[i + 1]);
        else if (flag == "--seconds") seconds = std::atoi(argv[i + 1]);
        else if (flag == "--settle") settle = std::atoi(argv[i + 1]);
    }
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("Idle cost of the application over %d s after %d s on the screen (load average %s)\n", seconds,
                settle, loadAverage().constData());
    const std::vector<std::string> screens{"vitals", "home", "savings"};
    std::vector<std::vector<double>> process(screens.size()), mainThread(screens.size());
    for (int r = 0; r < runs; ++r) {
        // In turn, so every screen sees the same load.
        std::printf("  run %d:", r + 1);
        for (size_t i = 0; i < screens.size(); ++i) {
            const Share share = runChild(self, QString::fromStdString(screens[i]), seconds, settle);
            std::printf(" %s %.3f %% (main thread %.3f %%);", screens[i].c_str(), share.process, share.mainThread);
            process[i].push_back(share.process);
            mainThread[i].push_back(share.mainThread);
        }
        std::printf(" load %s\n", loadAverage().constData());
        std::fflush(stdout);
    }
    std::printf("Median of %d, goal at most 0.5 %% of one processor on every screen:\n", runs);
    for (size_t i = 0; i < screens.size(); ++i)
        std::printf("  %-8s screen %.3f %% of one processor (main thread %.3f %%)%s\n", screens[i].c_str(),
                    median(process[i]), median(mainThread[i]), median(process[i]) <= 0.5 ? "" : "  ABOVE THE GOAL");
    return 0;
}
