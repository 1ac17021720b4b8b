// SPDX-License-Identifier: GPL-3.0-or-later
// Times the safety guard's judgement of one path: reading its context (home, ignore list, Trash
// folders) at every call, against one snapshot taken per run. Usage: bench_guard [paths] [rounds]
// Runs in a private home with a settings file holding a 20-entry ignore list; each form judges
// the same paths, `rounds` times, and the median per-path cost of each is compared.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/SafetyGuard.h"
#include "platform/SettingsStore.h"

namespace {

double medianMicrosPerPath(int rounds, int paths, const std::function<int()>& run) {
    std::vector<double> samples;
    int admitted = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        admitted += run();
        samples.push_back(double(clock.nsecsElapsed()) / 1000.0 / paths);
    }
    std::sort(samples.begin(), samples.end());
    if (admitted < 0) std::puts("");  // keeps the work observable
    return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pathCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    QTemporaryDir root;
    const QString home = root.path() + "/home";
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    QStringList paths;
    for (int i = 0; i < pathCount; ++i) {
        const QString folder = QString("%1/.cache/pip/http/%2").arg(home).arg(i % 50);
        QDir().mkpath(folder);
        const QString file = QString("%1/entry-%2.bin").arg(folder).arg(i);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write("x");
        paths << file;
    }
    platform::SettingsStore store(root.path() + "/settings.conf");
    QStringList ignored;
    for (int i = 0; i < 20; ++i) ignored << QString("~/Projects/keep-%1").arg(i);
    store.setStringList(SafetyGuard::ignorePathsKey, ignored);
    SafetyGuard guard(home, &store);

    const double perCall = medianMicrosPerPath(rounds, pathCount, [&] {
        int admitted = 0;
        for (const QString& p : paths) admitted += guard.isSafeToDelete(p, false) ? 1 : 0;
        return admitted;
    });
    const double snapshot = medianMicrosPerPath(rounds, pathCount, [&] {
        const SafetyContext context = guard.snapshot();
        int admitted = 0;
        for (const QString& p : paths) admitted += guard.isSafeToDelete(p, context, false) ? 1 : 0;
        return admitted;
    });
    const double takeSnapshot = medianMicrosPerPath(rounds, 1, [&] { return int(guard.snapshot().homes.size()); });

    std::printf("guard judgement of %d paths, median of %d rounds\n", pathCount, rounds);
    std::printf("  context read at every call : %8.2f us per path\n", perCall);
    std::printf("  one snapshot per run       : %8.2f us per path\n", snapshot);
    std::printf("  taking one snapshot        : %8.2f us\n", takeSnapshot);
    std::printf("  ratio (per-call / snapshot): %8.1fx\n", perCall / snapshot);
    return 0;
}
