// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The proportional shares of anonymous memory of the processes that may share pages (a fork and
// its parent), kept between passes: walking a process's pages costs far more than everything else
// a pass reads of it, and on a quiet machine the share stays what it was. A share is read again
// when the process's own anonymous memory has changed, when its family of forks has changed, or
// once it is three minutes of passes old (a page a fork stops sharing changes no figure statm
// gives); a process that ended is forgotten.

#include <QHash>
#include <QList>
#include <functional>
#include <mutex>
#include <optional>

namespace proportional_shares {

// One process of the pass whose share is asked for.
struct Asked {
    qint32 pid = 0;
    quint64 startTicks = 0;     // its identity across id reuse
    qint64 anonymousBytes = 0;  // statm's anonymous bytes this pass
    quint64 family = 0;         // a fingerprint of the forks it may share pages with
};

class Cache {
public:
    // Reads a share; nothing when the report cannot be read.
    using Reader = std::function<std::optional<qint64>(qint32 pid)>;
    // A walk of a large process's pages costs milliseconds: once a minute it was a third of top's
    // whole cost.
    // not a cut: how old a kept share may grow, three minutes at the 5-second pass
    static constexpr int kMaxAgePasses = 36;

    // The share of each asked process (its own anonymous bytes where no share can be read).
    QHash<qint32, qint64> shares(const QList<Asked>& asked, const Reader& read);
    int reads() const { return m_reads; }  // how many reports were read in all

private:
    struct Kept {
        quint64 startTicks = 0;
        qint64 anonymousBytes = 0;
        quint64 family = 0;
        qint64 share = 0;
        quint64 readAtPass = 0;
    };
    std::mutex m_lock;
    QHash<qint32, Kept> m_kept;
    quint64 m_pass = 0;
    int m_reads = 0;
};

}  // namespace proportional_shares
