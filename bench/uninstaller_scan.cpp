// SPDX-License-Identifier: GPL-3.0-or-later
// Times the uninstaller's discovery on a generated home: 300 launcher entries and 2,000 folders in
// ~/.config and ~/.local/share (a tenth of them named after a launcher), package tools absent and
// the guard answering yes, so the figure is the engine's own work: reading entries, listing the
// leftover places and matching names. Prints the median of the application scan, of the orphan
// search after it, and of the identifiers-only orphan search the smart scan asks.
// Usage: bench_uninstaller_scan [rounds]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tools/uninstaller/AppUninstallerEngine.h"

namespace {

void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

double medianMs(int rounds, const std::function<qsizetype()>& work, qsizetype& found) {
    std::vector<double> samples;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        found = work();
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

qint64 fileSize(const QString& path, qint64) {
    const QFileInfo info(path);
    if (info.isFile()) return info.size();
    qint64 sum = 0;
    for (const QFileInfo& child : QDir(path).entryInfoList(QDir::Files | QDir::Hidden)) sum += child.size();
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    constexpr int kLaunchers = 300;
    constexpr int kFolders = 2000;

    QTemporaryDir root;
    const QString home = root.path() + "/home";
    const QString systemApps = root.path() + "/usr/share/applications";
    for (int i = 0; i < kLaunchers; ++i) {
        writeFile(QString("%1/com.example.App%2.desktop").arg(systemApps).arg(i),
                  QString("[Desktop Entry]\nType=Application\nName=Application %1\nExec=%2/usr/bin/app%1 %U\n"
                          "Icon=app%1\n")
                      .arg(i)
                      .arg(root.path())
                      .toUtf8());
    }
    for (int i = 0; i < kFolders; ++i) {
        const QString place = i % 2 ? "/.config/" : "/.local/share/";
        const QString name = i % 10 == 0 ? QString("com.example.App%1").arg(i / 10) : QString("folder-%1").arg(i);
        writeFile(home + place + name + "/settings.ini", QByteArray(300, 'x'));
    }

    UninstallerEnvironment env;
    env.home = home;
    env.userApplicationsFolder = home + "/.local/share/applications";
    env.applicationFolders = {env.userApplicationsFolder, systemApps};
    env.programSearchFolders = {root.path() + "/usr/bin"};
    env.run = [](const platform::CommandRequest&) { return platform::CommandResult{}; };
    env.measure = fileSize;
    env.admitLeftover = [](const QString&) { return true; };
    const AppUninstallerEngine engine(env);

    qsizetype apps = 0, orphans = 0, quickOrphans = 0;
    QList<InstalledAppInfo> listed;
    const double scan = medianMs(rounds, [&] { listed = engine.scanInstalledApps(); return listed.size(); }, apps);
    qsizetype leftovers = 0;
    for (const InstalledAppInfo& a : listed) leftovers += a.leftovers.size();
    const double orphanScan =
        medianMs(rounds, [&] { return engine.scanOrphanedLeftovers(listed).size(); }, orphans);
    std::printf("uninstaller_scan: %d launchers, %d folders, median of %d runs\n", kLaunchers, kFolders, rounds);
    std::printf("  application scan      %8.1f ms  (%lld apps, %lld leftovers)\n", scan, (long long)apps,
                (long long)leftovers);
    std::printf("  orphan search         %8.1f ms  (%lld orphans)\n", orphanScan, (long long)orphans);
    // The former way, per application: each leftover search lists every leftover place again.
    qsizetype perAppFound = 0;
    const double perApp = medianMs(rounds, [&] {
        qsizetype found = 0;
        const auto admits = env.admitLeftover.beginRun();
        for (const InstalledAppInfo& a : listed) found += engine.findLeftovers(a.bundleIdentifier, a.name, admits).size();
        return found;
    }, perAppFound);
    std::printf("  leftovers, places listed per application %8.1f ms (%lld leftovers)\n", perApp, (long long)perAppFound);
    const double quick = medianMs(rounds, [&] { return engine.scanOrphanedLeftovers().size(); }, quickOrphans);
    std::printf("  smart-scan orphan query %6.1f ms  (%lld orphans, identifiers only)\n", quick, (long long)quickOrphans);
    std::printf("  smart scan before: application scan + orphan search %8.1f ms; now %8.1f ms (%.2fx)\n",
                scan + orphanScan, quick, quick / (scan + orphanScan));
    return 0;
}
