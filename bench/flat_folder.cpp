// SPDX-License-Identifier: GPL-3.0-or-later
// A home whose cache folder holds 500,000 files directly (no sub-folders): the peak resident memory
// and what stays resident after the smart scan's junk listing, the whole smart scan with its screen
// showing the results, and the disk lens opened on that home and then on the folder.
// Usage: bench_flat_folder [files] [bytes per file]   (default 500000 files of 1 byte)
// Files of 32 bytes to 64 KB have names that do not say what they hold, so every one has its head
// read to judge whether it is a credential: the costliest cache the judgement can meet.
// The bench makes its own scratch home (HOME and the XDG folders point into it) and lists only
// what it made there; nothing is deleted but that home itself at the end.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "BenchEvents.h"
#include "app/SmartScanWiring.h"
#include "shell/AppState.h"
#include "style/Formatters.h"
#include "tools/disklens/DiskLensView.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/RightPanelServices.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace {

using bench_events::resetPeak;
using bench_events::statusMegabytes;

bool makeFlatFolder(const QString& folder, int files, int bytes) {
    if (!QDir().mkpath(folder)) return false;
    const QByteArray content(bytes, 'x');
    const QByteArray base = QFile::encodeName(folder) + "/cache-entry-";
    for (int i = 0; i < files; ++i) {
        const QByteArray name = base + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        [[maybe_unused]] const ssize_t written = ::write(fd, content.constData(), size_t(content.size()));
        ::close(fd);
    }
    return true;
}

using bench_events::settle;
using bench_events::waitFor;

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500000;
    const int bytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    QTemporaryDir scratch(QDir::tempPath() + "/harborstead-bench-flat-XXXXXX");
    if (!scratch.isValid()) return 1;
    const QString home = scratch.path();
    bench_events::pointHomeAt(home);
    QApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    if (!makeFlatFolder(home + "/.cache", files, bytes)) {
        std::fprintf(stderr, "could not make the flat folder\n");
        return 1;
    }
    std::printf("made %d files of %d bytes directly in %s/.cache in %.1f s\n", files, bytes, qPrintable(home),
                clock.elapsed() / 1000.0);

    // The junk listing alone.
    {
        const smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
        settle();
        const double before = statusMegabytes("VmRSS");
        resetPeak();
        clock.restart();
        qsizetype listed = 0;
        {
            const QList<ScannedItem> items = smartscan::scanSystemJunk(context);
            listed = items.size();
            std::printf("junk listing: %lld items in %.1f s\n", qlonglong(listed), clock.elapsed() / 1000.0);
            std::printf("  resident before %.1f MB, peak during the listing %.1f MB\n", before, statusMegabytes("VmHWM"));
        }
        std::printf("  resident after the listing %.1f MB", statusMegabytes("VmRSS"));
        malloc_trim(0);
        std::printf(", after the allocator gives back its free pages %.1f MB\n", statusMegabytes("VmRSS"));
    }

    // The whole smart scan as the application runs it, its screen showing the results.
    AppState::shared();
    SmartScanViewModel smartScan(smartscan::standardDependencies());
    SmartScanView smartScanView(&smartScan, AppState::shared());
    smartScanView.resize(1024, 700);
    smartScanView.show();
    settle();
    resetPeak();
    std::printf("smart scan: resident before %.1f MB\n", statusMegabytes("VmRSS"));
    clock.restart();
    smartScan.startSmartScan();
    if (!waitFor([&] { return smartScan.hasCompletedScan(); })) {
        std::fprintf(stderr, "the smart scan did not finish\n");
        return 1;
    }
    qsizetype junkRows = smartScan.categoryResults().value(ScanCategoryID::systemJunk).items.size();
    std::printf("  %lld system-junk rows, %d selected, %s selected, in %.1f s\n", qlonglong(junkRows),
                smartScan.totalSelectedCount(), qPrintable(Formatters::formatBytes(smartScan.totalSelectedCleanableSize())),
                clock.elapsed() / 1000.0);
    settle();
    std::printf("  peak %.1f MB, resident after (results shown) %.1f MB\n", statusMegabytes("VmHWM"),
                statusMegabytes("VmRSS"));
    const double smartScanAfter = statusMegabytes("VmRSS");

    // The disk lens opened on that home, as the screen opens it, with the smart scan still shown.
    // The screen shown with no tree analyses the home itself, as it does in the application.
    resetPeak();
    clock.restart();
    DiskLensViewModel lens(DiskLensEnvironment::standard());
    DiskLensView lensView(&lens, RightPanelServices::standard());
    lensView.resize(1024, 700);
    lensView.show();
    lens.analyzeDirectory(home, false);
    if (!waitFor([&] { return lens.rootNode() && !lens.isAnalyzing(); })) {
        std::fprintf(stderr, "the disk lens did not finish\n");
        return 1;
    }
    std::printf("disk lens on the home: %s in %.1f s\n", qPrintable(lens.currentSizeText()), clock.elapsed() / 1000.0);
    settle();
    std::printf("  peak %.1f MB, resident after (home shown) %.1f MB\n", statusMegabytes("VmHWM"), statusMegabytes("VmRSS"));
    const double lensAfter = statusMegabytes("VmRSS");

    // The flat folder opened in the lens.
    DiskNode::Ptr cache;
    for (const DiskNode::Ptr& child : lens.rootNode()->children)
        if (child->name == QLatin1String(".cache")) cache = child;
    double folderAfter = -1;
    if (cache) {
        resetPeak();
        lens.zoomInto(cache);
        if (!waitFor([&] { return lens.currentNode() == cache && !lens.isLoading(); })) {
            std::fprintf(stderr, "the disk lens did not open the folder\n");
            return 1;
        }
        settle();
        folderAfter = statusMegabytes("VmRSS");
        std::printf("disk lens in .cache: %lld entries on view; peak %.1f MB, resident after %.1f MB\n",
                    qlonglong(lens.filteredChildren().size()), statusMegabytes("VmHWM"), folderAfter);
    }
    std::printf("resident after the smart scan %.1f MB, after the disk lens on the home %.1f MB, in .cache %.1f MB "
                "(goal: at most 200 MB after each)\n",
                smartScanAfter, lensAfter, folderAfter);
    return 0;
}
