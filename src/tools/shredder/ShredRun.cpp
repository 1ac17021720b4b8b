// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredRun.h"

#include <algorithm>

#include "core/PathText.h"
#include "tools/shredder/ShredderService.h"

// Takes the part after the last slash; a path with no slash has lastIndexOf -1, so the whole path
// is kept.
KeptItem shredProblem(const platform::ShredReport& r) {
    return KeptItem(PathText::exactText(r.path.mid(r.path.lastIndexOf('/') + 1)), KeptItem::clauseOf(r.reason));
}

void ShredRun::took(int item, const std::vector<platform::ShredReport>& reports) {
    const std::lock_guard lock(m_mutex);
    for (const platform::ShredReport& r : reports) {
        // A report without an inode has no file to match against other names, so it is left out.
        if (r.file.inode == 0) continue;
        if (r.outcome == platform::ShredOutcome::removedWithoutOverwrite) {
            // The name waits here until the same file is overwritten through a later name.
            m_waiting.removedUnwritten(r.file, {item, shredProblem(r)});
        } else if (r.outcome == platform::ShredOutcome::overwritten) {
            // Only names left by another item are settled; waiting names from the item being
            // reported are not moved to the settled list.
            for (WaitingName& name : m_waiting.overwritten(r.file))
                if (name.item != item) m_settled.push_back(std::move(name));
        }
    }
}

void ShredRun::settle(QList<ShredItemResult>& results) const {
    const std::lock_guard lock(m_mutex);
    for (const WaitingName& name : m_settled) {
        // A name whose item lies outside results is skipped, and a result already at zero
        // unwritten files is left as it is.
        if (name.item < 0 || name.item >= results.size()) continue;
        ShredItemResult& result = results[name.item];
        if (result.removedWithoutOverwrite <= 0) continue;
        --result.removedWithoutOverwrite;
        // Clamped at zero so the count of names with other names never goes negative.
        result.withOtherNames = std::max(0, result.withOtherNames - 1);
        result.problems.removeOne(name.problem);
        // The item went (a name of it was removed) and nothing else of it stayed unerased.
        result.erased = !result.stillPresent && result.removedWithoutOverwrite == 0 && result.refused == 0 &&
                        result.failed == 0;
    }
}
