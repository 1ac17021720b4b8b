// SPDX-License-Identifier: GPL-3.0-or-later
// The built program's command line: --help and --version answer and exit 0 without a display, an
// option nobody knows (or a stray argument) is refused with status 2 and a message, Qt's own
// options still reach Qt, and asking for help while a copy runs leaves that copy's window alone.

#include <gtest/gtest.h>

#include <QProcess>

#include "app/ProgramUnderTest.h"
#include "support/TestEnvironment.h"

namespace {

using programtest::programEnvironment;
using programtest::programPath;
using programtest::waitForOutput;

TEST(CommandLine, AnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray inOutput;
        QByteArray inErrors;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: harborstead [options]", ""},
        {{"-h"}, 0, "--version", ""},
        {{"--version"}, 0, "harborstead " HARBORSTEAD_VERSION "\n", ""},
        {{"-v"}, 0, "harborstead " HARBORSTEAD_VERSION "\n", ""},
        {{"--no-such-option"}, 2, "", "Unknown option 'no-such-option'"},
        {{"-x"}, 2, "", "Unknown option 'x'"},
        {{"stray"}, 2, "", "unexpected argument 'stray'"},
        // Qt's own option passes the command line; Qt then reads it (and finds no such platform).
        {{"-platform", "no-such-platform", "--help"}, 0, "Usage:", ""},
    };
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // None of these may need a display: were one opened, this platform would abort the start.
        env.insert("QT_QPA_PLATFORM", "no-such-platform");
        program.setProcessEnvironment(env);
        program.start(programPath(), c.arguments);
        ASSERT_TRUE(program.waitForFinished(10000)) << c.arguments.join(' ').toStdString();
        const QByteArray output = program.readAllStandardOutput(), errors = program.readAllStandardError();
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(program.exitCode(), c.exitCode) << what << "\n" << output.constData() << errors.constData();
        if (!c.inOutput.isEmpty()) {
            EXPECT_TRUE(output.contains(c.inOutput)) << what << ": " << output.constData();
        }
        if (!c.inErrors.isEmpty()) {
            EXPECT_TRUE(errors.contains(c.inErrors)) << what << ": " << errors.constData();
            EXPECT_TRUE(errors.contains("Try 'harborstead --help'")) << what;
            EXPECT_TRUE(output.isEmpty()) << what;
        }
    }
}

TEST(CommandLine, HelpWhileACopyRunsLeavesItsWindowAlone) {
    testenv::ScratchDir home;
    const QProcessEnvironment env = programEnvironment(home);
    QProcess first;
    QByteArray firstOutput;
    ASSERT_TRUE(programtest::startRunningCopy(first, env, firstOutput)) << firstOutput.constData();

    for (const QStringList& answeredHere : {QStringList{"--help"}, QStringList{"--version"}, QStringList{"--bogus"}}) {
        QProcess asking;
        asking.setProcessEnvironment(env);
        asking.start(programPath(), answeredHere);
        ASSERT_TRUE(asking.waitForFinished(20000));
    }
    // A plain second start is handed over, and the running copy answers it before it returns: had
    // any of the starts above been handed over too, its line would come first.
    QProcess plain;
    plain.setProcessEnvironment(env);
    plain.start(programPath(), {});
    ASSERT_TRUE(plain.waitForFinished(20000));
    EXPECT_EQ(plain.exitCode(), 0);
    ASSERT_TRUE(waitForOutput(first, firstOutput, "brought forward", 20000)) << firstOutput.constData();
    EXPECT_EQ(firstOutput.count("brought forward"), 1) << firstOutput.constData();
    first.terminate();
    if (!first.waitForFinished(10000)) first.kill();
}

}  // namespace
