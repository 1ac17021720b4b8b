// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's junk listing on a home whose cache folder holds 500,000 files directly (no
// sub-folders): its peak resident memory while it lists and measures, and what stays resident after.
// Usage: bench_flat_folder [files]   (default 500000)
// The bench makes its own scratch home (HOME and the XDG folders point into it) and lists only
// what it made there; nothing is deleted but that home itself at the end.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "app/SmartScanWiring.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace {

double statusMegabytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(wanted)) return line.mid(wanted.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The kernel's peak mark starts again from what is resident now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

bool makeFlatFolder(const QString& folder, int files) {
    if (!QDir().mkpath(folder)) return false;
    const QByteArray base = QFile::encodeName(folder) + "/cache-entry-";
    for (int i = 0; i < files; ++i) {
        const QByteArray name = base + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        [[maybe_unused]] const ssize_t written = ::write(fd, "x", 1);
        ::close(fd);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500000;
    QTemporaryDir scratch(QDir::tempPath() + "/harborstead-bench-flat-XXXXXX");
    if (!scratch.isValid()) return 1;
    const QString home = scratch.path();
    // Before anything asks where the home is.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + "/.cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    QCoreApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    if (!makeFlatFolder(home + "/.cache", files)) {
        std::fprintf(stderr, "could not make the flat folder\n");
        return 1;
    }
    std::printf("made %d files directly in %s/.cache in %.1f s\n", files, qPrintable(home), clock.elapsed() / 1000.0);

    const smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
    malloc_trim(0);
    const double before = statusMegabytes("VmRSS");
    resetPeak();
    clock.restart();
    qsizetype listed = 0;
    {
        const QList<ScannedItem> items = smartscan::scanSystemJunk(context);
        listed = items.size();
        std::printf("smart scan junk listing: %lld items in %.1f s\n", qlonglong(listed), clock.elapsed() / 1000.0);
        std::printf("resident before %.1f MB, peak during the listing %.1f MB\n", before, statusMegabytes("VmHWM"));
    }
    std::printf("resident after the listing %.1f MB", statusMegabytes("VmRSS"));
    malloc_trim(0);
    std::printf(", after the allocator gives back its free pages %.1f MB\n", statusMegabytes("VmRSS"));
    return 0;
}
