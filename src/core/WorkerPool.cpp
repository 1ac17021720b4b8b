// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WorkerPool.h"

#include "platform/ProcessEnd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <mutex>

namespace {

QMutex& registryMutex() {
    static QMutex mutex;
    return mutex;
}

QList<QPointer<QThreadPool>>& registeredPools() {
    static QList<QPointer<QThreadPool>> pools;
    return pools;
}

// How long the end of the application waits for the work still running, all pools together: a
// worker blocked for good (a scan stuck in the kernel, a bus that never answers) must not keep the
// process from ending. Work still running then ends with the process, at once: the teardown that
// would follow takes away the static objects that work still reads.
constexpr int kEndWaitMs = 3000;

// Runs as the application ends (from its destructor, before the process's static objects go).
void waitForEveryRegisteredPool() {
    QList<QPointer<QThreadPool>> pools;
    {
        QMutexLocker lock(&registryMutex());
        pools = registeredPools();
    }
    const QDeadlineTimer deadline(kEndWaitMs);
    bool allDone = true;
    for (const QPointer<QThreadPool>& pool : pools)
        if (pool && !pool->waitForDone(int(std::max<qint64>(0, deadline.remainingTime())))) allDone = false;
    if (!allDone) platform::endAtOnce();
}

}  // namespace

void waitForAtApplicationEnd(QThreadPool& pool) {
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(waitForEveryRegisteredPool); });
    QMutexLocker lock(&registryMutex());
    QList<QPointer<QThreadPool>>& pools = registeredPools();
    pools.removeIf([](const QPointer<QThreadPool>& known) { return known.isNull(); });
    pools << &pool;
}

QThreadPool& workerPool() {
    static QThreadPool pool;
    static const bool measured = [] {
        // A thread per core, and two at least: a worker that waits for another's future (the
        // benchmark's result) has that other running beside it on a machine of one core.
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        // As Qt does for its own pool: the work still running ends while the application ends,
        // before the program's shared services (made on first use, inside that work) are torn down.
        waitForAtApplicationEnd(pool);
        return true;
    }();
    (void)measured;
    return pool;
}
