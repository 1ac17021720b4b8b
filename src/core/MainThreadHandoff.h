// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way work leaves the main thread and its results come back: slow work runs on a worker
// (the program's worker pool, or a pool of the object's own that keeps its jobs in order), and what it hands
// back (its result, or progress on the way) runs on the main thread only if the object that asked
// still exists then. An object may go while its worker still runs (a screen closed, the
// application quitting): the worker finishes on its own copies and its result is dropped.
// Everything handed back from one thread arrives in the order it was handed.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

#include "core/WorkerPool.h"

// Runs `apply(owner)` on the main thread, unless `owner` is gone by then. Callable from any thread.
template <class Owner, class Apply>
void postToMainThread(const QPointer<Owner>& owner, Apply apply) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // the application is gone: there is no main thread left to hand it to
    QMetaObject::invokeMethod(
        app,
        [owner, apply = std::move(apply)]() mutable {
            if (owner) apply(*owner);
        },
        Qt::QueuedConnection);
}

// Runs `work()` on a worker of the program's pool (never Qt's own, which its painter needs) and `done(result)` (or `done()` for work that
// answers nothing) on the main thread while `owner` exists.
template <class Owner, class Work, class Done>
void runOffMainThread(Owner* owner, Work work, Done done) {
    QPointer<Owner> guard(owner);
    (void)QtConcurrent::run(&workerPool(), [guard, work = std::move(work), done = std::move(done)]() mutable {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            postToMainThread(guard, [done = std::move(done)](Owner&) mutable { done(); });
        } else {
            auto result = work();
            postToMainThread(guard, [done = std::move(done), result = std::move(result)](Owner&) mutable {
                done(std::move(result));
            });
        }
    });
}

// Not a handoff between threads: called on the main thread, runs `fn()` there on a later turn of
// the event loop (after the event being handled, once the window is shown), unless `owner` is gone
// by then.
template <class Fn>
void deferOnMainThread(QObject* owner, Fn fn) {
    QMetaObject::invokeMethod(owner, std::move(fn), Qt::QueuedConnection);
}
