// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QProcess>
#include <algorithm>
#include <limits>

#include <QFile>
#include <unistd.h>

#include "platform/processes/ProcessTable.h"
#include "platform/processes/ProcessTableReader.h"
#include "platform/processes/ProcessorShares.h"
#include "support/TestEnvironment.h"

namespace {

namespace pp = platform::processes;

// A stat line whose fields after the name are numbered as in proc(5): field 3 = state, 4 = parent,
// 6 = session, 14/15 = user/system ticks, 22 = start ticks.
QByteArray statLine(int pid, const QByteArray& name, int parent, int utime, int stime, quint64 start,
                    const QByteArray& state = "S", int session = 0) {
    QList<QByteArray> f;
    f << state << QByteArray::number(parent);
    for (int n = 5; n <= 13; ++n) f << (n == 6 ? QByteArray::number(session) : QByteArray("0"));
    f << QByteArray::number(utime) << QByteArray::number(stime);
    for (int n = 16; n <= 21; ++n) f << "0";
    f << QByteArray::number(start) << "1000" << "50";
    return QByteArray::number(pid) + " (" + name + ") " + f.join(' ') + "\n";
}

void writeProcess(const testenv::ScratchDir& root, int pid, const QByteArray& name, int parent, quint64 start,
                  int residentPages, const QString& exe, int uid = 1000, const QByteArray& state = "S", int session = 0) {
    const QString dir = root.makeDir(QString::number(pid));
    QFile stat(dir + "/stat");
    stat.open(QIODevice::WriteOnly);
    stat.write(statLine(pid, name, parent, 30, 12, start, state, session));
    QFile statm(dir + "/statm");
    statm.open(QIODevice::WriteOnly);
    statm.write("9000 " + QByteArray::number(residentPages) + " 300 5 0 120 0\n");
    QFile status(dir + "/status");
    status.open(QIODevice::WriteOnly);
    status.write("Name:\t" + name + "\nUid:\t" + QByteArray::number(uid) + "\t" + QByteArray::number(uid) + "\t0\t0\n");
    if (!exe.isEmpty()) QFile::link(exe, dir + "/exe");
}

TEST(ProcessTable, ParsesStatLines) {
    struct Case {
        QByteArray text;
        bool valid;
        qint32 pid, parent;
        QString name;
        quint64 start;
    };
    const Case cases[] = {
        {statLine(412, "bash", 1, 5, 3, 777), true, 412, 1, "bash", 777},
        // The name may hold blanks and closing parentheses; the last ")" ends it.
        {statLine(9, "Web Content (x) )", 4, 1, 1, 55), true, 9, 4, "Web Content (x) )", 55},
        {"412 (bash) S 1 2 3", false, 0, 0, {}, 0},   // too few fields
        {"abc (bash) S 1", false, 0, 0, {}, 0},        // no numeric id
        {"", false, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = pp::parseStatLine(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text.constData();
        if (!c.valid) continue;
        EXPECT_EQ(parsed->pid, c.pid);
        EXPECT_EQ(parsed->parentPid, c.parent);
        EXPECT_EQ(parsed->name, c.name);
        EXPECT_EQ(parsed->startTicks, c.start);
    }
    const auto times = pp::parseStatLine(statLine(3, "x", 1, 30, 12, 9, "Z", 3130));
    ASSERT_TRUE(times);
    EXPECT_EQ(times->userTicks, 30u);
    EXPECT_EQ(times->systemTicks, 12u);
    EXPECT_EQ(times->sessionId, 3130);
    EXPECT_EQ(times->state, 'Z');
}

// A process asked to stop is watched by its id and start time: it still runs until it is gone,
// its id belongs to another process, or it has ended and only waits for its parent (a zombie).
TEST(ProcessTable, AProcessStillRunsOnlyAsItselfAndNotOnceItHasEnded) {
    testenv::ScratchDir root;
    writeProcess(root, 500, "postgres", 1, 7000, 100, {}, 1000, "S", 480);
    writeProcess(root, 501, "redis-server", 1, 7100, 100, {}, 1000, "Z", 480);
    writeProcess(root, 502, "mongod", 1, 7200, 100, {}, 1000, "D", 480);
    struct Case {
        qint32 pid;
        quint64 start;
        bool runs;
        const char* why;
    };
    for (const Case& c : {Case{500, 7000, true, "the process asked"},
                          Case{500, 7001, false, "its id now belongs to another process"},
                          Case{501, 7100, false, "it has ended and waits for its parent"},
                          Case{502, 7200, true, "busy in the kernel, still there"},
                          Case{503, 7300, false, "gone"}, Case{0, 0, false, "no process"}})
        EXPECT_EQ(pp::stillRuns(c.pid, c.start, root.path()), c.runs) << c.why;
    EXPECT_EQ(pp::readProcess(500, root.path())->sessionId, 480);
}

TEST(ProcessTable, ReadsAFixtureTree) {
    testenv::ScratchDir root;
    writeProcess(root, 1, "systemd", 0, 1, 100, "/usr/lib/systemd/systemd", 0);
    writeProcess(root, 412, "code", 1, 5000, 2048, "/usr/share/code/code (deleted)");
    writeProcess(root, 77, "kworker", 2, 10, 0, {}, 0);
    root.makeDir("self");
    root.makeDir("net");
    root.writeFile("uptime", 0);
    QFile uptime(root / "uptime");
    uptime.open(QIODevice::WriteOnly);
    uptime.write("1234.50 9000.00\n");
    uptime.close();

    EXPECT_EQ(pp::processIds(root.path()), (QList<qint32>{1, 77, 412}));
    const auto code = pp::readProcess(412, root.path());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->parentPid, 1);
    EXPECT_EQ(code->executablePath, "/usr/share/code/code");
    EXPECT_EQ(code->command, "code");
    EXPECT_EQ(code->residentBytes, 2048 * pp::memoryPageSize());
    EXPECT_EQ(code->cpuTicks, 42u);
    EXPECT_EQ(code->startTicks, 5000u);
    EXPECT_EQ(code->uid, 1000);

    // Without an executable link the kernel's short name stands in.
    const auto worker = pp::readProcess(77, root.path());
    ASSERT_TRUE(worker);
    EXPECT_EQ(worker->command, "kworker");
    EXPECT_TRUE(worker->executablePath.isEmpty());
    EXPECT_EQ(worker->residentBytes, 0);

    // A page count whose bytes do not fit shows no memory rather than a wrapped figure.
    for (const QByteArray& pages : {QByteArray("9223372036854775807"), QByteArray::number(std::numeric_limits<qint64>::max() / pp::memoryPageSize() + 1)}) {
        QFile statm(root / "77/statm");
        ASSERT_TRUE(statm.open(QIODevice::WriteOnly | QIODevice::Truncate));
        statm.write("9000 " + pages + " 300 5 0 120 0\n");
        statm.close();
        EXPECT_EQ(pp::readProcess(77, root.path())->residentBytes, 0) << pages.constData();
    }

    EXPECT_FALSE(pp::readProcess(555, root.path()));
    EXPECT_EQ(pp::readAllProcesses(root.path()).size(), 3);
    EXPECT_EQ(pp::processStartTicks(412, root.path()), 5000u);
    EXPECT_FALSE(pp::processStartTicks(0, root.path()));
    EXPECT_DOUBLE_EQ(pp::secondsSinceBoot(root.path()).value_or(-1), 1234.5);
}

TEST(ProcessTable, ReadsThisProcessFromTheRealTable) {
    const auto self = pp::readProcess(pp::currentProcessId());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->parentPid, qint32(getppid()));
    EXPECT_GT(self->residentBytes, 0);
    EXPECT_EQ(self->uid, pp::currentUserId());
    EXPECT_EQ(self->sessionId, qint32(getsid(0)));
    EXPECT_TRUE(self->executablePath.endsWith("harborstead_platform_tests"));
    EXPECT_FALSE(pp::commandLine(pp::currentProcessId()).isEmpty());
}

TEST(ProcessorShares, DeltasBetweenPassesAndLifetimeAverageForNewcomers) {
    using namespace std::chrono;
    pp::ProcessorShares shares;
    const auto t0 = steady_clock::time_point(seconds(1000));
    auto process = [](qint32 pid, quint64 start, quint64 cpu) {
        pp::ProcessInfo p;
        p.pid = pid;
        p.startTicks = start;
        p.cpuTicks = cpu;
        return p;
    };
    // 100 ticks per second; uptime 100 s. Process 5 started at 50 s and used 10 s: 20 % lifetime.
    auto first = shares.update({process(5, 5000, 1000)}, 100.0, t0, 100);
    EXPECT_NEAR(first.value(5), 20.0, 1e-9);

    // Two seconds later it used 300 more ticks (3 s): 150 % of one processor.
    auto second = shares.update({process(5, 5000, 1300), process(6, 9000, 50)}, 102.0, t0 + seconds(2), 100);
    EXPECT_NEAR(second.value(5), 150.0, 1e-9);
    EXPECT_NEAR(second.value(6), 0.5 / 12.0 * 100.0, 1e-9);  // started at 90 s, 0.5 s used

    // A pass 0.1 s later keeps the earlier answers instead of a noisy tiny interval.
    auto quick = shares.update({process(5, 5000, 1301)}, 102.1, t0 + milliseconds(2100), 100);
    EXPECT_NEAR(quick.value(5), 150.0, 1e-9);

    // The id reused by a new process (other start time) is not compared with the old one.
    auto reused = shares.update({process(5, 10100, 10)}, 103.0, t0 + seconds(3), 100);
    EXPECT_NEAR(reused.value(5), 0.1 / 2.0 * 100.0, 1e-9);
}

}  // namespace

