// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a settings tab is built from: the state it edits, the permissions it shows, the appearance
// and a way to ask the sheet for a fresh build after a change that the state does not announce.

#include <functional>
#include <optional>

#include "shell/permissions/PermissionAnswerLabel.h"
#include "style/Theme.h"

class AppState;
class PermissionsManager;
class QWidget;

struct SettingsContext {
    AppState& state;
    PermissionsManager& permissions;
    bool dark = true;
    std::function<void()> rebuild;
    // Runs the chooser of "Add Path..." and answers with the chosen path (empty: cancelled).
    std::function<QString(QWidget* parent)> choosePathToIgnore;
    // Opens an address in the user's browser.
    std::function<void(const QString& address)> openAddress;
    // Plays a control's sound; silent when empty.
    std::function<void(Theme::SoundName)> playSound;
    // The last answer to a permission request while the sheet is open: a tab built again says it still.
    std::optional<PermissionAnswer> permissionAnswer;

    void play(Theme::SoundName sound) const {
        if (playSound) playSound(sound);
    }
};

// The content of each tab, one column of its header and cards.
namespace SettingsTabsContent {
QWidget* general(SettingsContext& context);
QWidget* safetyAndRules(SettingsContext& context);
QWidget* favorites(SettingsContext& context);
QWidget* permissions(SettingsContext& context);
QWidget* moreFrom(SettingsContext& context);
QWidget* about(SettingsContext& context);
}  // namespace SettingsTabsContent
