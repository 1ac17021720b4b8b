// SPDX-License-Identifier: GPL-3.0-or-later
// Times the main thread of the AI hub screen while it lists `entries` AI folders, four in five of
// them owned by an installed application with its own icon (a desktop entry's Icon key, found in
// a hicolor theme of a private data folder), the rest by none.
// Usage: bench_ai_hub_rows [entries] [toggles]
// Prints the main thread's CPU time from the scan's answer until every row shows its icon
// (a fresh process: no icon was looked up before), then the median main-thread CPU time of one
// refresh of the screen (a tick on a row), and the wall time of the first part. Run it several
// times: the first figure is a cold start by nature.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/CleanerRowList.h"

namespace {

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop until `done()` or `ms` have passed; whether `done()` came true.
template <class Done>
bool waitFor(Done done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void spin(int ms) { waitFor([] { return false; }, ms); }

int rowsWithOwnIcon(const CleanerRowList* list) {
    int count = 0;
    for (const CleanerRow& row : list->model()->rows())
        if (row.iconKey.startsWith("app:") || row.iconKey.startsWith("desktop:")) ++count;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int toggles = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    QTemporaryDir root;
    const QString data = root.path() + "/share";
    qputenv("XDG_DATA_DIRS", data.toUtf8());
    qputenv("XDG_DATA_HOME", (root.path() + "/home-share").toUtf8());
    qputenv("HOME", (root.path() + "/home").toUtf8());
    QApplication app(argc, argv);

    QList<AIItem> found;
    int owned = 0;
    for (int i = 0; i < entries; ++i) {
        const QString folder = root.path() + QString("/home/.models/app-%1").arg(i);
        QDir().mkpath(folder);
        AIItem item(QString("Model Store %1").arg(i), QString("Assistant %1").arg(i), folder, 200'000 + i,
                    AICategoryType::models, "Weights of a local assistant.", false, std::nullopt, std::nullopt);
        if (i % 5 != 4) {
            const QString key = QString("assistant-%1").arg(i);
            QImage image(256, 256, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 7 % 360, 200, 220));
            QDir().mkpath(data + "/icons/hicolor/256x256/apps");
            image.save(data + "/icons/hicolor/256x256/apps/" + key + ".png");
            item.desktopIconKey = key;
            ++owned;
        }
        found << item;
    }

    AIHubViewModel::Dependencies deps = AIHubViewModel::Dependencies::standard();
    // The first scan starts when the screen is shown; it hands its list over once the clock runs.
    auto opened = std::make_shared<std::atomic<bool>>(false);
    deps.scan = [found, opened] {
        while (!*opened) QThread::msleep(1);
        return found;
    };
    AIHubViewModel vm(deps);
    AIHubView view(&vm);
    view.resize(1200, 800);
    view.show();
    spin(200);
    const CleanerRowList* list = view.list();

    // The first listing: scan hand-over, rows, and every owner's icon on screen.
    QElapsedTimer wall;
    wall.start();
    const double start = threadCpuMs();
    *opened = true;
    const bool shown = waitFor([&] { return rowsWithOwnIcon(list) == owned; }, 60000);
    const double firstMs = threadCpuMs() - start;
    const double firstWallMs = double(wall.nsecsElapsed()) / 1e6;
    if (!shown) {
        std::fprintf(stderr, "the rows never showed their icons\n");
        return 1;
    }

    // A refresh: a tick rebuilds what the screen shows from the view model.
    std::vector<double> refresh;
    for (int t = 0; t < toggles; ++t) {
        const double before = threadCpuMs();
        vm.toggleSelection(found[t % found.size()].id);
        spin(30);
        refresh.push_back(threadCpuMs() - before);
    }
    std::sort(refresh.begin(), refresh.end());
    std::printf("ai hub rows: %d entries, %d with an application icon\n", entries, owned);
    std::printf("  first listing, main thread CPU: %.2f ms (wall %.1f ms)\n", firstMs, firstWallMs);
    std::printf("  one refresh, main thread CPU (median of %d): %.2f ms\n", toggles, refresh[refresh.size() / 2]);
    return 0;
}
