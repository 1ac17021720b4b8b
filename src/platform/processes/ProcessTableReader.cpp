// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/ProcessTableReader.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::processes {

ProcessTableReader::ProcessTableReader(QString procRoot, DescriptorBudget& budget)
    : m_root(std::move(procRoot)), m_budget(budget) {}

bool ProcessTableReader::mayKeepOne() {
    if (m_openFiles >= std::min<qint64>(kMaxOpenFiles, m_budget.longLivedShare()) || !m_budget.take(1)) return false;
    ++m_openFiles;
    return true;
}

void ProcessTableReader::closeKept(int fd) {
    ::close(fd);
    --m_openFiles;
    m_budget.give(1);
}

ProcessTableReader::~ProcessTableReader() {
    for (Known& known : m_known) forget(known);
}

void ProcessTableReader::forget(Known& known) {
    for (int* fd : {&known.statFd, &known.statmFd}) {
        if (*fd < 0) continue;
        closeKept(*fd);
        *fd = -1;
    }
}

std::optional<ResidentSizes> ProcessTableReader::residentSizes(Known& known, int rootFd, qint32 pid, qint64 pageSize) {
    char buffer[128];
    ssize_t n = -1;
    if (known.statmFd >= 0) {
        n = ::pread(known.statmFd, buffer, sizeof buffer - 1, 0);
        if (n <= 0) {
            closeKept(known.statmFd);
            known.statmFd = -1;
        }
    }
    if (n <= 0) {
        char path[32];
        std::snprintf(path, sizeof path, "%d/statm", pid);
        const int fd = ::openat(rootFd, path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        n = ::read(fd, buffer, sizeof buffer - 1);
        if (n > 0 && mayKeepOne()) {
            known.statmFd = fd;
        } else {
            ::close(fd);
        }
    }
    if (n <= 0) return std::nullopt;
    return parseStatmLine(buffer, qsizetype(n), pageSize);
}

namespace {

// The fields of a stat line the refresh needs, scanned in place without allocating.
struct FastStat {
    qint32 pid = 0;
    QByteArray name;
    qint32 parentPid = 0;
    qint32 sessionId = 0;
    quint64 flags = 0, userTicks = 0, systemTicks = 0, startTicks = 0;
    qint64 residentPages = 0;
};

std::optional<FastStat> scanStat(const char* text, qsizetype size) {
    const char* end = text + size;
    const char* open = static_cast<const char*>(memchr(text, '(', size_t(size)));
    const char* close = nullptr;
    for (const char* p = end - 1; p >= text; --p)
        if (*p == ')') {
            close = p;
            break;
        }
    if (!open || !close || close < open) return std::nullopt;
    FastStat s;
    s.pid = qint32(std::strtol(text, nullptr, 10));
    s.name = QByteArray(open + 1, close - open - 1);
    // Field 3 (state) follows the name; field n is the (n - 3)th after it.
    const char* p = close + 1;
    quint64 values[25] = {};
    int field = 3;
    while (p < end && field <= 24) {
        while (p < end && *p == ' ') ++p;
        const char* tokenStart = p;
        while (p < end && *p != ' ' && *p != '\n') ++p;
        if (p == tokenStart) break;
        if (field > 3) values[field] = std::strtoull(tokenStart, nullptr, 10);
        ++field;
    }
    if (field <= 22) return std::nullopt;
    s.parentPid = qint32(values[4]);
    s.sessionId = qint32(values[6]);
    s.flags = values[9];
    s.userTicks = values[14];
    s.systemTicks = values[15];
    s.startTicks = values[22];
    s.residentPages = field > 24 ? qint64(values[24]) : 0;
    return s;
}

// What a process first seen adds to its stat line: its real user id from `status` and its program
// from the `exe` link, read relative to the process folder's handle with plain system calls (the
// stat line already gave the rest, resident pages included, so `statm` is not read).
void readIdentity(int rootFd, qint32 pid, ProcessInfo& info, const QByteArray& shortName) {
    char path[40];
    std::snprintf(path, sizeof path, "%d/status", pid);
    const int fd = ::openat(rootFd, path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // "Uid:" follows a few short lines (the name is at most 64 escaped bytes).
        char text[2048];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n > 0) {
            text[n] = '\0';
            const char* line = text[0] == 'U' && std::strncmp(text, "Uid:", 4) == 0 ? text : std::strstr(text, "\nUid:");
            if (line) {
                const char* p = line + (line[0] == '\n' ? 5 : 4);
                while (*p == ' ' || *p == '\t') ++p;
                char* end = nullptr;
                const long long uid = std::strtoll(p, &end, 10);
                if (end != p) info.uid = qint64(uid);
            }
        }
    }
    std::snprintf(path, sizeof path, "%d/exe", pid);
    char target[4096];
    const ssize_t n = ::readlinkat(rootFd, path, target, sizeof target - 1);
    QByteArray exe = n > 0 ? QByteArray(target, n) : QByteArray();
    if (exe.endsWith(" (deleted)")) exe.chop(10);
    info.executablePath = QFile::decodeName(exe);
    const qsizetype slash = exe.lastIndexOf('/');
    const QByteArray exeName = exe.mid(slash + 1);
    info.command = exeName.isEmpty() ? QString::fromUtf8(shortName) : QFile::decodeName(exeName);
}

// The sizes `statm` gave, else the stat line's resident pages, all of them taken as anonymous
// (the most they can be).
void setResidentSizes(ProcessInfo& info, const std::optional<ResidentSizes>& sizes, qint64 statPages, qint64 pageSize) {
    const ResidentSizes fallback{std::max<qint64>(statPages, 0) * pageSize, std::max<qint64>(statPages, 0) * pageSize};
    const ResidentSizes taken = sizes.value_or(fallback);
    info.residentBytes = taken.residentBytes;
    info.anonymousBytes = taken.anonymousBytes;
}

}  // namespace