namespace {

namespace pp2 = platform::processes;

QByteArray fullStatLine(int pid, const QByteArray& name, int parent, int utime, quint64 start, quint64 flags, int rss,
                        int session = 0) {
    QList<QByteArray> f;
    f << "S" << QByteArray::number(parent);
    for (int n = 5; n <= 8; ++n) f << (n == 6 ? QByteArray::number(session) : QByteArray("0"));
    f << QByteArray::number(flags);
    for (int n = 10; n <= 13; ++n) f << "0";
    f << QByteArray::number(utime) << "0";
    for (int n = 16; n <= 21; ++n) f << "0";
    f << QByteArray::number(start) << "1000" << QByteArray::number(rss) << "0";
    return QByteArray::number(pid) + " (" + name + ") " + f.join(' ') + "\n";
}

// Whether the file now holds `content`; the test asserts it.
[[nodiscard]] bool put(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

TEST(ProcessTableReader, RefreshesFromStatSkipsKernelThreadsAndRereadsNewPrograms) {
    testenv::ScratchDir root;
    auto write = [&](int pid, const QByteArray& name, quint64 start, quint64 flags, int utime, int rss, const QString& exe) {
        const QString dir = root.makeDir(QString::number(pid));
        const bool written = put(dir + "/stat", fullStatLine(pid, name, 1, utime, start, flags, rss)) &&
                             put(dir + "/statm", "9000 " + QByteArray::number(rss) + " 0 0 0 0 0\n") &&
                             put(dir + "/status", "Name:\t" + name + "\nUid:\t1000\t1000\t1000\t1000\n");
        QFile::remove(dir + "/exe");
        if (!exe.isEmpty()) QFile::link(exe, dir + "/exe");
        return written;
    };
    ASSERT_TRUE(write(2, "kthreadd", 1, pp2::ProcessTableReader::kKernelThreadFlag, 0, 0, ""));
    ASSERT_TRUE(write(40, "launcher", 500, 0, 10, 100, "/usr/bin/launcher"));
    ASSERT_TRUE(write(41, "editor", 600, 0, 20, 200, "/usr/bin/editor"));
    pp2::ProcessTableReader reader(root.path());
    auto first = reader.read();
    ASSERT_EQ(first.size(), 2) << "kernel threads are left out";
    EXPECT_EQ(first[0].command, "launcher");

    // The launcher runs another program under the same start time; the editor only ticks on.
    ASSERT_TRUE(write(40, "realapp", 500, 0, 11, 150, "/opt/realapp/realapp"));
    // Its resident count: the stat line's lags; statm's is the one ps and top show.
    // The editor also left its session (setsid): a known process's session is read on every pass.
    ASSERT_TRUE(put(root / "41/stat", fullStatLine(41, "editor", 1, 95, 600, 0, 321, 41)));
    ASSERT_TRUE(put(root / "41/statm", "9000 456 0 0 0 0 0\n"));
    auto second = reader.read();
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0].command, "realapp");
    EXPECT_EQ(second[0].executablePath, "/opt/realapp/realapp");
    EXPECT_EQ(second[1].cpuTicks, 95u);
    EXPECT_EQ(second[1].residentBytes, 456 * pp2::memoryPageSize());
    EXPECT_EQ(second[1].executablePath, "/usr/bin/editor");
    EXPECT_EQ(second[1].sessionId, 41);

