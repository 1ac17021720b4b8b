// SPDX-License-Identifier: GPL-3.0-or-later
// The session's signals reach the event loop as events rather than ending the process, once each;
// the same signal again would end it as before. One sent while the program starts, before the
// events can be taken, waits for them; the program's children are not bound by that wait.

#include <gtest/gtest.h>

#include <QList>
#include <QTest>
#include <csignal>
#include <pthread.h>
#include <unistd.h>

#include "platform/CommandRunner.h"
#include "platform/SessionEndSignals.h"

namespace {

bool handledByDefault(int signalNumber) {
    struct sigaction now {};
    ::sigaction(signalNumber, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

TEST(SessionEndSignals, EachSignalArrivesAsAnEventAndASecondOneWouldEndTheProcess) {
    QList<int> received;
    {
        platform::SessionEndSignals caught;
        QObject::connect(&caught, &platform::SessionEndSignals::received, [&](int number) { received << number; });
        for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
            EXPECT_FALSE(handledByDefault(number));
            ASSERT_EQ(::raise(number), 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(number); }, 5000));
            EXPECT_TRUE(handledByDefault(number)) << number;
        }
    }
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGHUP, SIGINT}));
}

bool heldBack(int signalNumber) {
    sigset_t now;
    sigemptyset(&now);
    ::pthread_sigmask(SIG_BLOCK, nullptr, &now);
    return sigismember(&now, signalNumber) == 1;
}

// The mask of held signals a child of the command runner reads for itself, as /proc shows it.
QByteArray childsHeldSignals() {
    const platform::CommandResult r = platform::runCommand(QStringLiteral("/bin/cat"), {QStringLiteral("/proc/self/status")});
    for (const QByteArray& line : r.output.split('\n'))
        if (line.startsWith("SigBlk:")) return line.mid(7).trimmed();
    return {};
}

TEST(SessionEndSignals, ASignalSentWhileStartingWaitsAndArrivesAsAnEventOnceTaken) {
    QList<int> received;
    platform::SessionEndSignals::holdUntilTaken();
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) EXPECT_TRUE(heldBack(number)) << number;
    // While held, the command runner's children start with nothing held.
    EXPECT_EQ(childsHeldSignals(), "0000000000000000");
    ASSERT_EQ(::raise(SIGTERM), 0);  // would end this process, were it not held
    {
        platform::SessionEndSignals caught;
        QObject::connect(&caught, &platform::SessionEndSignals::received, [&](int number) { received << number; });
        for (const int number : {SIGTERM, SIGHUP, SIGINT}) EXPECT_FALSE(heldBack(number)) << number;
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(SIGTERM); }, 5000));
        EXPECT_TRUE(handledByDefault(SIGTERM)) << "a second SIGTERM would end it";
    }
    EXPECT_EQ(received, QList<int>{SIGTERM});
}

}  // namespace
