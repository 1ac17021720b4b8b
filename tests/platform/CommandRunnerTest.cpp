// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/CommandRunner.h"

namespace {

using platform::OutputMode;
using platform::runCommand;

TEST(CommandRunner, SeparatesOrMergesOutput) {
    const QStringList args{"-c", "printf out; printf err >&2; exit 3"};
    const auto separate = runCommand("/bin/sh", args, OutputMode::Separate);
    ASSERT_TRUE(separate.started);
    EXPECT_EQ(separate.exitCode, 3);
    EXPECT_EQ(separate.output, "out");
    EXPECT_EQ(separate.errorOutput, "err");
    EXPECT_FALSE(separate.succeeded());

    const auto merged = runCommand("/bin/sh", args, OutputMode::Merged);
    ASSERT_TRUE(merged.started);
    EXPECT_TRUE(merged.output.contains("out"));
    EXPECT_TRUE(merged.output.contains("err"));
    EXPECT_TRUE(merged.errorOutput.isEmpty());
}

TEST(CommandRunner, ArgumentsAreNeverInterpretedByAShell) {
    const auto result = runCommand("/bin/echo", {"a; touch /tmp/should-not-exist", "$(id)", "*"});
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.output, "a; touch /tmp/should-not-exist $(id) *\n");
}

TEST(CommandRunner, MissingOrRelativeProgramsCannotStart) {
    for (const QString& program : {QString("/usr/bin/mdfind"), QString("/nonexistent/tool"), QString("echo"),
                                   QString("bin/echo"), QString()}) {
        const auto result = runCommand(program, {});
        EXPECT_FALSE(result.started) << program.toStdString();
        EXPECT_FALSE(result.timedOut);
    }
}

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

TEST(CommandRunner, LargeOutputIsReadWholeAndInputIsFed) {
    const auto big = runCommand("/bin/sh", {"-c", "head -c 1000000 /dev/zero"});
    ASSERT_TRUE(big.succeeded());
    EXPECT_EQ(big.output.size(), 1'000'000);

    platform::CommandRequest request{"/bin/cat", {}, OutputMode::Separate, std::chrono::seconds(5), "piped"};
    const auto fed = platform::runCommand(request);
    ASSERT_TRUE(fed.succeeded());
    EXPECT_EQ(fed.output, "piped");
}

}  // namespace
