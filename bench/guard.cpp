// SPDX-License-Identifier: GPL-3.0-or-later
// Times the safety guard's judgement of one path: reading its context (home, ignore list, Trash
// folders) at every call, against one snapshot taken per run; and the snapshot itself on a home
// whose protected places hold many entries (an editor's settings, a keyring, toolchains), with
// links deep and late among them: the first snapshot, and the later ones.
// Usage: bench_guard [paths] [rounds] [protected entries]
// Runs in a private home with a settings file holding a 20-entry ignore list; each form judges
// the same paths, `rounds` times, and the median per-path cost of each is compared.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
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

// Fills the protected places of `home` with about `entries` entries: an editor's settings folder
// (half of them, in folders of a hundred), a keyring, SSH's folder and a toolchain, with links
// leading out of them deep and late. Gives the paths the links lead to.
QStringList fillProtectedPlaces(const QString& home, int entries) {
    const auto write = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write("x");
    };
    struct Share {
        const char* place;
        int percent;
    };
    int made = 0;
    for (const Share& share : {Share{".config/Code/User/History", 50}, Share{".gnupg/private-keys-v1.d", 15},
                               Share{".ssh/config.d", 5}, Share{".nvm/versions/node/v20.11.0/lib/node_modules", 30}}) {
        const int count = entries * share.percent / 100;
        for (int i = 0; i < count; ++i, ++made)
            write(QString("%1/%2/%3/%4/entry-%5").arg(home, share.place).arg(i / 1000).arg(i / 100 % 10).arg(i));
    }
    QStringList targets;
    const QList<QPair<QString, QString>> links{
        {".ssh/config.d/work/keys/id_work", "keys/deepkey"},
        {".gnupg/zzz/trustdb.gpg", "vault/trust.bin"},
        {".config/Code/User/zz/snippets/deep/a/b/c.json", "dotfiles/code/c.json"}};
    for (const auto& [link, target] : links) {
        write(home + "/" + target);
        QDir().mkpath(QFileInfo(home + "/" + link).path());
        QFile::link(home + "/" + target, home + "/" + link);
        targets << home + "/" + target;
    }
    std::printf("home of %d protected entries, %lld links leading out\n", made, qlonglong(targets.size()));
    return targets;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pathCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const int protectedEntries = argc > 3 ? std::max(0, std::atoi(argv[3])) : 100'000;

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
    const QStringList targets = fillProtectedPlaces(home, protectedEntries);
    // File systems date a change by a clock tick: what changed within one may look unchanged
    // later, so a place is taken as settled only some time after its last change.
    QThread::msleep(2500);
    SafetyGuard homeGuard(home, &store);
    QElapsedTimer firstClock;
    firstClock.start();
    const SafetyContext first = homeGuard.snapshot();
    const double firstSnapshot = double(firstClock.nsecsElapsed()) / 1e6;
    int protectedTargets = 0;
    for (const QString& target : targets) protectedTargets += homeGuard.isProtectedSystemPath(target, first) ? 1 : 0;
    const double laterSnapshot = medianMicrosPerPath(rounds, 1, [&] { return int(homeGuard.snapshot().homes.size()); }) / 1000.0;

    std::printf("guard judgement of %d paths, median of %d rounds\n", pathCount, rounds);
    std::printf("  context read at every call : %8.2f us per path\n", perCall);
    std::printf("  one snapshot per run       : %8.2f us per path\n", snapshot);
    std::printf("  ratio (per-call / snapshot): %8.1fx\n", perCall / snapshot);
    std::printf("snapshot of the home\n");
    std::printf("  first snapshot             : %8.2f ms\n", firstSnapshot);
    std::printf("  later snapshots (median)   : %8.2f ms\n", laterSnapshot);
    std::printf("  links leading out protected: %d of %lld\n", protectedTargets, qlonglong(targets.size()));
    return 0;
}
