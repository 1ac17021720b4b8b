// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line, read before anything else (before a display is opened and before a
// running copy is asked to come forward): --help and --version are answered at once, an option
// nobody knows is refused with exit status 2, and Qt's own options pass through to Qt.

#include <QString>
#include <QStringList>

namespace CommandLine {

struct Request {
    bool run = true;          // start (or bring forward) the application
    int exitCode = 0;         // when not running: the status to exit with
    QString output;           // when not running: what to print
    bool toStandardError = false;
};

// `arguments` as the program got them, the program's name first.
Request read(const QStringList& arguments, const QString& version);

}  // namespace CommandLine
