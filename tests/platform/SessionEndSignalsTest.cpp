// SPDX-License-Identifier: GPL-3.0-or-later
// The session's signals reach the event loop as events rather than ending the process, once each;
// the same signal again would end it as before.

#include <gtest/gtest.h>

#include <QList>
#include <QTest>
#include <csignal>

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

}  // namespace
