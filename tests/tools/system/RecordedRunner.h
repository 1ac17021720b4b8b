// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command runner that answers from recorded tool output and remembers every request, plus the
// set of programs that "exist", so routines and switches are checked without running anything.

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/CommandRunner.h"
#include "support/QtPrinters.h"

namespace systemtest {

class RecordedRunner {
public:
    // The answer to every request of this program (the first word after it, when given, narrows
    // it to requests whose arguments contain that word).
    void answer(const QString& program, platform::CommandResult result, const QString& whenArgument = {}) {
        m_answers.append({program, whenArgument, std::move(result)});
    }
    void install(const QString& program) { m_installed.insert(program); }

    static platform::CommandResult ran(const QByteArray& output, int exitCode = 0) {
        platform::CommandResult r;
        r.started = true;
        r.exitCode = exitCode;
        r.output = output;
        return r;
    }
    static platform::CommandResult cannotStart(bool timedOut = false) {
        platform::CommandResult r;
        r.timedOut = timedOut;
        return r;
    }

    std::function<platform::CommandResult(const platform::CommandRequest&)> runner() {
        return [this](const platform::CommandRequest& request) {
            QMutexLocker lock(&m_mutex);
            m_requests << request;
            for (auto it = m_answers.crbegin(); it != m_answers.crend(); ++it)
                if (it->program == request.program &&
                    (it->argument.isEmpty() || request.arguments.contains(it->argument)))
                    return it->result;
            return m_installed.contains(request.program) ? ran({}) : cannotStart();
        };
    }
    std::function<bool(const QString&)> exists() {
        return [this](const QString& program) { return m_installed.contains(program); };
    }

    // Each request as "program arg arg ...".
    QStringList commandLines() const {
        QMutexLocker lock(&m_mutex);
        QStringList lines;
        for (const auto& r : m_requests) lines << (QStringList{r.program} + r.arguments).join(' ');
        return lines;
    }
    QList<platform::CommandRequest> requests() const {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    struct Answer {
        QString program;
        QString argument;
        platform::CommandResult result;
    };
    QList<Answer> m_answers;
    QSet<QString> m_installed;
    mutable QMutex m_mutex;
    QList<platform::CommandRequest> m_requests;
};

}  // namespace systemtest
