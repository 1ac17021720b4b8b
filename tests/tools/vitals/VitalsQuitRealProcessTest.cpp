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

    const auto env = VitalsViewModel::Environment::standard(nullptr);
    EXPECT_FALSE(env.quitProcess(pid, false, *ticks + 1, yesTo(platform::IrreversibleAct::signalProcess))) << "another start time: another program";
    EXPECT_FALSE(child.waitForFinished(200));
    // Asked politely (never force): were the check ever broken, init would only be asked to quit.
    EXPECT_FALSE(env.quitProcess(1, false, 0, yesTo(platform::IrreversibleAct::signalProcess))) << "init is never signalled";

    EXPECT_FALSE(env.quitProcess(pid, false, *ticks, yesTo(platform::IrreversibleAct::permanentDelete)))
        << "a yes to another act signals nothing";
    EXPECT_FALSE(child.waitForFinished(200));
    EXPECT_TRUE(env.quitProcess(pid, false, *ticks, yesTo(platform::IrreversibleAct::signalProcess)));
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "ended by the termination signal";
}

}  // namespace
