// SPDX-License-Identifier: GPL-3.0-or-later
// Times one developer-cleaner scan of a generated home: the safety guard asked with a fresh
// context for every path (the former wiring) against one snapshot per scan run (the wiring now).
// Usage: bench_cleaner_scan [entries] [rounds]
// Runs in a private home (HOME and the XDG folders point into a temporary folder) whose build-cache
// folder holds `entries` entries: mostly small files, and one folder in 200 holding 30 files of
// 4 KiB (listed). The shared settings store holds a 20-entry ignore list. Prints the median scan time
// of each form.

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
#include "toolkit/AdmissionSource.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"

namespace {

void writeFile(const QString& path, qint64 bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(bytes, 'x'));
}

struct Timing {
    double medianMs = 0;
    qsizetype listed = 0;
};

Timing medianScan(int rounds, const DeveloperCleanerEngine& engine) {
    std::vector<double> samples;
    qsizetype listed = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        listed = 0;
        for (const DeveloperCacheGroup& group : engine.scanFullDeveloperEnvironment().toolchainGroups)
            listed += group.items.size();
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], listed};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int entryCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir root;
    const QString home = root.path() + "/home";
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + "/.cache"));

    const QString derivedData = home + "/" + DeveloperCleanerEngine::derivedDataRelativePath;
    QDir().mkpath(derivedData);
    int entries = 0;
    int children = 0;  // the build-cache folder's own entries: each one is judged by the guard
    for (int i = 0; entries < entryCount; ++i, ++children) {
        const QString path = QString("%1/entry-%2").arg(derivedData).arg(i, 6, 10, QChar('0'));
        if (i % 200 == 0) {
            QDir().mkpath(path);
            for (int f = 0; f < 30; ++f) writeFile(QString("%1/part-%2.o").arg(path).arg(f), 4096);
            entries += 31;
        } else {
            writeFile(path, 1);
            entries += 1;
        }
    }

    QStringList ignored;
    for (int i = 0; i < 20; ++i) ignored << QString("~/Projects/keep-%1").arg(i);
    platform::SettingsStore::shared().setStringList(SafetyGuard::ignorePathsKey, ignored);

    const DeveloperCleanerEngine perCall(home, [](const QString& path) {
        return SafetyGuard::shared().isSafeToDelete(path, false);
    });
    const DeveloperCleanerEngine perRun(home, catalogue::AdmissionSource::catalogueRemoval());
    const Timing before = medianScan(rounds, perCall);
    const Timing after = medianScan(rounds, perRun);

    std::printf("developer-cleaner scan of %d entries (%d build-cache entries judged), median of %d rounds\n",
                entries, children, rounds);
    std::printf("  guard context read at every path : %9.1f ms (%lld listed)\n", before.medianMs,
                qlonglong(before.listed));
    std::printf("  one snapshot per scan run        : %9.1f ms (%lld listed)\n", after.medianMs,
                qlonglong(after.listed));
    std::printf("  ratio                            : %9.1fx\n", before.medianMs / after.medianMs);
    return 0;
}
