// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benches that drive a screen's view model share: running the event loop until a step is
// done, and letting queued work and paints land before a figure is read.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <chrono>

namespace bench_events {

// Runs the event loop until `done` holds (false after ten minutes).
template <typename Done>
bool waitFor(Done done) {
    QDeadlineTimer deadline(std::chrono::minutes(10));
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

// Lets queued work and paints land. The bench gives nothing back to the system itself: what is
// resident after a step is what the program keeps as it runs.
inline void settle() {
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace bench_events
