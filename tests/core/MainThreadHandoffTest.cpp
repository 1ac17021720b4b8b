// SPDX-License-Identifier: GPL-3.0-or-later
// How work hands its results back to the main thread: in the order they were handed, on the main
// thread, and never to an owner that is gone by then.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "core/MainThreadHandoff.h"
#include "core/WorkerPool.h"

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

// Qt's raster painter shares a large fill among the threads of its own pool and waits for them:
// handed-off work that keeps every worker busy (scans of large folders) must not hold a painting.
TEST(MainThreadHandoff, WorkKeepingEveryWorkerBusyNeverHoldsALargePainting) {
    QObject owner;
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    // At least as many as Qt's painter has threads (one per core) and as the program's pool has.
    const int workers = std::max(QThread::idealThreadCount(), workerPool().maxThreadCount());
    for (int i = 0; i < workers; ++i)
        runOffMainThread(&owner, [&release, &started] {
            ++started;
            while (!release) QThread::msleep(2);
        }, [] {});
    (void)QTest::qWaitFor([&] { return started.load() >= workers; }, 1000);  // as many as there are threads
    std::atomic<bool> painted{false};
    std::thread painter([&painted] {
        QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(image.rect(), QColor(250, 250, 250));
        p.setPen(QPen(QColor(10, 132, 255), 3));
        p.setBrush(QColor(10, 132, 255, 128));
        p.drawRoundedRect(QRectF(20, 20, 1500, 1100), 40, 40);
        p.end();
        painted = true;
    });
    const bool paintedWhileBusy = QTest::qWaitFor([&painted] { return painted.load(); }, 10000);
    release = true;
    painter.join();
    ASSERT_TRUE(workerPool().waitForDone(5000));
    drainPostedCalls();
    EXPECT_TRUE(paintedWhileBusy) << "a painting waited until the program's work was done";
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
    ASSERT_TRUE(workerPool().waitForDone(3000));  // the answer is posted by now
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
