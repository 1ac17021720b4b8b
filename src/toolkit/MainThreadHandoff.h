#pragma once
// Runs slow work on the shared worker pool and hands its result to the main thread, where it is
// delivered only if the object that asked still exists.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

template <class Owner, class Work, class Done>
void runOffMainThread(Owner* owner, Work work, Done done) {
    QPointer<Owner> guard(owner);
    (void)QtConcurrent::run([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard) done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}
