// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built program started as a user starts it, in a scratch home: its environment and a wait
// for a line of its output.

#include <QFile>
#include <QProcess>
#include <QTest>

#include "support/TestEnvironment.h"

namespace programtest {

inline QString programPath() { return QStringLiteral(HARBORSTEAD_BINARY_DIR "/harborstead"); }

inline QProcessEnvironment programEnvironment(const testenv::ScratchDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home / ".config");
    env.insert("XDG_DATA_HOME", home / ".local/share");
    env.insert("XDG_CACHE_HOME", home / ".cache");
    const QString runtime = home.makeDir("runtime");
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.remove("HARBORSTEAD_SMOKE_TEST");
    return env;
}

inline bool waitForOutput(QProcess& process, QByteArray& seen, const QByteArray& line, int ms) {
    return QTest::qWaitFor(
        [&] {
            process.waitForReadyRead(20);
            seen += process.readAllStandardOutput();
            return seen.contains(line) || process.state() == QProcess::NotRunning;
        },
        ms) && seen.contains(line);
}

// Starts the program as the running copy that reports every later start it is asked to answer,
// and waits for its first expose; its output so far is in `seen`.
inline bool startRunningCopy(QProcess& first, const QProcessEnvironment& env, QByteArray& seen) {
    QProcessEnvironment firstEnv = env;
    firstEnv.insert("HARBORSTEAD_REPORT_SECOND_START", "1");
    first.setProcessEnvironment(firstEnv);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(programPath(), {});
    return waitForOutput(first, seen, "harborstead: first expose", 60000);
}

}  // namespace programtest
