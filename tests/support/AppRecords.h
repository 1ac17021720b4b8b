// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A running application as the process sampler reports it, for the tests of what shows and acts
// on running applications.

#include <QList>
#include <QString>

#include "monitoring/ProcessRecords.h"

namespace testenv {

// The application with process id `pid`: its name, resident memory and processor share, and
// `helpers` child processes of no particular size.
inline AggregatedAppProcessInfo runningApp(qint32 pid, const QString& name, qint64 memory, double cpu = 0,
                                           int helpers = 0) {
    AggregatedAppProcessInfo app;
    app.id = pid;
    app.name = name;
    app.totalMemoryBytes = memory;
    app.totalCpuPercent = cpu;
    app.childProcesses = QList<ChildProcessInfo>(helpers);
    return app;
}

}  // namespace testenv
