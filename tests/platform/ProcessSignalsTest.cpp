#include <gtest/gtest.h>

#include <QProcess>

#include "platform/processes/ProcessSignals.h"
#include "platform/processes/ProcessTable.h"

namespace {

namespace pp = platform::processes;

TEST(ProcessSignals, RefusesInitThisProgramAndAnotherProcessUnderTheSameId) {
    EXPECT_EQ(pp::sendStopSignal(0, pp::StopSignal::Kill), pp::SignalOutcome::Refused);
    EXPECT_EQ(pp::sendStopSignal(1, pp::StopSignal::Kill), pp::SignalOutcome::Refused);
    EXPECT_EQ(pp::sendStopSignal(-5, pp::StopSignal::Terminate), pp::SignalOutcome::Refused);
    EXPECT_EQ(pp::sendStopSignal(pp::currentProcessId(), pp::StopSignal::Kill), pp::SignalOutcome::Refused);

    QProcess child;
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint32 pid = qint32(child.processId());
    const auto start = pp::processStartTicks(pid);
    ASSERT_TRUE(start);

    // A listing taken before the id was reused carries another start time: no signal.
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Kill, *start + 1), pp::SignalOutcome::Refused);
    EXPECT_FALSE(child.waitForFinished(200));
    EXPECT_EQ(child.state(), QProcess::Running);

    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Terminate, *start), pp::SignalOutcome::Sent);
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // Gone (and reaped): nothing to signal.
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Kill, *start), pp::SignalOutcome::Vanished);
}

TEST(ProcessSignals, ForceKillsAProcessThatIgnoresTheQuitRequest) {
    QProcess child;
    child.start("/bin/sh", {"-c", "trap '' TERM; echo ready; exec sleep 30"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(5000));  // the quit request is ignored from here on
    const qint32 pid = qint32(child.processId());
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Terminate), pp::SignalOutcome::Sent);
    EXPECT_FALSE(child.waitForFinished(300));
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Kill), pp::SignalOutcome::Sent);
    EXPECT_TRUE(child.waitForFinished(5000));
}

}  // namespace
