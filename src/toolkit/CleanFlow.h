// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clean of a tool's selection: one at a time, off the main thread, in the deletion mode of the
// moment it began; the scans under way when it begins are out of date, and its outcome reaches the
// main thread once the cleaning flag is down again, as the recording of one removal (RecordedRemoval).
// What a clean refused for good is kept (unticked, out of every figure, saying why) before the tool
// hears of the outcome, by the tool's own rule for a kept row. A change of the
// ignore list has the rows judged again by the clean's own admission, on a worker: a row it now
// refuses is unticked and says why, out of every figure (see AdmissionRecheck).

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <utility>

#include "core/CleanOutcome.h"
#include "core/CleanResult.h"
#include "toolkit/AdmissionRecheck.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/RecordedRemoval.h"
#include "toolkit/SelectableList.h"
#include "toolkit/ScanRunner.h"

namespace clean_flow {
// What a clean refused for good (the ignore list, the safety rules, a link or a mount in the way,
// a change since the scan), each with why as a kept row says it: a second try would be refused the
// same way. A passing failure of the file system is not here, so its row stays ticked for another try.
inline QHash<QString, QString> refusedForGood(const CleanOutcome& outcome) { return keptReasons(outcome); }
inline QHash<QString, QString> refusedForGood(const CleanResult& result) { return keptReasons(result); }
}  // namespace clean_flow

class CleanFlow {
public:
    // Keeps the tool's rows at the paths given, each with why (recheck::keepRefused over its lists):
    // listed, unticked and out of every figure, as a row its act keeps.
    using KeepRefused = std::function<void(const QHash<QString, QString>& refused)>;

    // `owner` holds this flow and `scans`; `cleaningChanged` is called each time isCleaning() turns;
    // `keep` is how the tool keeps its rows, given what its cleans refused for good and why.
    CleanFlow(QObject* owner, ScanRunner& scans, std::function<void()> cleaningChanged, KeepRefused keep)
        : m_owner(owner), m_scans(scans), m_cleaningChanged(std::move(cleaningChanged)), m_keep(std::move(keep)) {}
    CleanFlow(const CleanFlow&) = delete;
    CleanFlow& operator=(const CleanFlow&) = delete;

    bool isCleaning() const { return m_cleaning; }

    // How the tool's rows are judged again when the ignore list changes.
    struct Recheck {
        // On the main thread: the paths of the rows listed now.
        std::function<QStringList()> listed;
        // On a worker: what the clean's own admission, for a run beginning now, refuses of them.
        recheck::RefusalsNow refusedNow;
        // On the main thread, while the rows are still those judged: keeps each refused row (unticked,
        // saying why) and offers again a row of `kept` (those kept so, by id, with their former
        // notes) that is admitted now (recheck::applyTo).
        std::function<void(const QStringList& judged, const recheck::Refusals& refused, recheck::KeptRows& kept)> apply;
    };
    // From now on each change of the ignore list has the rows judged again (recheckNow).
    void recheckOnIgnoreListChange(Recheck recheck);
    // Judges the listed rows again; a verdict that comes back once a scan began or published is
    // dropped (the newer list was made by the ignore list as it is). A scan under way now made its
    // list by the former ignore list: its rows are judged again once it publishes.
    void recheckNow();

    // Keeps again every row the last clean refused for good: a rescan lists them afresh, and what
    // was refused is not offered again.
    void keepRefused() const {
        if (m_keep && !m_refused.isEmpty()) m_keep(m_refused);
    }

    // Runs `work()` on a worker and `done(outcome)` on the main thread; nothing while a clean runs.
    // Answers whether it began. A quit stops the work at its next item and waits a moment for
    // `done`.
    template <class Work, class Done>
    bool start(Work work, Done done) {
        if (m_cleaning) return false;
        setCleaning(true);
        m_refused.clear();
        m_scans.invalidate();
        // A quit meanwhile waits until the outcome is handled (what went is recorded).
        runRemoval(m_owner, std::move(work), [this, done = std::move(done)](auto outcome) mutable {
            setCleaning(false);
            if constexpr (requires(const decltype(outcome)& o) { clean_flow::refusedForGood(o); }) {
                m_refused.insert(clean_flow::refusedForGood(outcome));
                keepRefused();
            }
            done(std::move(outcome));
        });
        return true;
    }

private:
    void setCleaning(bool cleaning) {
        m_cleaning = cleaning;
        if (m_cleaningChanged) m_cleaningChanged();
    }

    QObject* m_owner;
    ScanRunner& m_scans;
    std::function<void()> m_cleaningChanged;
    KeepRefused m_keep;
    Recheck m_recheck;
    recheck::KeptRows m_kept;       // the rows the recheck keeps, in the list of m_keptListing
    quint64 m_keptListing = 0;
    QHash<QString, QString> m_refused;  // by the last clean, each with why
    bool m_cleaning = false;
};
