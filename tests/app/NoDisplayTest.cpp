// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started where no display can be opened: one line saying so and exit status 1
// (as the manual page says), not Qt's abort and its screenful of advice.

#include <gtest/gtest.h>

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchDir home;
        QProcessEnvironment env = programtest::programEnvironment(home);
        env.remove("QT_QPA_PLATFORM");
        env.remove("XDG_SESSION_TYPE");
        for (const auto& [name, value] : c.set) {
            if (value.isEmpty()) env.remove(name);
            else env.insert(name, value);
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

}  // namespace