    // A reused id is a new process.
    ASSERT_TRUE(write(41, "editor", 900, 0, 1, 10, "/usr/bin/other"));
    EXPECT_EQ(reader.read()[1].executablePath, "/usr/bin/other");
}

void expectSameProcess(const pp2::ProcessInfo& a, const pp2::ProcessInfo& b, bool sameFigures) {
    SCOPED_TRACE(a.pid);
    EXPECT_EQ(a.pid, b.pid);
    EXPECT_EQ(a.parentPid, b.parentPid);
    EXPECT_EQ(a.command, b.command);
    EXPECT_EQ(a.executablePath, b.executablePath);
    EXPECT_EQ(a.uid, b.uid);
    EXPECT_EQ(a.startTicks, b.startTicks);
    EXPECT_EQ(a.sessionId, b.sessionId);
    if (!sameFigures) return;
    EXPECT_EQ(a.cpuTicks, b.cpuTicks);
    EXPECT_EQ(a.residentBytes, b.residentBytes);
    EXPECT_EQ(a.anonymousBytes, b.anonymousBytes);
}

// A process first seen is read from its stat line, `statm`, `status` and `exe` link; what it answers
// is what the one-off reader answers, the resident count from `statm` where the stat line's lags.
TEST(ProcessTableReader, NewProcessesAnswerAsTheOneOffReader) {
    testenv::ScratchDir root;
    struct Case {
        int pid;
        QByteArray name, status;
        QString exe;
    };
    const Case cases[] = {
        {10, "daemon", "Name:\tdaemon\nUmask:\t0022\nState:\tS\nUid:\t0\t0\t0\t0\n", "/usr/sbin/daemon"},
        {11, "Web Content", "Name:\tWeb Content\nUid:\t1000\t1000\t1000\t1000\nGid:\t1000\n",
         "/usr/lib/firefox/firefox (deleted)"},
        // Another user's process: no executable link to read, the kernel's name stands in.
        {12, "worker (x)", "Name:\tworker (x)\nUid:\t33\t33\t33\t33\n", ""},
        // A status without the owner's line leaves the owner unknown.
        {13, "odd", "Name:\todd\n", "/bin/odd"},
    };
    for (const Case& c : cases) {
        const QString dir = root.makeDir(QString::number(c.pid));
        ASSERT_TRUE(put(dir + "/stat", fullStatLine(c.pid, c.name, 1, 7 * c.pid, 100 + c.pid, 0, 3 * c.pid)));
        ASSERT_TRUE(put(dir + "/statm", "9000 " + QByteArray::number(5 * c.pid) + " " + QByteArray::number(2 * c.pid) +
                                            " 0 0 0 0\n"));
        ASSERT_TRUE(put(dir + "/status", c.status));
        if (!c.exe.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.exe, dir + "/exe"));
        }
    }
    pp2::ProcessTableReader reader(root.path());
    const auto read = reader.read();
    const auto expected = pp2::readAllProcesses(root.path());
    ASSERT_EQ(read.size(), 4);
    ASSERT_EQ(expected.size(), 4);
    for (int i = 0; i < 4; ++i) expectSameProcess(read[i], expected[i], true);
    EXPECT_EQ(read[0].uid, 0);
    EXPECT_EQ(read[1].command, "firefox");
    EXPECT_EQ(read[1].executablePath, "/usr/lib/firefox/firefox");
    EXPECT_EQ(read[2].command, "worker (x)");
    EXPECT_EQ(read[2].uid, 33);
    EXPECT_EQ(read[3].uid, -1);
    // Anonymous pages: the resident ones less the shared file and shared-memory ones.
    EXPECT_EQ(read[1].anonymousBytes, 3 * 11 * pp2::memoryPageSize());
}

