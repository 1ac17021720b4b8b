// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benches that drive a screen's view model share: running the event loop until a step is
// done, letting queued work and paints land before a figure is read, the process's own memory
// marks, and a scratch home.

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

// Points HOME and the XDG base folders at their defaults below `home`, before anything asks where
// they are, and draws offscreen unless a platform was asked for.
inline void pointHomeAt(const QString& home) {
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + "/.cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + "/.local/state"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench_events
