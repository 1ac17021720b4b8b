// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: runs one permanent clean of one folder through the real guard and deletion
// engine, as a cleaner does, so a test can end it at any moment (kill -9) and look at what stayed
// on the disk and in the record of removals (kept beside the settings of $XDG_CONFIG_HOME).
// Usage: harborstead_permanent_clean HOME SETTINGS-FILE FOLDER

#include <QCoreApplication>
#include <QStringList>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    platform::SettingsStore store(args[2]);
    SafetyGuard guard(args[1], &store);
    TrashEngine engine(guard, args[1] + "/.local/share/Trash");
    const ScannedItem folder(args[3], 0, true, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
    const CleanResult result = engine.cleanItems({folder}, DeletionMode::permanentDelete, false, false);
    return result.deletedCount == 1 ? 0 : 1;
}
