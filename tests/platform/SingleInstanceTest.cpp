// SPDX-License-Identifier: GPL-3.0-or-later
// The one-copy-per-user lock and its hand-over: a later start reaches the running copy and hands
// it the launcher's token; a dead copy's lock is taken over; a copy that never answers is told apart.

#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/SingleInstance.h"
#include "support/TestEnvironment.h"

namespace {

using platform::SingleInstance;
using Role = SingleInstance::Role;

TEST(SingleInstance, ALaterStartHandsItsTokenToTheRunningCopy) {
    testenv::ScratchDir folder;
    SingleInstance running(QStringLiteral("app"), folder.path());
    ASSERT_EQ(running.claim("launcher-token"), Role::running);
    ASSERT_TRUE(running.listen());
    QList<QByteArray> requests;
    QObject::connect(&running, &SingleInstance::activationRequested, [&](const QByteArray& t) { requests << t; });

    // The later start blocks while it waits for the answer, as a second process would.
    std::atomic<int> later{-1};
    std::thread second([&] {
        SingleInstance instance(QStringLiteral("app"), folder.path());
        later = int(instance.claim("second-token_1.2", std::chrono::seconds(10)));
    });
    const bool answered = QTest::qWaitFor([&] { return later.load() != -1; }, 15000);
    second.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(Role(later.load()), Role::handedOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.isEmpty(); }, 5000));
    EXPECT_EQ(requests, QList<QByteArray>{"second-token_1.2"});
}

TEST(SingleInstance, ACopyThatHoldsTheLockButNeverAnswersIsToldApart) {
    testenv::ScratchDir folder;
    SingleInstance running(QStringLiteral("app"), folder.path());
    ASSERT_EQ(running.claim({}), Role::running);  // never listens
    SingleInstance later(QStringLiteral("app"), folder.path());
    EXPECT_EQ(later.claim({}, std::chrono::milliseconds(300)), Role::noAnswer);
}

TEST(SingleInstance, TheLockOfACopyThatDiedIsTakenOver) {
    testenv::ScratchDir folder;
    // A copy that ran and is gone: its lock file names its process, which no longer exists, and
    // its socket file is still there.
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(folder / "app.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    folder.writeFile("app.socket");

    SingleInstance instance(QStringLiteral("app"), folder.path());
    EXPECT_EQ(instance.claim({}, std::chrono::milliseconds(2000)), Role::running);
    EXPECT_TRUE(instance.listen());
}

TEST(SingleInstance, OnlyAPlainTokenIsPassedOn) {
    const struct {
        QByteArray raw;
        QByteArray kept;
    } cases[] = {
        {"kwin-123_TIME456", "kwin-123_TIME456"},
        {"a b", ""},
        {"line\nbreak", ""},
        {"caf\xc3\xa9", ""},
        {QByteArray(256, 'x'), ""},
        {QByteArray(255, 'x'), QByteArray(255, 'x')},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleInstance::acceptedToken(c.raw), c.kept) << c.raw.constData();
}

}  // namespace
