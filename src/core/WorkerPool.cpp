// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WorkerPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

QThreadPool& workerPool() {
    static QThreadPool pool;
    static const bool measured = [] {
        // A thread per core, and two at least: a worker that waits for another's future (the
        // benchmark's result) has that other running beside it on a machine of one core.
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        // As Qt does for its own pool: the work still running ends while the application ends,
        // before the program's shared services (made on first use, inside that work) are torn down.
        qAddPostRoutine([] { workerPool().waitForDone(); });
        return true;
    }();
    (void)measured;
    return pool;
}