// The same on the real process table: every process both readers saw under the same identity is
// described alike.
TEST(ProcessTableReader, AnswersAsTheOneOffReaderOnTheRealTable) {
    pp2::ProcessTableReader reader;
    const auto read = reader.read();
    QHash<qint32, pp2::ProcessInfo> expected;
    for (const pp2::ProcessInfo& p : pp2::readAllProcesses()) expected.insert(p.pid, p);
    int compared = 0;
    for (const pp2::ProcessInfo& p : read) {
        const auto other = expected.constFind(p.pid);
        if (other == expected.constEnd() || other->startTicks != p.startTicks) continue;  // ended or reused meanwhile
        if (other->executablePath != p.executablePath) continue;  // ran another program in between
        if (p.parentPid > 0 && !expected.contains(p.parentPid)) continue;  // orphaned meanwhile: adopted anew
        expectSameProcess(p, *other, false);
        ++compared;
    }
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const pp2::ProcessInfo& p) {
        return p.pid == pp2::currentProcessId() && p.uid == pp2::currentUserId() && p.residentBytes > 0;
    }));
}

int openDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

// Live processes are read through a table of the test's own: a folder holding, for each process
// the test owns, a link to that process's entry in the real table. Reading is as on the real table
// (the kept files are the kernel's, and answer nothing once the process ended), while however many
// processes the machine runs never pushes the test's past the reader's limit of kept files.
TEST(ProcessTableReader, KeepsStatFilesOpenBetweenPassesAndClosesThoseOfEndedProcesses) {
    QProcess child;
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint32 pid = qint32(child.processId());
    const auto lists = [pid](const QList<pp2::ProcessInfo>& all) {
        return std::any_of(all.begin(), all.end(), [pid](const pp2::ProcessInfo& p) { return p.pid == pid; });
    };
    testenv::ScratchDir table;
    for (const qint64 own : {qint64(pp2::currentProcessId()), qint64(pid)})
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/%1").arg(own), table / QString::number(own)));

    const int before = openDescriptors();
    {
        pp2::ProcessTableReader reader(table.path());
        ASSERT_TRUE(lists(reader.read()));
        const int kept = reader.openFiles();
        EXPECT_GT(kept, 0);
        EXPECT_TRUE(reader.keepsFileOf(pid));
        EXPECT_LE(kept, 4) << "at most the stat and statm files of the two processes";
        // Later passes read the kept files again: beyond the files the reader keeps, no
        // descriptor is added.
        const int othersAfterFirst = openDescriptors() - kept;
        const auto again = reader.read();
        EXPECT_TRUE(lists(again));
        EXPECT_LE(openDescriptors() - reader.openFiles(), othersAfterFirst + 1);
        const int keptWithChild = reader.openFiles();

        child.kill();
        ASSERT_TRUE(child.waitForFinished(5000));
        EXPECT_FALSE(lists(reader.read())) << "an ended process is gone from the next pass";
        EXPECT_FALSE(reader.keepsFileOf(pid)) << "the file of an ended process is closed";
        EXPECT_LT(reader.openFiles(), keptWithChild);
    }
    EXPECT_LE(openDescriptors(), before) << "the reader closes what it kept";
}

}  // namespace

