// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ToolServices.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/StatsTrackerService.h"
#include "platform/RevealInFileManager.h"
#include "shell/AppState.h"

// Every wrapper calls its function only when one is set, so a service left empty does nothing.
void ToolServices::toast(const QString& title, const QString& message, bool isSuccess) const {
    if (showToast) showToast(title, message, isSuccess);
}

void ToolServices::play(Theme::SoundName sound) const {
    if (playSound) playSound(sound);
}

void ToolServices::record(const QString& category, qint64 bytesFreed, int itemsCount, const QString& notes,
                          const QString& icon) const {
    if (recordCleanup) recordCleanup(category, bytesFreed, itemsCount, notes, icon);
}

// Nothing is recorded when the ledger's bytes and items are both zero, so a clean that freed
// nothing adds no ledger entry.
void ToolServices::record(const QString& category, const CleanOutcome& outcome, const QString& notes,
                          const QString& icon) const {
    if (outcome.ledgerBytes() > 0 || outcome.ledgerItems() > 0)
        record(category, outcome.ledgerBytes(), outcome.ledgerItems(), notes, icon);
}

// An empty deletion mode means moving to the Trash.
DeletionMode ToolServices::mode() const { return deletionMode ? deletionMode() : DeletionMode::moveToTrash; }

// Without a reveal function nothing happens, not even a toast. The callback captures copies of
// showToast and the path, not `this`, because the answer arrives later.
void ToolServices::reveal(const QString& path) const {
    if (!revealInFileManager) return;
    revealInFileManager(path, [report = showToast, path](bool shown) {
        if (!shown && report) report(revealFailedTitle(), revealFailedMessage(path), false);
    });
}

QString ToolServices::revealFailedTitle() { return QStringLiteral("No File Manager Answered"); }

// For example, "/tmp/cache/a.log" names "a.log" and the folder "/tmp/cache".
QString ToolServices::revealFailedMessage(const QString& path) {
    return "No file manager could show " + QFileInfo(path).fileName() + " in its folder (" +
           QFileInfo(path).absolutePath() + "). Install or start a file manager, or open the folder yourself.";
}

void ToolServices::refresh() const {
    if (refreshMetrics) refreshMetrics();
}

void ToolServices::reportCaches(const QString& source, qint64 bytes) const {
    if (reportFoundCaches) reportFoundCaches(source, bytes);
}

// For example, a failure always plays the error sound, whatever `onSuccess` names.
void ToolServices::announce(const QString& title, const QString& message, bool isSuccess,
                            Theme::SoundName onSuccess) const {
    toast(title, message, isSuccess);
    play(isSuccess ? onSuccess : Theme::SoundName::error);
}

// Each function looks up AppState::shared() or the stats tracker only when it is called, not when
// standard() builds it.
ToolServices ToolServices::standard() {
    ToolServices services;
    services.showToast = [](const QString& title, const QString& message, bool isSuccess) {
        AppState::shared().showToast(title, message, isSuccess);
    };
    services.playSound = [](Theme::SoundName sound) { Theme::playSound(sound); };
    services.recordCleanup = [](const QString& category, qint64 bytes, int items, const QString& notes,
                                const QString& icon) {
        StatsTrackerService::shared().recordCleanup(category, bytes, items, notes, icon);
    };
    services.deletionMode = [] { return AppState::shared().defaultDeletionMode(); };
    services.revealInFileManager = [](const QString& path, std::function<void(bool)> answered) {
        // qApp is the context object that the asynchronous answer is tied to.
        platform::revealInFileManager(path, qApp, std::move(answered));
    };
    services.refreshMetrics = [] { AppState::shared().refreshMetrics(); };
    services.reportFoundCaches = [](const QString& source, qint64 bytes) {
        AppState::shared().reportFoundCaches(source, bytes);
    };
    return services;
}
