// SPDX-License-Identifier: GPL-3.0-or-later
// Times the shredder against coreutils shred on the same files: 1 GB as 1,000 files of 1 MB,
// shredded with each method, and coreutils with the same number of passes on a copy.
//
//   scripts/bench shred [total MB, default 1000] [files, default 1000]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "support/TestConsent.h"
#include "tools/shredder/ShredderService.h"

namespace {

// Writes `files` files named file-00000.bin upward, each filled with bytesEach 'd' bytes, and
// returns every path even when a file could not be opened; the ::sync before returning flushes the
// new data so the timed shred that follows does not also pay for writing it out.
QStringList makeFiles(const QString& folder, int files, qint64 bytesEach) {
    QDir().mkpath(folder);
    QByteArray block(int(bytesEach), 'd');
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = QString("%1/file-%2.bin").arg(folder).arg(i, 5, 10, QChar('0'));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(block);
        paths << path;
    }
    ::sync();
    return paths;
}

// Times a single shredURL call on the whole folder, using a service whose callback returns true
// for every path and consent given for the shred act; a partial erase is reported, but its time is
// still returned.
double timeHarborstead(const QString& folder, ShredMethod method) {
    ShredderService service([](const QString&) { return true; });
    QElapsedTimer timer;
    timer.start();
    const ShredItemResult result = service.shredURL(folder, method, yesTo(platform::IrreversibleAct::shred));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!result.erased) std::printf("  (not everything was erased: %d failed)\n", result.failed);
    return seconds;
}

// Runs /usr/bin/shred once over every file with -n passes and -u, merging its output, with a
// 30-minute limit; the elapsed time is returned even when the command fails.
double timeCoreutils(const QStringList& files, int passes) {
    QStringList args{"-n", QString::number(passes), "-u"};
    args += files;
    QElapsedTimer timer;
    timer.start();
    const auto run = platform::runCommand(
        {"/usr/bin/shred", args, platform::OutputMode::Merged, std::chrono::minutes(30), {}});
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!run.succeeded()) std::printf("  shred failed: %s\n", run.output.constData());
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Both arguments are clamped to at least 1. Each file holds totalMB × 1,000,000 / files bytes,
    // so 1000 MB over 1000 files gives 1,000,000 bytes each, with any remainder lost to integer
    // division.
    const qint64 totalMB = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int files = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    const qint64 each = totalMB * 1'000'000 / files;
    QTemporaryDir scratch(platform::temporaryDirectory() + "/harborstead-shred-bench-XXXXXX");
    std::printf("Shredding %lld MB as %d files of %lld bytes in %s\n", (long long)totalMB, files, (long long)each,
                qPrintable(scratch.path()));
    struct Run {
        ShredMethod method;
        int passes;
    };
    // quick is set against one coreutils pass and dod5220 against three, and each run writes fresh
    // files for both tools.
    for (const Run& run : {Run{ShredMethod::quick, 1}, Run{ShredMethod::dod5220, 3}}) {
        const QString ours = scratch.path() + "/ours";
        makeFiles(ours, files, each);
        const double harborstead = timeHarborstead(ours, run.method);
        const QStringList copies = makeFiles(scratch.path() + "/theirs", files, each);
        const double coreutils = timeCoreutils(copies, run.passes);
        QDir(scratch.path() + "/theirs").removeRecursively();
        std::printf("%s: Harborstead %.2f s, shred -n %d -u %.2f s\n", qPrintable(ShredMethods::rawValue(run.method)),
                    harborstead, run.passes, coreutils);
        // A ratio above 1 means Harborstead took longer; it prints 0.0 when coreutils took no
        // measurable time.
        std::printf("vs shred: %.2fx\n", coreutils > 0 ? harborstead / coreutils : 0.0);
    }
    return 0;
}
