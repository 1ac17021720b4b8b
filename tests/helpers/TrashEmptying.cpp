// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: empties the Trash of a home through the real deletion engine as a screen's held
// removal runs it (on a thread reporting to the removal's own record of the journal, kept beside
// the settings of $XDG_CONFIG_HOME), so a test can end it at any moment (kill -9) and look at what
// stayed on the disk and in the record of removals. It never records a result: a run that is not
// killed ends as one whose result never reached the ledger.
// Usage: harborstead_trash_emptying HOME SETTINGS-FILE

#include <QCoreApplication>
#include <QStringList>

#include "core/RemovalJournal.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "support/TestConsent.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) return 2;
    platform::SettingsStore store(args[2]);
    SafetyGuard guard(args[1], &store);
    TrashEngine engine(guard, args[1] + "/.local/share/Trash");
    RemovalJournal::Clean removal;
    RemovalJournal::Clean::OnThisThread reporting(&removal);
    return engine.emptyTrashBin(yesToEmptyTrash()).removedCount > 0 ? 0 : 1;
}
