// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CleanFlow.h"

#include "core/IgnoreListAnnouncer.h"
#include "core/MainThreadHandoff.h"

void CleanFlow::recheckOnIgnoreListChange(Recheck recheck) {
    m_recheck = std::move(recheck);
    QObject::connect(&IgnoreListAnnouncer::shared(), &IgnoreListAnnouncer::ignoreListChanged, m_owner, [this] {
        recheckNow();
        if (m_scans.isRunning()) m_scans.afterNextPublish([this] { recheckNow(); });
    });
}

void CleanFlow::recheckNow() {
    if (!m_recheck.listed || !m_recheck.refusedNow || !m_recheck.apply) return;
    const QStringList listed = m_recheck.listed();
    if (listed.isEmpty()) return;
    const quint64 listing = m_scans.listing();
    // Judging reads the disk (links, mounts on the way): a worker's job, which removes nothing.
    runOffMainThread(
        m_owner, [refusedNow = m_recheck.refusedNow, listed] { return refusedNow(listed); },
        [this, listed, listing](const recheck::Refusals& refused) {
            if (listing != m_scans.listing()) return;  // these rows are gone; the newer ones know the list
            // A newer list holds none of the rows kept in an older one.
            if (m_keptListing != listing) m_kept.clear();
            m_keptListing = listing;
            m_recheck.apply(listed, refused, m_kept);
        });
}
