// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: shreds one folder as the shredder's screen does (its view model, the real service
// and guard, the savings ledger of SETTINGS-FILE, the record of removals kept beside the settings of
// $XDG_CONFIG_HOME), and ends on the session's signals as the program does (SIGTERM runs its quit),
// so a test can end it at any moment (SIGTERM, or kill -9) and look at what stayed on the disk, in
// the ledger and in the record of removals. It prints "shredding" once the shred has begun.
// Usage: harborstead_folder_shred HOME SETTINGS-FILE FOLDER

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "core/SafetyGuard.h"
#include "core/StatsTrackerService.h"
#include "platform/SessionEndSignals.h"
#include "platform/SettingsStore.h"
#include "shell/QuitSequence.h"
#include "support/TestConsent.h"
#include "tools/shredder/ShredderViewModel.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    platform::SessionEndSignals sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEndSignals::received, &app, [] { QuitSequence::shared().request(); });
    platform::SettingsStore store(args[2]);
    StatsTrackerService ledger(store);
    SafetyGuard guard(args[1], &store);
    const ShredderService service([&guard](const QString& path) { return !guard.isProtectedSystemPath(path); }, 4096);

    ShredderViewModel::Environment env = ShredderViewModel::Environment::standard();
    env.service = &service;
    env.isProtected = [&guard](const QString& path) { return guard.isProtectedSystemPath(path); };
    env.services = {};  // no window: no toast, no sound
    env.services.recordCleanup = [&ledger](const QString& category, qint64 bytes, int items, const QString& notes,
                                           const QString& icon) { ledger.recordCleanup(category, bytes, items, notes, icon); };
    ShredderViewModel shredder(env, nullptr);
    bool started = false;
    QObject::connect(&shredder, &ShredderViewModel::itemsChanged, &app, [&shredder, &started] {
        if (started || shredder.isAdding() || shredder.items().isEmpty()) return;
        started = true;
        shredder.setSelectedMethod(ShredMethod::quick);
        shredder.executeShred(yesTo(platform::IrreversibleAct::shred));
        std::puts("shredding");
        std::fflush(stdout);
    }, Qt::QueuedConnection);
    QObject::connect(&shredder, &ShredderViewModel::summaryChanged, &app, [&shredder] {
        if (shredder.lastCompletionSummary()) QCoreApplication::quit();
    });
    shredder.addNativePaths({QFile::encodeName(args[3])});
    return app.exec();
}
