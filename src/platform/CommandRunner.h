// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs another program as a child process: an absolute program path and an argument list, never a
// shell. The child is killed when it outlives its timeout, and the call then answers as if the
// program could not start, so every caller takes its documented fallback.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

class QProcessEnvironment;

namespace platform {

enum class OutputMode {
    Merged,    // standard output and standard error share one pipe (read into `output`)
    Separate,  // standard output into `output`, standard error into `errorOutput`
};

struct CommandResult {
    bool started = false;    // false: missing program, not absolute, spawn failure or timeout
    bool timedOut = false;   // the child was killed at its timeout
    int exitCode = -1;       // exit status; -1 when the child did not exit normally
    QByteArray output;
    QByteArray errorOutput;

    bool succeeded() const { return started && exitCode == 0; }
    QString text() const { return QString::fromUtf8(output); }
};

struct CommandRequest {
    QString program;  // must be absolute
    QStringList arguments;
    OutputMode outputMode = OutputMode::Separate;
    std::chrono::milliseconds timeout = std::chrono::seconds(10);
    QByteArray standardInput;  // written to the child, then its input is closed
};

CommandResult runCommand(const CommandRequest& request);

inline CommandResult runCommand(const QString& program, const QStringList& arguments,
                                OutputMode mode = OutputMode::Separate,
                                std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return runCommand(CommandRequest{program, arguments, mode, timeout, {}});
}

// The environment every program this one starts gets: this process's own, with the desktop's
// folder variables as Locations takes them (baseFolderVariablesForChildren), so a child reads the
// same settings, data and startup folders as the program does. As `NAME=value` entries, and as Qt
// takes it for a QProcess.
std::vector<QByteArray> commandEnvironment();
QProcessEnvironment commandProcessEnvironment();

// Whether an executable exists at this absolute path.
bool programExists(const QString& program);

}  // namespace platform
