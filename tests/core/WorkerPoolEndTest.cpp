// SPDX-License-Identifier: GPL-3.0-or-later
// The end of an application whose work is still running: it waits a moment, then ends at once with
// the status its entry said, before its static objects are torn down under that work.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

struct EndCase {
    const char* name;
    QStringList arguments;
    int expectedStatus;
};

}  // namespace

TEST(WorkerPoolEnd, WorkStillRunningEndsWithTheProcessBeforeItsTeardownWithTheStatusSaid) {
    const EndCase cases[] = {
        {"a status said", {"3"}, 3},
        {"a success said", {"0"}, 0},
        // Nothing vouches for an outcome never said.
        {"nothing said", {}, 1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.start(HARBORSTEAD_WORK_OUTLASTING_THE_END, c.arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
        // The end's wait is a few seconds; a process still there long after never ended.
        ASSERT_TRUE(process.waitForFinished(60000)) << "the process did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.expectedStatus);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_FALSE(output.contains("torn down under the work")) << output.toStdString();
    }
}
