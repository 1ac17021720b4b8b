// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started under a low limit of open files, as a session with `ulimit -n 64`
// starts it: the limit goes up to what the system allows and the window comes; where the system
// allows no more, one line says so and the status is 1, never GLib's abort.

#include <gtest/gtest.h>

#include <QProcess>
#include <sys/resource.h>

#include "app/ProgramUnderTest.h"
#include "platform/DescriptorLimit.h"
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

}  // namespace
