// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started where no display can be opened: one line saying so and exit status 1
// (as the manual page says), not Qt's abort and its screenful of advice, nor a warning about a
// missing runtime folder before it; a normal start without that folder says nothing of it either.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "app/ProgramUnderTest.h"
#include "support/TestEnvironment.h"

namespace {

TEST(NoDisplay, EndsWithOneLineAndStatusOne) {
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> set;  // an empty value removes the variable
    };
    const QList<Case> cases{
        {"no display named at all", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
        {"an X display nobody serves", {{"DISPLAY", ":7391"}, {"WAYLAND_DISPLAY", ""}}},
        {"a Wayland display nobody serves", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "no-such-wayland-7391"}}},
    };
    QList<std::pair<Case, bool>> runs;  // each case with and without a runtime folder
    for (const Case& c : cases) runs << std::pair{c, true} << std::pair{c, false};
    for (const auto& [c, runtimeFolder] : runs) {
        SCOPED_TRACE(std::string(c.name) + (runtimeFolder ? "" : ", without XDG_RUNTIME_DIR"));
        testenv::ScratchDir home;
        QProcessEnvironment env = programtest::programEnvironment(home);
        env.remove("QT_QPA_PLATFORM");
        env.remove("XDG_SESSION_TYPE");
        for (const auto& [name, value] : c.set) {
            if (value.isEmpty()) env.remove(name);
            else env.insert(name, value);
        }
        if (!runtimeFolder) {
            env.remove("XDG_RUNTIME_DIR");
            env.insert("TMPDIR", home.makeDir("tmp"));  // where the runtime folder is made instead
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(programtest::programPath(), {});
        ASSERT_TRUE(program.waitForFinished(30000));
        const QByteArray errors = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.constData();
        EXPECT_EQ(program.exitCode(), 1) << errors.constData();
        EXPECT_EQ(errors.count('\n'), 1) << errors.constData();
        EXPECT_TRUE(errors.startsWith("harborstead: no display was found")) << errors.constData();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

TEST(NoDisplay, ANormalStartWithoutARuntimeFolderSaysNothingOfIt) {
    testenv::ScratchDir home;
    QProcessEnvironment env = programtest::programEnvironment(home);
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", home.makeDir("tmp"));
    env.insert("HARBORSTEAD_REPORT_FIRST_EXPOSE", "1");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programtest::programPath(), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QByteArray errors = program.readAllStandardError();
    EXPECT_TRUE(program.readAllStandardOutput().contains("harborstead: first expose"));
    EXPECT_FALSE(errors.contains("XDG_RUNTIME_DIR")) << errors.constData();
    EXPECT_TRUE(QFileInfo(home / "tmp").isDir());
    EXPECT_TRUE(QDir(home / "tmp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0).startsWith("runtime-"))
        << "the single-instance lock has a private folder all the same";
}

}  // namespace
