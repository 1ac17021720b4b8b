// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process table read again and again, cheaply: a process seen before is refreshed from its
// `stat` line (parent, processor ticks) and its `statm` resident count (the figure ps and top
// show; the one in `stat` can lag behind it), since its executable and owner stay
// with its start time and kernel name (a process that runs another program is read afresh);
// kernel threads are recognised once and then skipped, their ids checked again every few passes.
// The `stat` and `statm` files of a process seen before stay open and are read again with pread, as
// many as the descriptor budget's share for a long-lived holder allows (a few hundred at most): past
// it files are opened afresh each pass, so a busy machine under a low limit never runs the program out
// of descriptors. A file of a process that ended answers nothing and is closed. What it answers matches readAllProcesses() less the kernel
// threads. Safe to call from one thread at a time.

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>

#include "platform/DescriptorBudget.h"
#include "platform/processes/ProcessTable.h"

namespace platform::processes {

class ProcessTableReader {
public:
    explicit ProcessTableReader(QString procRoot = kProcRoot, DescriptorBudget& budget = DescriptorBudget::shared());
    ~ProcessTableReader();
    ProcessTableReader(const ProcessTableReader&) = delete;
    ProcessTableReader& operator=(const ProcessTableReader&) = delete;
    QList<ProcessInfo> read();
    int openFiles() const { return m_openFiles; }
    // Whether the `stat` file of this process is kept open for the next pass.
    bool keepsFileOf(qint32 pid) const {
        const auto it = m_known.constFind(pid);
        return it != m_known.constEnd() && it->statFd >= 0;
    }

    static constexpr quint64 kKernelThreadFlag = 0x00200000;  // PF_KTHREAD
    static constexpr int kKernelThreadRecheckPasses = 12;
    static constexpr qint64 kMaxOpenFiles = 384;  // not a cut: files past it are opened afresh

private:
    struct Known {
        quint64 startTicks = 0;
        QByteArray shortName;  // the kernel's name: it changes when the process runs another program
        bool kernelThread = false;
        int statFd = -1;   // kept open for the next pass
        int statmFd = -1;  // likewise
        ProcessInfo info;
    };
    void forget(Known& known);
    // Whether one more file may stay open for the next pass (taken from the budget when it may).
    bool mayKeepOne();
    // Closes a file kept open and gives its descriptor back to the budget.
    void closeKept(int fd);
    // The resident and anonymous bytes `statm` gives now, through the file kept open in `known`
    // (opened when it is not); nothing when the process is gone.
    std::optional<ResidentSizes> residentSizes(Known& known, int rootFd, qint32 pid, qint64 pageSize);
    QString m_root;
    DescriptorBudget& m_budget;
    QHash<qint32, Known> m_known;
    quint64 m_pass = 0;
    int m_openFiles = 0;
    std::mutex m_lock;
};

}  // namespace platform::processes
