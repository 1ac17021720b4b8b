// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsRegistration.h"

#include "settings/SettingsView.h"
#include "shell/ToolRegistry.h"
#include "shell/ToolServices.h"

// The registered factory builds a new SettingsView for each call, with the shell's state and
// permissions and the standard services' sound player.
void registerSettingsSheet() {
    ToolRegistry::shared().registerSettingsScreen([](AppState& state, PermissionsManager& permissions, QWidget* parent) {
        return new SettingsView(state, permissions, ToolServices::standard().playSound, parent);
    });
}