TEST(ProcessTable, ParsesResidentAndProportionalSizes) {
    const qint64 page = 4096;
    struct StatmCase {
        QByteArray text;
        std::optional<std::pair<qint64, qint64>> sizes;  // resident, anonymous
    };
    const StatmCase statm[] = {
        {"9000 2048 300 5 0 120 0\n", std::make_pair(2048 * page, 1748 * page)},
        {"9000 2048\n", std::make_pair(2048 * page, 2048 * page)},  // an old line without the shared count
        {"9000 100 400 0 0 0 0", std::make_pair(100 * page, 0)},    // never below nothing
        {"9000", std::nullopt},
        {"", std::nullopt},
        {"9000 x 1", std::nullopt},
        {"9000 9223372036854775807 0", std::nullopt},             // bytes beyond 64 bits: no reading
        {"9000 99999999999999999999 0", std::nullopt},            // a count beyond 64 bits
    };
    for (const StatmCase& c : statm) {
        SCOPED_TRACE(c.text.constData());
        const auto parsed = pp::parseStatmLine(c.text.constData(), c.text.size(), page);
        ASSERT_EQ(parsed.has_value(), c.sizes.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->residentBytes, c.sizes->first);
        EXPECT_EQ(parsed->anonymousBytes, c.sizes->second);
    }

    // Recorded from a desktop: a browser helper sharing most of its pages with its siblings.
    const QByteArray helper =
        "55d1c6a2e000-7ffd3a5f2000 ---p 00000000 00:00 0                          [rollup]\n"
        "Rss:              622148 kB\nPss:              292311 kB\nPss_Dirty:        201113 kB\n"
        "Pss_Anon:         187402 kB\nPss_File:          90716 kB\nPss_Shmem:         14193 kB\n"
        "Shared_Clean:     298120 kB\nShared_Dirty:      41700 kB\nPrivate_Clean:     21320 kB\n"
        "Private_Dirty:    261008 kB\nReferenced:       610012 kB\nAnonymous:        301556 kB\n"
        "Swap:                  0 kB\nSwapPss:               0 kB\nLocked:                0 kB\n";
    struct RollupCase {
        QByteArray text;
        std::optional<qint64> bytes;
    };
    const RollupCase rollups[] = {
        {helper, 187402 * 1024ll},  // neither the files' pages nor shared memory: its own, split with its forks
        {"Rss: 10 kB\nPss: 8 kB\nPss_Anon: 6 kB\n", 6 * 1024ll},
        {"Rss: 10 kB\nPss: 8 kB\n", std::nullopt},  // a kernel that does not split the share
        {"", std::nullopt},
        {"Pss_Anon: 6 MB\n", std::nullopt},
        {"Pss_Anon: -6 kB\n", std::nullopt},
        {"Pss_Anon: 9223372036854775807 kB\n", std::nullopt},
    };
    for (const RollupCase& c : rollups) {
        SCOPED_TRACE(c.text.left(60).constData());
        EXPECT_EQ(pp::parseProportionalAnonymousBytes(c.text), c.bytes);
    }
}

