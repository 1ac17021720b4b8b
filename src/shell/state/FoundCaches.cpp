// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/FoundCaches.h"

#include <algorithm>

void FoundCaches::report(const QString& source, qint64 bytes) {
    // A negative total is stored as 0, and inserting under the same source replaces that source's
    // earlier figure rather than adding to it.
    m_bySource.insert(source, std::max<qint64>(bytes, 0));
    settle();
}

void FoundCaches::forgetAll() {
    m_bySource.clear();
    settle();
}

void FoundCaches::settle() {
    qint64 largest = 0;
    for (qint64 bytes : std::as_const(m_bySource)) largest = std::max(largest, bytes);
    // The signal fires only when the largest figure moves. For example, after reports of 5 GB and
    // then 3 GB from another source, the figure stays at 5 GB and the second report emits nothing.
    if (largest == m_bytes) return;
    m_bytes = largest;
    emit changed();
}
