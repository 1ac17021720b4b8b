// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One removal (a clean, a shred, an emptied Trash, an uninstall, a maintenance routine) from the
// moment a screen starts it to the moment its outcome is in the savings ledger: it holds the quit
// until then, its removals write what goes into its record of the removal journal, and that record
// ends only once the ledger holds the outcome (the ledger's entry takes the record's id, so a stop
// between the two counts nothing twice). Should the program end first, the record stays open and
// the next start folds it. Every screen starts its removals here (scripts/check-held-removals).

#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/MainThreadHandoff.h"
#include "core/RemovalJournal.h"
#include "core/WorkerPool.h"
#include "shell/QuitSequence.h"

class RecordedRemoval {
public:
    // Begins one, on the main thread: the quit waits for it from now on.
    static std::shared_ptr<RecordedRemoval> begin() { return std::make_shared<RecordedRemoval>(); }

    RecordedRemoval() = default;
    RecordedRemoval(const RecordedRemoval&) = delete;
    RecordedRemoval& operator=(const RecordedRemoval&) = delete;

    RemovalJournal::Clean& journal() { return m_journal; }

    // Runs `apply()` (on the main thread) as the recording of the removal's outcome; once it has
    // returned, the outcome is handled and the record ends.
    template <class Apply>
    void record(Apply&& apply) {
        {
            RemovalJournal::Clean::BeingRecorded recording(&m_journal);
            std::forward<Apply>(apply)();
        }
        m_journal.recorded();
    }

private:
    CleanUnderWay m_holdsQuit;
    RemovalJournal::Clean m_journal;
};

// Runs `work()` on a worker as part of `removal` (what its removals take is written in the
// removal's record) and `done(result)` (or `done()`) on the main thread while `owner` exists.
// The caller records the removal (RecordedRemoval::record) once all its parts are done.
template <class Owner, class Work, class Done>
void runRemovalPart(Owner* owner, std::shared_ptr<RecordedRemoval> removal, Work work, Done done) {
    QPointer<Owner> guard(owner);
    (void)QtConcurrent::run(&workerPool(), [guard, removal, work = std::move(work), done = std::move(done)]() mutable {
        auto handBack = [&](auto apply) { postToMainThread(guard, std::move(apply)); };
        if constexpr (std::is_void_v<decltype(work())>) {
            {
                RemovalJournal::Clean::OnThisThread reporting(&removal->journal());
                work();
            }
            handBack([removal, done = std::move(done)](Owner&) mutable { done(); });
        } else {
            auto result = [&] {
                RemovalJournal::Clean::OnThisThread reporting(&removal->journal());
                return work();
            }();
            handBack([removal, done = std::move(done), result = std::move(result)](Owner&) mutable {
                done(std::move(result));
            });
        }
    });
}

// A removal of its own: `work()` on a worker, and `done(result)` on the main thread as the
// recording of its outcome (what `done` puts in the ledger is this removal's entry).
template <class Owner, class Work, class Done>
void runRemoval(Owner* owner, Work work, Done done) {
    std::shared_ptr<RecordedRemoval> removal = RecordedRemoval::begin();
    RecordedRemoval* raw = removal.get();
    if constexpr (std::is_void_v<decltype(work())>) {
        runRemovalPart(owner, std::move(removal), std::move(work),
                       [raw, done = std::move(done)]() mutable { raw->record([&] { done(); }); });
    } else {
        runRemovalPart(owner, std::move(removal), std::move(work), [raw, done = std::move(done)](auto result) mutable {
            raw->record([&] { done(std::move(result)); });
        });
    }
}
