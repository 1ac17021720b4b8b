// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vitals' tests' own processes (tests/helpers/TestProcess.cpp, installed as "hsaudit"): started
// under a name of the test's choosing, in a folder of its choosing, with memory of their own, and
// noting in a file each termination signal they get.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <csignal>

#include "platform/processes/ProcessTable.h"


namespace testenv {

class TestProcess {
public:
    // Starts a copy of the helper named `name` in `folder` (copied there, so the process's program
    // is that name) holding `megabytes`, as a child of the test; `extra` is "--listen" and/or
    // "--ignore-term". Whether it started and said it was ready; the test asserts it.
    [[nodiscard]] bool start(const QString& folder, const QString& name, int megabytes, const QStringList& extra = {}) {
        const QString program = prepare(folder, name);
        if (program.isEmpty()) return false;
        m_process.setWorkingDirectory(folder);
        m_process.start(program, QStringList{m_signals, QString::number(megabytes)} + extra);
        if (!m_process.waitForStarted(5000)) return false;
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(5000)) return false;
        return takeReady(m_process.readLine());
    }

    // Starts two copies, holding `megabytesA` and `megabytesB`, the first one first, together in one
    // session of their own and not children of the test (a process the test starts belongs to this
    // program's own entry of the process list): as a user starts two tools from one terminal.
    [[nodiscard]] static bool startTogether(const QString& folder, const QString& name, TestProcess& a, int megabytesA,
                                            TestProcess& b, int megabytesB) {
        const QString program = a.prepare(folder, name);
        if (program.isEmpty() || b.prepare(folder, name).isEmpty()) return false;
        const QString aSaid = a.m_signals + QStringLiteral(".ready"), bSaid = b.m_signals + QStringLiteral(".ready");
        // A shell in a session of its own starts both and ends; they run on in that session.
        const QString script = QStringLiteral(
            "\"$0\" \"$1\" \"$2\" > \"$3\" & while [ ! -s \"$3\" ]; do sleep 0.05; done; \"$0\" \"$4\" \"$5\" > \"$6\" &");
        if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), script, program, a.m_signals, QString::number(megabytesA), aSaid,
                                      b.m_signals, QString::number(megabytesB), bSaid},
                                     folder))
            return false;
        for (auto [process, said] : {std::pair{&a, aSaid}, std::pair{&b, bSaid}}) {
            QByteArray line;
            const bool told = QTest::qWaitFor(
                [&] {
                    QFile ready(said);
                    return ready.open(QIODevice::ReadOnly) && (line = ready.readAll()).endsWith('\n');
                },
                5000);
            if (!told || !process->takeReady(line)) return false;
            process->m_detachedPid = process->m_saidPid;
            process->m_ticks = platform::processes::processStartTicks(process->m_detachedPid).value_or(0);
        }
        return true;
    }

    ~TestProcess() {
        if (m_detachedPid > 0) {
            if (platform::processes::stillRuns(m_detachedPid, m_ticks)) ::kill(m_detachedPid, SIGKILL);
        } else if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    qint32 pid() const { return m_detachedPid > 0 ? m_detachedPid : qint32(m_process.processId()); }
    int port() const { return m_port; }
    QProcess& process() { return m_process; }
    // The termination signals it noted, one "TERM" a line.
    QByteArray noted() const {
        QFile file(m_signals);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Whether it ended within `ms`, and how: by its own exit after the termination signal, or by a
    // signal it could not catch.
    [[nodiscard]] bool endsWithin(int ms) {
        if (m_detachedPid > 0)
            return QTest::qWaitFor([&] { return !platform::processes::stillRuns(m_detachedPid, m_ticks); }, ms);
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
    }
    bool endedByKill() const { return m_process.exitStatus() == QProcess::CrashExit; }

private:
    // The copy of the helper in `folder` under `name`, and this process's signal file; empty on failure.
    QString prepare(const QString& folder, const QString& name) {
        QDir().mkpath(folder);
        const QString program = folder + QLatin1Char('/') + name;
        if (!QFile::exists(program) && !QFile::copy(QStringLiteral(HARBORSTEAD_TEST_PROCESS), program)) return {};
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_signals = folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(++s_started) + QStringLiteral(".signals");
        return program;
    }
    // "ready PORT PID".
    bool takeReady(const QByteArray& line) {
        const QList<QByteArray> ready = line.trimmed().split(' ');
        if (ready.size() != 3 || ready[0] != "ready") return false;
        m_port = ready[1].toInt();
        m_saidPid = ready[2].toInt();
        return m_saidPid > 0;
    }

    static inline int s_started = 0;
    QProcess m_process;
    QString m_signals;
    int m_port = 0;
    qint32 m_saidPid = 0;
    qint32 m_detachedPid = 0;  // started not as the test's child: watched by id and start time
    quint64 m_ticks = 0;
};

}  // namespace testenv
