// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every tool reaches outside itself: toasts, sounds, the savings ledger, the user's deletion
// mode, the file manager, the refresh of the machine's figures and the caches a scan found. The
// application uses standard(); tests give their own. Every service may be left empty: an empty one
// does nothing (an empty deletion mode is the Trash).

#include <QString>
#include <functional>

#include "core/CleanOutcome.h"
#include "core/DeletionMode.h"
#include "style/Theme.h"

struct ToolServices {
    std::function<void(const QString& title, const QString& message, bool isSuccess)> showToast;
    std::function<void(Theme::SoundName)> playSound;  // silent while sound effects are off
    std::function<void(const QString& category, qint64 bytesFreed, int itemsCount, const QString& notes,
                       const QString& icon)>
        recordCleanup;
    std::function<DeletionMode()> deletionMode;
    // Shows the path in the file manager; `answered` says later whether one showed it.
    std::function<void(const QString& path, std::function<void(bool shown)> answered)> revealInFileManager;
    std::function<void()> refreshMetrics;
    // The total of the caches a scan of `source` found (its latest look, each location once). A
    // tool that cleans reports after recording the cleanup, which makes every earlier figure stale.
    std::function<void(const QString& source, qint64 bytes)> reportFoundCaches;

    void toast(const QString& title, const QString& message, bool isSuccess) const;
    void play(Theme::SoundName sound) const;
    void record(const QString& category, qint64 bytesFreed, int itemsCount, const QString& notes,
                const QString& icon) const;
    // Records a clean as the ledger counts it: every byte and item it freed or moved, once; what it
    // took from a Trash this program had filled (and counted then) is not counted again.
    void record(const QString& category, const CleanOutcome& outcome, const QString& notes, const QString& icon) const;
    DeletionMode mode() const;
    // Shows the path in the file manager, and says so in a toast when none answered.
    void reveal(const QString& path) const;
    void refresh() const;
    void reportCaches(const QString& source, qint64 bytes) const;
    // A toast for an outcome and its sound: `onSuccess` when it succeeded, the error sound otherwise.
    void announce(const QString& title, const QString& message, bool isSuccess,
                  Theme::SoundName onSuccess = Theme::SoundName::hero) const;

    static ToolServices standard();
    // The toast of a reveal no file manager answered.
    static QString revealFailedTitle();
    static QString revealFailedMessage(const QString& path);
};
