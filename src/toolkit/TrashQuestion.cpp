// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TrashQuestion.h"

#include "core/MainThreadHandoff.h"
#include "toolkit/IrreversibleQuestions.h"

namespace TrashQuestion {

TrashScan::TrashTotals measureNow() {
    return TrashScan::measureTrashFolders(TrashScan::userTrashFolders(), IrreversibleQuestions::kNamedEntries);
}

// The measuring runs off the main thread and the question opens from the reply; a parent null from
// the start still gets a question in a window of its own, while a parent that existed and has
// since closed cancels it.
void askMeasured(QObject* owner, QPointer<QWidget> parent, const Measure& measure, IrreversibleGate::OnYes onYes) {
    runOffMainThread(
        owner, [measure] { return measure ? measure() : measureNow(); },
        [parent, hadParent = !parent.isNull(), onYes = std::move(onYes)](TrashScan::TrashTotals totals) mutable {
            // The window it was asked from closed meanwhile: nothing is asked.
            if (hadParent && !parent) return;
            IrreversibleGate::ask(parent, IrreversibleQuestions::emptyTrash(totals), std::move(onYes));
        });
}

}  // namespace TrashQuestion
