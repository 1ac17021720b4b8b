// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "support/TestEnvironment.h"

namespace {

using platform::OutputMode;
using platform::runCommand;

// The script writes "out" to stdout and "err" to stderr, then exits with 3. started is true but
// succeeded() is false because the exit code is not zero.
TEST(CommandRunner, SeparatesOrMergesOutput) {
    const QStringList args{"-c", "printf out; printf err >&2; exit 3"};
    const auto separate = runCommand("/bin/sh", args, OutputMode::Separate);
    ASSERT_TRUE(separate.started);
    EXPECT_EQ(separate.exitCode, 3);
    EXPECT_EQ(separate.output, "out");
    EXPECT_EQ(separate.errorOutput, "err");
    EXPECT_FALSE(separate.succeeded());

    // Merged folds stderr into output and leaves errorOutput empty. contains() is used because the
    // order of the two writes in the merged stream is not fixed.
    const auto merged = runCommand("/bin/sh", args, OutputMode::Merged);
    ASSERT_TRUE(merged.started);
    EXPECT_TRUE(merged.output.contains("out"));
    EXPECT_TRUE(merged.output.contains("err"));
    EXPECT_TRUE(merged.errorOutput.isEmpty());
}

// Each argument reaches echo as its own argv entry, so ";", "$(id)" and "*" print literally. echo
// then joins them with spaces and ends with a newline.
TEST(CommandRunner, ArgumentsAreNeverInterpretedByAShell) {
    const auto result = runCommand("/bin/echo", {"a; touch /tmp/should-not-exist", "$(id)", "*"});
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.output, "a; touch /tmp/should-not-exist $(id) *\n");
}

// Every program here must fail to start. The cases are an absolute path absent on the test
// machine, a bare name that would need a PATH search, a relative path, and an empty string.
// timedOut stays false, which keeps a refusal apart from a timeout.
TEST(CommandRunner, MissingOrRelativeProgramsCannotStart) {
    for (const QString& program : {QString("/usr/bin/mdfind"), QString("/nonexistent/tool"), QString("echo"),
                                   QString("bin/echo"), QString()}) {
        const auto result = runCommand(program, {});
        EXPECT_FALSE(result.started) << program.toStdString();
        EXPECT_FALSE(result.timedOut);
    }
}

// The 300 ms limit stops a child that would sleep 30 s. The result reports started false and
// timedOut true, and drops the "early" line the child had already printed. The 10 s bound proves
// the call did not wait out the sleep.
TEST(CommandRunner, TimeoutKillsTheChildAndAnswersCannotStart) {
    QElapsedTimer timer;
    timer.start();
    const auto result = runCommand("/bin/sh", {"-c", "echo early; sleep 30"}, OutputMode::Separate,
                                   std::chrono::milliseconds(300));
    EXPECT_FALSE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_TRUE(result.output.isEmpty());
    EXPECT_LT(timer.elapsed(), 10'000);
}

// A million bytes is more than a pipe buffer holds, so this only passes if output is drained while
// the child writes.
TEST(CommandRunner, LargeOutputIsReadWholeAndInputIsFed) {
    const auto big = runCommand("/bin/sh", {"-c", "head -c 1000000 /dev/zero"});
    ASSERT_TRUE(big.succeeded());
    EXPECT_EQ(big.output.size(), 1'000'000);

    // The last CommandRequest field is written to cat's stdin, and cat echoes it back as output.
    platform::CommandRequest request{"/bin/cat", {}, OutputMode::Separate, std::chrono::seconds(5), "piped"};
    const auto fed = platform::runCommand(request);
    ASSERT_TRUE(fed.succeeded());
    EXPECT_EQ(fed.output, "piped");
}

// A child reads the desktop's folders as the program does: a variable the base-directory rules
// ignore (empty, relative, the home folder) reaches it as the folder the program took instead,
// while every other variable, an unset one included, passes as it was, byte for byte.
TEST(CommandRunner, AChildGetsTheFolderVariablesAsTheRulesMeanThem) {
    const QByteArray home = QFile::encodeName(platform::homeDirectory());
    // The empty, relative and home-folder values cover each kind the rules ignore. Passing
    // QByteArray() unsets the variable instead.
    testenv::VariableOverride config("XDG_CONFIG_HOME", "");
    testenv::VariableOverride data("XDG_DATA_HOME", "relative/share");
    testenv::VariableOverride cache("XDG_CACHE_HOME", home);
    testenv::VariableOverride state("XDG_STATE_HOME", QByteArray());
    testenv::VariableOverride dataDirs("XDG_DATA_DIRS", "share:/opt/share/:/usr/share");
    testenv::VariableOverride configDirs("XDG_CONFIG_DIRS", "");
    testenv::VariableOverride other("HARBORSTEAD_TEST_BYTES", "caf\xe9 =x");
    // In XDG_DATA_DIRS the relative "share" is dropped and "/opt/share/" loses its trailing slash.
    // An empty XDG_CONFIG_DIRS arrives as /etc/xdg.
    const QList<QByteArray> expected{"XDG_CONFIG_HOME=" + home + "/.config", "XDG_DATA_HOME=" + home + "/.local/share",
                                     "XDG_CACHE_HOME=" + home + "/.cache", "XDG_DATA_DIRS=/opt/share:/usr/share",
                                     "XDG_CONFIG_DIRS=/etc/xdg", "HARBORSTEAD_TEST_BYTES=caf\xe9 =x"};

    // env -0 ends each entry with a NUL, so values holding spaces or "=" split cleanly.
    const auto printed = runCommand("/usr/bin/env", {"-0"});
    ASSERT_TRUE(printed.succeeded());
    const QList<QByteArray> entries = printed.output.split('\0');
    for (const QByteArray& entry : expected) EXPECT_TRUE(entries.contains(entry)) << entry.toStdString();
    // An unset XDG_STATE_HOME must stay unset rather than gain a default.
    for (const QByteArray& entry : entries) EXPECT_FALSE(entry.startsWith("XDG_STATE_HOME=")) << entry.toStdString();
    // A count of one shows the replacement is not added beside the original entry.
    EXPECT_EQ(entries.count("XDG_CONFIG_HOME=" + home + "/.config"), 1);

    // A child Qt starts (the desktop's opener) gets the same.
    QProcess process;
    // commandProcessEnvironment() gives a QProcess the same adjusted environment that runCommand
    // children get.
    process.setProcessEnvironment(platform::commandProcessEnvironment());
    process.start("/usr/bin/env", {"-0"});
    ASSERT_TRUE(process.waitForFinished(10000));
    const QList<QByteArray> started = process.readAllStandardOutput().split('\0');
    for (const QByteArray& entry : expected) EXPECT_TRUE(started.contains(entry)) << entry.toStdString();
    for (const QByteArray& entry : started) EXPECT_FALSE(entry.startsWith("XDG_STATE_HOME=")) << entry.toStdString();
}

}  // namespace
