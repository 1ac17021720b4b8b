// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started twice by the same user: the second start brings the running window
// forward and returns by itself, and one window is open.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/ProgramUnderTest.h"
#include "support/TestEnvironment.h"

namespace {

using programtest::programEnvironment;
using programtest::waitForOutput;

TEST(SecondStart, BringsTheRunningWindowForwardAndOpensNoOther) {
    const QString program = QStringLiteral(HARBORSTEAD_BINARY_DIR "/harborstead");
    ASSERT_TRUE(QFile::exists(program));
    testenv::ScratchDir home;
    const QProcessEnvironment env = programEnvironment(home);

    QProcess first;
    QByteArray firstOutput;
    ASSERT_TRUE(programtest::startRunningCopy(first, env, firstOutput)) << firstOutput.constData();

    // Were the second start to open a window of its own, it would report that window's expose
    // and quit.
    QProcess second;
    QProcessEnvironment secondEnv = env;
    secondEnv.insert("HARBORSTEAD_REPORT_FIRST_EXPOSE", "1");
    second.setProcessEnvironment(secondEnv);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    const QByteArray secondOutput = second.readAllStandardOutput();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(secondOutput.contains("first expose")) << secondOutput.constData();

    EXPECT_TRUE(waitForOutput(first, firstOutput, "harborstead: brought forward, 1 windows open", 20000))
        << firstOutput.constData();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(10000)) first.kill();
}

TEST(SecondStart, VersionIsAnsweredWithoutADisplay) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "no-such-platform");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(HARBORSTEAD_BINARY_DIR "/harborstead"), {"--version"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("harborstead " HARBORSTEAD_VERSION "\n"));
}

}  // namespace
