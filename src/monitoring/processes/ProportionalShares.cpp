// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/ProportionalShares.h"

namespace proportional_shares {

// Each call is one pass and advances m_pass under the lock. A kept share is reused only if the
// start ticks, anonymous bytes and family all match and it is under kMaxAgePasses old. A share
// read at pass 10 is reused through pass 45 and read again at pass 46.
QHash<qint32, qint64> Cache::shares(const QList<Asked>& asked, const Reader& read) {
    const std::lock_guard guard(m_lock);
    ++m_pass;
    QHash<qint32, qint64> out;
    out.reserve(asked.size());
    QHash<qint32, Kept> kept;
    kept.reserve(asked.size());
    for (const Asked& process : asked) {
        const auto it = m_kept.constFind(process.pid);
        const bool fresh = it != m_kept.constEnd() && it->startTicks == process.startTicks &&
                           it->anonymousBytes == process.anonymousBytes && it->family == process.family &&
                           m_pass - it->readAtPass < quint64(kMaxAgePasses);
        Kept entry;
        if (fresh) {
            entry = *it;
        } else {
            ++m_reads;
            // With no reader, or a failed read, the process's own anonymous bytes stand in. That
            // figure is kept and reused like a read share, and m_reads counts the attempt either
            // way.
            const std::optional<qint64> share = read ? read(process.pid) : std::nullopt;
            entry = {process.startTicks, process.anonymousBytes, process.family, share.value_or(process.anonymousBytes),
                     m_pass};
        }
        out.insert(process.pid, entry.share);
        kept.insert(process.pid, entry);
    }
    m_kept = std::move(kept);  // the processes not asked about this pass are forgotten
    return out;
}

}  // namespace proportional_shares
