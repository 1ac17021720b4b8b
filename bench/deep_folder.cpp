// SPDX-License-Identifier: GPL-3.0-or-later
// A home whose Downloads holds one chain of nested folders (50,000 levels by default): the peak
// resident memory and what stays resident after the maintenance screen is opened and lists what
// its sweep of empty folders and broken links would remove, as the application opens it.
// Usage: bench_deep_folder [levels] [--empty] [--marker]   (default 50000; --empty leaves the
// deepest folder empty, so the whole chain is a candidate; by default it holds one file;
// --marker puts the chain below a build's intermediates, which the cleaning rules call
// disposable, so an empty chain is listed whole)
// The bench makes its own scratch home (HOME and the XDG folders point into it); nothing is
// deleted but that home itself at the end.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BenchEvents.h"
#include "tools/system/MaintenanceView.h"
#include "tools/system/MaintenanceViewModel.h"

namespace {

using bench_events::resetPeak;
using bench_events::statusMegabytes;

// One folder inside the other, `levels` deep, each made relative to its parent (no path grows).
bool makeChain(const QString& top, int levels, bool leafEmpty) {
    if (!QDir().mkpath(top)) return false;
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < levels && fd >= 0; ++i) {
        if (::mkdirat(fd, "nested", 0700) != 0) {
            ::close(fd);
            return false;
        }
        const int next = ::openat(fd, "nested", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return false;
    if (!leafEmpty) {
        const int file = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(file, "x", 1);
            ::close(file);
        }
    }
    ::close(fd);
    return true;
}

using bench_events::settle;
using bench_events::waitFor;

// Removes the chain from its deepest folder up, climbing by ".." from open folders (rm -r and
// QDir::removeRecursively would recurse as deep as the chain).
void removeChain(const QString& top) {
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int depth = 0;
    while (fd >= 0) {
        const int next = ::openat(fd, "nested", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) break;
        ::close(fd);
        fd = next;
        ++depth;
    }
    if (fd < 0) return;
    (void)::unlinkat(fd, "bottom.txt", 0);
    for (; depth > 0; --depth) {
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        if (parent < 0) return;
        (void)::unlinkat(parent, "nested", AT_REMOVEDIR);
        fd = parent;
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int levels = 50000;
    bool leafEmpty = false;
    bool underMarker = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--empty") == 0) leafEmpty = true;
        else if (std::strcmp(argv[i], "--marker") == 0) underMarker = true;
        else levels = std::max(1, std::atoi(argv[i]));
    }
    QTemporaryDir scratch(QDir::tempPath() + "/harborstead-bench-deep-XXXXXX");
    if (!scratch.isValid()) return 1;
    const QString home = scratch.path();
    bench_events::pointHomeAt(home);
    QApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    const QString downloads = home + (underMarker ? "/Downloads/app/build/intermediates" : "/Downloads");
    if (!makeChain(downloads, levels, leafEmpty)) {
        std::fprintf(stderr, "could not make the nested folders\n");
        return 1;
    }
    std::printf("made %d nested folders in %s (deepest %s) in %.1f s\n", levels, qPrintable(downloads),
                leafEmpty ? "empty" : "holds a file", clock.elapsed() / 1000.0);

    settle();
    const double before = statusMegabytes("VmRSS");
    resetPeak();
    clock.restart();
    double peak = 0;
    double after = 0;
    {
        MaintenanceViewModel maintenance;
        MaintenanceView view(&maintenance);
        view.resize(1024, 700);
        view.show();
        const QString looking = QStringLiteral("Looking for");
        if (!waitFor([&] { return !maintenance.sweepPreview().startsWith(looking); })) {
            std::fprintf(stderr, "the sweep's listing did not finish\n");
            return 1;
        }
        settle();
        const QString preview = maintenance.sweepPreview();
        std::printf("maintenance opened, sweep listed in %.1f s: %s\n", clock.elapsed() / 1000.0,
                    qPrintable(preview.left(160)));
        peak = statusMegabytes("VmHWM");
        after = statusMegabytes("VmRSS");
    }
    std::printf("resident before %.1f MB, peak %.1f MB, resident after (screen shown) %.1f MB "
                "(goal: peak at most 250 MB, at most 100 MB after)\n",
                before, peak, after);
    removeChain(downloads);
    return 0;
}
