// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/KeptFoldersAbove.h"

#include "core/PathText.h"
#include "core/SizeScanner.h"
#include "toolkit/NestedPaths.h"

namespace smartscan {

// Trailing slashes are trimmed from each place, but a lone "/" is kept. So "/var/log/" becomes
// "/var/log", which the prefix arithmetic in isKeptAbove needs.
KeptFoldersAbove::KeptFoldersAbove(QStringList places, Judge judge)
    : m_places(std::move(places)), m_judge(std::move(judge)) {
    for (QString& place : m_places)
        while (place.size() > 1 && place.endsWith('/')) place.chop(1);
}

// Only directory entries are recorded, each under its path with its heldCredential as the verdict;
// learning the same path again overwrites the earlier verdict.
void KeptFoldersAbove::learn(const QList<ScannedItem>& measuredEntries) {
    for (const ScannedItem& item : measuredEntries)
        if (item.isDirectory) m_verdicts.insert(item.path, item.heldCredential);
}

// For each place strictly above `path`, the folder asked about is the place's direct child on the
// way down. With place "/c" and path "/c/a/b.log", the slash after "a" gives "/c/a". A path that
// is itself a direct child has no further slash and is skipped. An unknown folder is judged once
// and cached, a "no" included; a missing judge counts as no.
bool KeptFoldersAbove::isKeptAbove(const QString& path) {
    for (const QString& place : m_places) {
        if (!NestedPaths::isSameOrInside(path, place) || path == place) continue;
        // The entry of the place on the way to `path`: asked only when `path` lies below it.
        const qsizetype slash = path.indexOf(u'/', place.size() + 1);
        if (slash < 0) continue;
        const QString folder = path.left(slash);
        auto verdict = m_verdicts.find(folder);
        if (verdict == m_verdicts.end()) verdict = m_verdicts.insert(folder, m_judge ? m_judge(folder) : std::nullopt);
        if (*verdict) return true;
    }
    return false;
}

// Each call measures the folder by its exact bytes through the shared SizeScanner. The held
// credential's reason becomes the verdict, and the verdict is none when nothing is held.
KeptFoldersAbove::Judge removalJudge() {
    return [](const QString& folder) -> std::optional<QString> {
        const std::optional<HeldCredential> held = SizeScanner::shared().measureForRemoval(PathText::exactBytes(folder)).holds;
        if (!held) return std::nullopt;
        return held->reason();
    };
}

}  // namespace smartscan