// A process's share is read from its folder; one that cannot be read (another user's, gone) gives
// nothing, and this process's own share lies within what it holds.
TEST(ProcessTable, ReadsProportionalSharesFromTheFolderOfAProcess) {
    testenv::ScratchDir root;
    writeProcess(root, 412, "code", 1, 5000, 2048, "/usr/share/code/code");
    ASSERT_TRUE(put(root / "412/smaps_rollup", "Rss: 8192 kB\nPss: 3000 kB\nPss_Anon: 2000 kB\nPss_Shmem: 24 kB\n"));
    writeProcess(root, 500, "Xorg", 1, 90, 4096, {}, 0);
    EXPECT_EQ(pp::readProportionalAnonymousBytes(412, root.path()), 2000 * 1024);
    EXPECT_EQ(pp::readProportionalAnonymousBytes(500, root.path()), std::nullopt);
    EXPECT_EQ(pp::readProportionalAnonymousBytes(0, root.path()), std::nullopt);
    EXPECT_EQ(pp::readProcess(412, root.path())->anonymousBytes, (2048 - 300) * pp::memoryPageSize());

    const auto self = pp::readProcess(pp::currentProcessId());
    ASSERT_TRUE(self);
    const auto share = pp::readProportionalAnonymousBytes(pp::currentProcessId());
    ASSERT_TRUE(share);
    EXPECT_GT(*share, 0);
    EXPECT_LE(*share, self->residentBytes);
}
