// SPDX-License-Identifier: GPL-3.0-or-later
// The view model's standard quit against a real child process: a mismatched start time (an id
// reused by another program) is refused, the listed process is ended.

#include <gtest/gtest.h>

#include <QProcess>

#include "platform/processes/ProcessTable.h"
#include "support/TestConsent.h"
#include "tools/vitals/VitalsViewModel.h"

namespace {

TEST(VitalsQuitRealProcess, EndsTheListedProcessAndRefusesAReusedId) {
    QProcess child;
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted(5000));
    const qint32 pid = qint32(child.processId());
    const auto ticks = platform::processes::processStartTicks(pid);
    ASSERT_TRUE(ticks.has_value());

    using platform::processes::SignalOutcome;
    const auto env = VitalsViewModel::Environment::standard(nullptr);
    EXPECT_EQ(env.quitProcess(pid, false, *ticks + 1, yesTo(platform::IrreversibleAct::signalProcess)), SignalOutcome::Refused)
        << "another start time: another program";
    EXPECT_FALSE(child.waitForFinished(200));
    // Asked politely (never force): were the check ever broken, init would only be asked to quit.
    EXPECT_EQ(env.quitProcess(1, false, 0, yesTo(platform::IrreversibleAct::signalProcess)), SignalOutcome::Refused)
        << "init is never signalled";

    EXPECT_EQ(env.quitProcess(pid, false, *ticks, yesTo(platform::IrreversibleAct::permanentDelete)), SignalOutcome::Refused)
        << "a yes to another act signals nothing";
    EXPECT_FALSE(child.waitForFinished(200));
    EXPECT_EQ(env.quitProcess(pid, false, *ticks, yesTo(platform::IrreversibleAct::signalProcess)), SignalOutcome::Sent);
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "ended by the termination signal";
}

}  // namespace
