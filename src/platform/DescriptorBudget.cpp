// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DescriptorBudget.h"

#include <QThread>
#include <algorithm>
#include <limits>

#include "platform/DescriptorLimit.h"

namespace platform {

// Example: limit 1024 with 8 cores gives 32 threads by limit, clamped to 8; reserve 96 + 4 * (8 +
// 4) = 144; size 880. Limit 64 gives 2 threads and a reserve of 120, which is above the limit, so
// size is 0 and every positive take fails.
DescriptorBudget::DescriptorBudget(quint64 limit, int cores) {
    const quint64 byLimit = std::max<quint64>(1, limit / kDescriptorsPerWalkThread);
    m_walkThreads = int(std::clamp<quint64>(byLimit, 1, quint64(std::max(1, cores))));
    m_reserve = kToolkitReserve + kPerWalkThread * (quint64(m_walkThreads) + kWalksAtOnce);
    const quint64 left = limit > m_reserve ? limit - m_reserve : 0;
    m_size = qint64(std::min<quint64>(left, quint64(std::numeric_limits<int>::max())));
}

DescriptorBudget& DescriptorBudget::shared() {
    // Built on first call and never destroyed, so holders released during exit still find it.
    static DescriptorBudget* budget = new DescriptorBudget(raiseDescriptorLimit(), QThread::idealThreadCount());
    return *budget;
}

// On failure compare_exchange_weak reloads `now` and the bound is rechecked, so concurrent takers
// together never pass m_size.
bool DescriptorBudget::take(qint64 count) {
    if (count <= 0) return true;
    qint64 now = m_kept.load(std::memory_order_relaxed);
    do {
        if (now + count > m_size) return false;
    } while (!m_kept.compare_exchange_weak(now, now + count, std::memory_order_relaxed));
    return true;
}

void DescriptorBudget::give(qint64 count) {
    if (count > 0) m_kept.fetch_sub(count, std::memory_order_relaxed);
}

// A refused or non-positive take leaves an empty holder that gives nothing back.
KeptDescriptors KeptDescriptors::take(DescriptorBudget& budget, qint64 count) {
    KeptDescriptors kept;
    if (count > 0 && budget.take(count)) {
        kept.m_budget = &budget;
        kept.m_count = count;
    }
    return kept;
}

}  // namespace platform
