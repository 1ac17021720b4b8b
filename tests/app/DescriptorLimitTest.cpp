// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started under a low limit of open files, as a session with `ulimit -n 64`
// starts it: the limit goes up to what the system allows and the window comes; where the system
// allows no more, one line says so and the status is 1, never GLib's abort. Under every hard limit
// a start accepts, on a machine of many processes and with a folder hundreds of levels deep, it
// scans, reads the lens's tree and cleans without running out of descriptors, and saves.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/ProgramUnderTest.h"
#include "platform/DescriptorLimit.h"
#include "support/FileChecks.h"
#include "support/Sanitized.h"
#include "support/TestEnvironment.h"

namespace {

// Starts the program with the soft limit `soft` and the hard limit `hard` (0: as it is here).
void startLimited(QProcess& program, const testenv::ScratchDir& home, rlim_t soft, rlim_t hard) {
    QProcessEnvironment env = programtest::programEnvironment(home);
    env.insert("HARBORSTEAD_REPORT_FIRST_EXPOSE", "1");
    program.setProcessEnvironment(env);
    program.setChildProcessModifier([soft, hard] {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = soft;
        if (hard) limit.rlim_max = hard;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    program.start(programtest::programPath(), {});
}

TEST(DescriptorLimit, ALowSoftLimitIsRaisedAndTheWindowComes) {
    struct rlimit here {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &here), 0);
    if (here.rlim_max < platform::kDescriptorsToStart) GTEST_SKIP() << "this machine's hard limit is below a start's need";
    // Without the raise a start under 24 aborts in GLib even offscreen, and on a desktop (the
    // display's connection, the session bus, more fonts) most under 192 do.
    for (const rlim_t soft : {rlim_t(16), rlim_t(24), rlim_t(64), rlim_t(128), rlim_t(192)}) {
        SCOPED_TRACE(soft);
        testenv::ScratchDir home;
        QProcess program;
        startLimited(program, home, soft, 0);
        ASSERT_TRUE(program.waitForFinished(90000));
        const QByteArray errors = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.constData();
        EXPECT_EQ(program.exitCode(), 0) << errors.constData();
        EXPECT_TRUE(program.readAllStandardOutput().contains("harborstead: first expose")) << errors.constData();
    }
}

TEST(DescriptorLimit, TooFewEvenAtTheHardLimitIsSaidInOneLine) {
    testenv::ScratchDir home;
    QProcess program;
    startLimited(program, home, 64, 64);
    ASSERT_TRUE(program.waitForFinished(60000));
    const QByteArray errors = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.constData();
    EXPECT_EQ(program.exitCode(), 1) << errors.constData();
    EXPECT_EQ(errors, "harborstead: cannot start with at most 64 open files allowed (ulimit -n, hard limit "
                      "included); it needs 256\n");
    EXPECT_FALSE(program.readAllStandardOutput().contains("first expose"));
}

// Processes of the test's own, asleep until they are ended (by their ids) when this goes.
class SleepingProcesses {
public:
    explicit SleepingProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::execl("/bin/sleep", "sleep", "900", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (pid > 0) m_pids.push_back(pid);
        }
    }
    ~SleepingProcesses() {
        for (const pid_t pid : m_pids) ::kill(pid, SIGKILL);
        for (const pid_t pid : m_pids) ::waitpid(pid, nullptr, 0);
    }
    size_t size() const { return m_pids.size(); }

private:
    std::vector<pid_t> m_pids;
};

// A chain of `depth` folders, each also holding a folder with a file and a file of its own.
bool makeDeepFolder(const QString& top, int depth) {
    QDir().mkpath(top);
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        const int file = ::openat(fd, "notes.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0 || ::write(file, "level\n", 6) != 6) return false;
        ::close(file);
        if (::mkdirat(fd, "side", 0700) != 0 || ::mkdirat(fd, "deeper", 0700) != 0) return false;
        const int side = ::openat(fd, "side/item.dat", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (side < 0) return false;
        ::close(side);
        const int next = ::openat(fd, "deeper", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TEST(DescriptorLimit, UnderEveryLimitAStartAcceptsItScansCleansAndSaves) {
    struct rlimit here {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &here), 0);
    if (here.rlim_max < 1024) GTEST_SKIP() << "this machine's hard limit is below the limits tried";
    const SleepingProcesses sleepers(300);
    ASSERT_EQ(sleepers.size(), 300u);
    for (const rlim_t limit : {rlim_t(256), rlim_t(512), rlim_t(1024)}) {
        SCOPED_TRACE(testing::Message() << "hard limit " << limit);
        testenv::ScratchDir home;
        ASSERT_TRUE(makeDeepFolder(home / "Documents/archive", 500));
        // What the smart scan offers and ticks: an application's cache.
        for (int i = 0; i < 20; ++i) home.writeFile(QStringLiteral(".cache/someviewer/thumbs/%1.bin").arg(i), 40000);
        QProcess program;
        QProcessEnvironment env = programtest::programEnvironment(home);
        env.insert("HARBORSTEAD_VISIT_ALL_SCREENS", "1");
        env.insert("HARBORSTEAD_CLEAN_AFTER_TOUR", "1");
        env.insert("HARBORSTEAD_QUIT_AFTER_TOUR", "1");
        env.insert("HARBORSTEAD_SCAN_PATIENCE_MS", kSanitized ? "120000" : "60000");
        program.setProcessEnvironment(env);
        program.setChildProcessModifier([limit] {
            struct rlimit both {limit, limit};
            ::setrlimit(RLIMIT_NOFILE, &both);
        });
        program.start(programtest::programPath(), {});
        ASSERT_TRUE(program.waitForFinished(kSanitized ? 1500000 : 600000));
        const QByteArray output = program.readAllStandardOutput();
        const QByteArray errors = program.readAllStandardError();
        SCOPED_TRACE(output.toStdString() + errors.toStdString());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(output.contains("harborstead: visited 15 screens"));
        EXPECT_TRUE(output.contains("harborstead: clean announced"));
        EXPECT_TRUE(output.contains("harborstead: quitting"));
        EXPECT_FALSE(errors.contains("Too many open files"));
        EXPECT_FALSE(QFileInfo::exists(home / ".cache/someviewer/thumbs/0.bin")) << "the clean took the cache";
        // The clean's figures are in the settings and the machine's readings in the history.
        EXPECT_TRUE(testenv::contents(home / ".config/Harborstead/Harborstead.conf").contains("harborstead.stats.storage_freed"));
        EXPECT_GT(QFileInfo(home / ".local/share/Harborstead/metrics_history.sqlite").size(), 0);
    }
}

}  // namespace
