// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WorkerPool.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>

QThreadPool& workerPool() {
    static QThreadPool pool;
    static const bool measured = [] {
        // A thread per core, and two at least: a worker that waits for another's future (the
        // benchmark's result) has that other running beside it on a machine of one core.
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return true;
    }();
    (void)measured;
    return pool;
}
