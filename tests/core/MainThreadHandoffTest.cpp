// SPDX-License-Identifier: GPL-3.0-or-later
// How work hands its results back to the main thread: in the order they were handed, on the main
// thread, and never to an owner that is gone by then.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "core/MainThreadHandoff.h"

namespace {

bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Lets every queued call already posted run, also when none is.
void drainPostedCalls() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

TEST(MainThreadHandoff, ProgressAndResultArriveOnTheMainThreadInTheOrderTheyWereHanded) {
    QObject owner;
    QStringList arrived;
    bool allOnMain = true;
    QPointer<QObject> guard(&owner);
    runOffMainThread(
        &owner,
        [guard, &arrived, &allOnMain] {
            for (int step = 1; step <= 3; ++step)
                postToMainThread(guard, [step, &arrived, &allOnMain](QObject&) {
                    allOnMain = allOnMain && onMainThread();
                    arrived << QStringLiteral("progress %1").arg(step);
                });
            return 42;
        },
        [&arrived, &allOnMain](int result) {
            allOnMain = allOnMain && onMainThread();
            arrived << QStringLiteral("result %1").arg(result);
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() == 4; }, 3000)) << arrived.join(", ").toStdString();
    EXPECT_EQ(arrived, (QStringList{"progress 1", "progress 2", "progress 3", "result 42"}));
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadHandoff, WorkThatAnswersNothingStillReportsItsEnd) {
    QObject owner;
    std::atomic<bool> worked{false};
    bool done = false;
    runOffMainThread(&owner, [&worked] { worked = true; }, [&] { done = worked && onMainThread(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
}

TEST(MainThreadHandoff, AResultForAnOwnerDeletedMeanwhileIsDropped) {
    auto owner = std::make_unique<QObject>();
    std::atomic<bool> release{false};
    std::atomic<bool> worked{false};
    bool delivered = false;
    runOffMainThread(
        owner.get(),
        [&] {
            while (!release) QThread::msleep(2);  // the owner goes while the work runs
            worked = true;
            return 7;
        },
        [&](int) { delivered = true; });
    owner.reset();
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return worked.load(); }, 3000));
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(3000));  // the answer is posted by now
    drainPostedCalls();
    EXPECT_FALSE(delivered);
}

// A call posted from the main thread (a handoff made there, or a deferral) runs on a later turn of
// the loop, and only while its owner exists then.
TEST(MainThreadHandoff, APostedOrDeferredCallRunsLaterAndOnlyWhileItsOwnerExists) {
    using Hand = std::function<void(QObject* owner, bool& ran)>;
    const Hand post = [](QObject* owner, bool& ran) {
        postToMainThread(QPointer<QObject>(owner), [&ran](QObject&) { ran = true; });
    };
    const Hand defer = [](QObject* owner, bool& ran) { deferOnMainThread(owner, [&ran] { ran = true; }); };
    const struct {
        const char* name;
        Hand hand;
        bool deleteFirst;
        bool expectRun;
    } cases[] = {{"posted, owner still there", post, false, true},
                 {"posted, owner deleted before the loop turns", post, true, false},
                 {"deferred, owner still there", defer, false, true},
                 {"deferred, owner deleted before the loop turns", defer, true, false}};
    for (const auto& c : cases) {
        auto owner = std::make_unique<QObject>();
        bool ran = false;
        c.hand(owner.get(), ran);
        EXPECT_FALSE(ran) << c.name;  // never inside the call that hands it
        if (c.deleteFirst) owner.reset();
        drainPostedCalls();
        EXPECT_EQ(ran, c.expectRun) << c.name;
    }
}
