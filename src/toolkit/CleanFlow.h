// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clean of a tool's selection: one at a time, off the main thread, in the deletion mode of the
// moment it began; the scans under way when it begins are out of date, and its outcome reaches the
// main thread once the cleaning flag is down again, as the recording of one removal (RecordedRemoval).

#include <QObject>
#include <functional>
#include <utility>

#include "toolkit/RecordedRemoval.h"
#include "toolkit/ScanRunner.h"

class CleanFlow {
public:
    // `owner` holds this flow and `scans`; `cleaningChanged` is called each time isCleaning() turns.
    CleanFlow(QObject* owner, ScanRunner& scans, std::function<void()> cleaningChanged = {})
        : m_owner(owner), m_scans(scans), m_cleaningChanged(std::move(cleaningChanged)) {}
    CleanFlow(const CleanFlow&) = delete;
    CleanFlow& operator=(const CleanFlow&) = delete;

    bool isCleaning() const { return m_cleaning; }

    // Runs `work()` on a worker and `done(outcome)` on the main thread; nothing while a clean runs.
    // Answers whether it began. A quit stops the work at its next item and waits a moment for
    // `done`.
    template <class Work, class Done>
    bool start(Work work, Done done) {
        if (m_cleaning) return false;
        setCleaning(true);
        m_scans.invalidate();
        // A quit meanwhile waits until the outcome is handled (what went is recorded).
        runRemoval(m_owner, std::move(work), [this, done = std::move(done)](auto outcome) mutable {
            setCleaning(false);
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
    bool m_cleaning = false;
};
