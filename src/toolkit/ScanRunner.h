// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a tool's scans off the main thread and keeps its list current: the newest scan decides the
// list, a scan that began before a clean ended is dropped (the clean changed the disk under it),
// and the loading flag stays on while any scan runs. A list that reads only what the user's own
// switches wrote (startup entries, add-ons) may instead take every scan as it ends, the last to
// end deciding. Work to do once the list is current (a toast
// after a clean's rescan) waits for the newest scan to publish.

#include <QList>
#include <QObject>
#include <functional>
#include <utility>

#include "core/MainThreadHandoff.h"
#include "toolkit/ScanSupersession.h"

class ScanRunner {
public:
    enum class Decides { newestScan, lastToEnd };

    // `owner` holds this runner; `loadingChanged` is called each time isRunning() turns.
    ScanRunner(QObject* owner, std::function<void()> loadingChanged, Decides decides = Decides::newestScan)
        : m_owner(owner), m_loadingChanged(std::move(loadingChanged)), m_decides(decides) {}
    ScanRunner(const ScanRunner&) = delete;
    ScanRunner& operator=(const ScanRunner&) = delete;

    bool isRunning() const { return m_scans.isRunning(); }
    // Turns each time a scan begins or publishes: a verdict on the rows of one value is out of date
    // once it turned.
    quint64 listing() const { return m_listing; }

    // Runs `work` on a worker. On the main thread, `publish` gets its result when no newer scan
    // began and no clean ended meanwhile; then the loading flag settles; then `afterPublish` and
    // whatever else waited runs, once a current result was published.
    template <class Work, class Publish>
    void run(Work work, Publish publish, std::function<void()> afterPublish = {}) {
        const bool wasRunning = isRunning();
        const quint64 ticket = m_scans.begin();
        ++m_listing;
        if (afterPublish) m_afterScan << std::move(afterPublish);
        if (!wasRunning) notifyLoading();
        runOffMainThread(m_owner, std::move(work), [this, ticket, publish = std::move(publish)](auto result) mutable {
            const bool current = m_scans.end(ticket) || m_decides == Decides::lastToEnd;
            if (current) {
                ++m_listing;
                publish(std::move(result));
            }
            if (!isRunning()) notifyLoading();
            if (current) runWaiting();
        });
    }

    // Runs `then` once the newest scan under way has published (a list it makes may be judged
    // again); at once when none runs.
    void afterNextPublish(std::function<void()> then) {
        if (!isRunning()) then();
        else m_afterScan << std::move(then);
    }

    // Every scan under way is out of date (a clean began or ended).
    void invalidate() { m_scans.invalidate(); }

    // A clean ended: scans under way saw what it removed, so a fresh one (`rescan`) replaces them.
    void replaceStale(const std::function<void()>& rescan) {
        invalidate();
        if (isRunning()) rescan();
    }

private:
    void notifyLoading() {
        if (m_loadingChanged) m_loadingChanged();
    }
    void runWaiting() {
        const auto waiting = std::exchange(m_afterScan, {});
        for (const auto& then : waiting) then();
    }

    QObject* m_owner;
    std::function<void()> m_loadingChanged;
    Decides m_decides;
    ScanSupersession m_scans;
    QList<std::function<void()>> m_afterScan;
    quint64 m_listing = 0;
};
