// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The descriptors this process keeps open for later, counted against one budget: the limit the
// process got less a reserve that the toolkit, the database, sockets, child processes and each
// walk thread's own reading always find free. Whatever keeps descriptors past the moment it uses
// them (the process table's files, a walk's folders left open for their sub-folders, files asked
// of the disk ahead of their read) asks here first and, refused, works without keeping them;
// nothing waits for the budget.

#include <QtGlobal>
#include <atomic>
#include <utility>

namespace platform {

class DescriptorBudget {
public:
    // What the toolkit (the display's connection, GLib's wake-up pipes, fonts), the history
    // database, the session bus, the single-instance socket and child processes' pipes hold at
    // most, with room to spare: never handed out.
    static constexpr quint64 kToolkitReserve = 96;
    // What one walk thread opens for a moment besides what it keeps: the folder it reads, the
    // sub-folder it opens, a file whose head it reads, a mark it looks up.
    static constexpr quint64 kPerWalkThread = 4;
    // Walks may use one thread for so many descriptors of the limit: a low limit walks with fewer
    // threads, so that their own reading stays inside the reserve.
    static constexpr quint64 kDescriptorsPerWalkThread = 32;
    // Walks that may run at once, each on its caller's thread besides the shared helpers (the
    // smart scan's sources, the lens, the Trash's and the applications' sizing).
    static constexpr quint64 kWalksAtOnce = 4;

    // A budget for a process allowed `limit` open descriptors with `cores` processors.
    DescriptorBudget(quint64 limit, int cores);
    DescriptorBudget(const DescriptorBudget&) = delete;
    DescriptorBudget& operator=(const DescriptorBudget&) = delete;
    // This process's, from its limit once raised (platform::raiseDescriptorLimit).
    static DescriptorBudget& shared();

    // How many threads one walk may read with at most (the caller's own included).
    int walkThreads() const { return m_walkThreads; }
    // What is never handed out: the toolkit's part and every walk thread's own reading.
    quint64 reserve() const { return m_reserve; }
    // How many descriptors may be kept at once, by all holders together.
    qint64 size() const { return m_size; }
    // How many are kept now.
    qint64 kept() const { return m_kept.load(std::memory_order_relaxed); }
    // The most one holder that keeps descriptors between passes (the process table's cache) may
    // keep: half, so that a walk always finds the other half.
    qint64 longLivedShare() const { return m_size / 2; }

    // Takes `count` descriptors to keep when that many are left; false takes nothing.
    bool take(qint64 count = 1);
    // Gives back descriptors taken (closed, or kept no longer).
    void give(qint64 count = 1);

private:
    int m_walkThreads = 1;
    quint64 m_reserve = 0;
    qint64 m_size = 0;
    std::atomic<qint64> m_kept{0};
};

// Descriptors taken from a budget, given back when this goes: held beside what keeps them open.
class KeptDescriptors {
public:
    KeptDescriptors() = default;
    // Takes `count` from `budget`; held() says whether it was granted.
    static KeptDescriptors take(DescriptorBudget& budget, qint64 count = 1);
    ~KeptDescriptors() { giveBack(); }
    KeptDescriptors(KeptDescriptors&& other) noexcept
        : m_budget(std::exchange(other.m_budget, nullptr)), m_count(std::exchange(other.m_count, 0)) {}
    KeptDescriptors& operator=(KeptDescriptors&& other) noexcept {
        if (this != &other) {
            giveBack();
            m_budget = std::exchange(other.m_budget, nullptr);
            m_count = std::exchange(other.m_count, 0);
        }
        return *this;
    }
    KeptDescriptors(const KeptDescriptors&) = delete;
    KeptDescriptors& operator=(const KeptDescriptors&) = delete;

    bool held() const { return m_count > 0; }
    void giveBack() {
        if (m_budget && m_count > 0) m_budget->give(m_count);
        m_budget = nullptr;
        m_count = 0;
    }

private:
    DescriptorBudget* m_budget = nullptr;
    qint64 m_count = 0;
};

}  // namespace platform
