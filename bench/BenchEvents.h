// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benches that drive a screen's view model share: running the event loop until a step is
// done, letting queued work and paints land before a figure is read, and the process's own memory
// marks.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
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

// A figure of /proc/self/status ("VmHWM", "VmRSS") in megabytes; -1 when it cannot be read.
inline double statusMegabytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(wanted)) return line.mid(wanted.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The kernel's peak mark starts again from what is resident now.
inline void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace bench_events
