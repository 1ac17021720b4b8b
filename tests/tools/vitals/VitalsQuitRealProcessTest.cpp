// SPDX-License-Identifier: GPL-3.0-or-later
// The view model's standard quit against real child processes: a mismatched start time (an id
// reused by another program) is refused, the listed process is ended, and a row the engine grouped
// from two processes of one program asks both of them, as its question says.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <unistd.h>

#include "monitoring/processes/ProcessEngine.h"
#include "platform/processes/ProcessTable.h"
#include "support/GateAnswers.h"
#include "support/NoticeRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "toolkit/SignalQuestions.h"
#include "tools/vitals/TestProcesses.h"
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

// Two processes of one program, the smaller started first, are one row of the engine's list. The
// row's quit asks both (the larger one makes most of the row's figure), and its question says so.
TEST(VitalsQuitRealProcess, AGroupedRowsQuitAsksEveryProcessItCounts) {
    const QString folder = testenv::home() + "/tools-" + QString::number(::getpid());
    testenv::TestProcess first, second;
    ASSERT_TRUE(testenv::TestProcess::startTogether(folder, "hsaudit", first, 45, second, 90));

    std::optional<AggregatedAppProcessInfo> row;
    for (int pass = 0; pass < 20 && !row; ++pass) {
        for (const AggregatedAppProcessInfo& app : ProcessEngine::shared().fetchAggregatedApps())
            for (const ChildProcessInfo& child : app.childProcesses)
                if (child.id == second.pid()) row = app;
        if (!row) QTest::qWait(100);
    }
    ASSERT_TRUE(row) << "the helpers were never listed";
    QList<qint32> counted;
    QStringList names;
    for (const ChildProcessInfo& child : row->childProcesses) {
        counted.append(child.id);
        names << child.name + " " + QString::number(child.id);
    }
    std::sort(counted.begin(), counted.end());
    ASSERT_EQ(counted, (QList<qint32>{first.pid(), second.pid()})) << names.join(", ").toStdString();
    EXPECT_EQ(row->name, "Hsaudit");
    EXPECT_EQ(row->id, first.pid()) << "the first one started is the row's own process";

    testenv::NoticeRecorder notices;
    auto env = VitalsViewModel::Environment::standard(nullptr);
    env.samplingPass = [] { return VitalsPassResult{}; };  // this test's row, not this machine's list
    env.publishSample = {};
    env.fetchHistory = {};
    env.services.showToast = notices.toastSink();
    env.services.playSound = [](Theme::SoundName) {};
    env.services.refreshMetrics = [] {};
    env.intervalMs = 3'600'000;
    VitalsViewModel vm(env);

    SignalQuestions::askQuitApp(nullptr, &vm, *row);
    QMessageBox* question = openIrreversibleQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->informativeText().contains("Each of its 2 processes is signalled."))
        << question->informativeText().toStdString();
    ASSERT_TRUE(answerIrreversibleQuestion(0));  // "Quit Gracefully"

    EXPECT_TRUE(first.endsWithin(5000));
    EXPECT_TRUE(second.endsWithin(5000)) << "the larger process, which makes the row's figure, was asked too";
    EXPECT_EQ(first.noted(), "TERM\n");
    EXPECT_EQ(second.noted(), "TERM\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 1; }, 5000));
    EXPECT_EQ(notices.toasts[0].message, "Asked Hsaudit's 2 processes to quit.");
    EXPECT_TRUE(notices.toasts[0].success);
}

}  // namespace