QList<ProcessInfo> ProcessTableReader::read() {
    std::lock_guard guard(m_lock);
    QList<ProcessInfo> all;
    const QByteArray rootName = QFile::encodeName(m_root);
    DIR* dir = ::opendir(rootName.constData());
    if (!dir) return all;
    const int rootFd = ::dirfd(dir);
    QList<qint32> pids;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end && *end == '\0' && pid > 0 && pid <= INT32_MAX) pids.append(qint32(pid));
    }
    std::sort(pids.begin(), pids.end());
    all.reserve(pids.size());
    const qint64 pageSize = memoryPageSize();

    QSet<qint32> seen;
    seen.reserve(pids.size());
    // Kernel threads are looked at again only every few passes: their ids are seldom reused.
    const bool recheckKernelThreads = (m_pass++ % kKernelThreadRecheckPasses) == 0;
    for (qint32 pid : pids) {
        if (!recheckKernelThreads) {
            const auto known = m_known.constFind(pid);
            if (known != m_known.constEnd() && known->kernelThread) {
                seen.insert(pid);
                continue;
            }
        }
        char buffer[2048];
        ssize_t n = -1;
        auto known = m_known.find(pid);
        // The file kept open from the last pass: read again from its start. A process that ended
        // answers nothing (or an error); its id may since hold another process, read afresh.
        int keptFd = -1;
        if (known != m_known.end() && known->statFd >= 0) {
            n = ::pread(known->statFd, buffer, sizeof buffer, 0);
            if (n > 0) keptFd = known->statFd;
            else forget(*known);
        }
        if (n <= 0) {
            char path[32];
            std::snprintf(path, sizeof path, "%d/stat", pid);
            const int fd = ::openat(rootFd, path, O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            n = ::read(fd, buffer, sizeof buffer);
            if (n > 0 && mayKeepOne()) {
                keptFd = fd;
            } else {
                ::close(fd);
            }
        }
        if (n <= 0) {
            if (keptFd >= 0 && (known == m_known.end() || known->statFd != keptFd)) closeKept(keptFd);
            continue;
        }
        const auto stat = scanStat(buffer, qsizetype(n));
        const bool fresh = known == m_known.end() || known->statFd != keptFd;
        if (!stat || stat->pid != pid) {
            if (keptFd >= 0) {
                if (!fresh) known->statFd = -1;
                closeKept(keptFd);
            }
            continue;
        }
        seen.insert(pid);
        if (known != m_known.end() && known->startTicks == stat->startTicks && known->shortName == stat->name) {
            if (fresh && keptFd >= 0) {
                forget(*known);
                known->statFd = keptFd;
            }
            if (known->kernelThread) {
                forget(*known);  // never read again between rechecks
                continue;
            }
            known->info.parentPid = stat->parentPid;
            known->info.sessionId = stat->sessionId;  // a process may leave its session (setsid)
            known->info.cpuTicks = stat->userTicks + stat->systemTicks;
            setResidentSizes(known->info, residentSizes(*known, rootFd, pid, pageSize), stat->residentPages, pageSize);
            all.append(known->info);
            continue;
        }
        // Another process under a known id, or one not seen before.
        if (known != m_known.end()) {
            if (known->statFd == keptFd) known->statFd = -1;  // handed to the new entry below
            forget(*known);
            m_known.erase(known);
        }
        Known entry;
        entry.startTicks = stat->startTicks;
        entry.shortName = stat->name;
        entry.kernelThread = stat->flags & kKernelThreadFlag;
        entry.statFd = keptFd;
        if (entry.kernelThread) {
            forget(entry);
        } else {
            entry.info.pid = pid;
            entry.info.parentPid = stat->parentPid;
            entry.info.startTicks = stat->startTicks;
            entry.info.sessionId = stat->sessionId;
            entry.info.cpuTicks = stat->userTicks + stat->systemTicks;
            setResidentSizes(entry.info, residentSizes(entry, rootFd, pid, pageSize), stat->residentPages, pageSize);
            readIdentity(rootFd, pid, entry.info, stat->name);
            all.append(entry.info);
        }
        m_known.insert(pid, entry);
    }
    // Forget processes that ended, so a reused id is read afresh.
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (seen.contains(it.key())) {
            ++it;
        } else {
            forget(*it);
            it = m_known.erase(it);
        }
    }
    ::closedir(dir);
    return all;
}

}  // namespace platform::processes
