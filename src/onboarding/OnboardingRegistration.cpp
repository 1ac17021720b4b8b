// SPDX-License-Identifier: GPL-3.0-or-later
#include "onboarding/OnboardingRegistration.h"

#include "onboarding/OnboardingView.h"
#include "shell/ToolRegistry.h"
#include "shell/ToolServices.h"

void registerOnboardingWalkthrough() {
    // Registers a factory that the shell calls to build the walkthrough; the factory ignores the
    // app state and gives the view the standard services' sound player.
    ToolRegistry::shared().registerOnboardingScreen(
        [](AppState&, PermissionsManager& permissions, QWidget* parent) {
            return new OnboardingView(permissions, ToolServices::standard().playSound, parent);
        });
}
