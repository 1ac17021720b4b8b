// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: leaves work running on the worker pool that never ends, then ends its application,
// as a test or a quit does while a scan is still under way. An object of the process's static
// teardown prints "torn down under the work" should it go while that work still runs.
// Usage: harborstead_work_outlasting_the_end [STATUS]  (the status said for an end at once)

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/WorkerPool.h"
#include "platform/ProcessEnd.h"

namespace {

std::atomic<bool> g_working{false};

struct ReadByTheWork {
    ~ReadByTheWork() {
        if (g_working.load()) std::puts("torn down under the work");
    }
};
ReadByTheWork g_readByTheWork;

}  // namespace

int main(int argc, char** argv) {
    {
        QCoreApplication app(argc, argv);
        if (argc > 1) platform::setExitStatus(std::atoi(argv[1]));
        workerPool().start([] {
            g_working.store(true);
            for (;;) QThread::msleep(20);
        });
        while (!g_working.load()) QThread::msleep(5);
    }
    return 0;
}
