#include "onboarding/OnboardingRegistration.h"

#include "onboarding/OnboardingView.h"
#include "shell/ToolRegistry.h"

void registerOnboardingWalkthrough() {
    ToolRegistry::shared().registerOnboardingScreen(
        [](AppState&, PermissionsManager& permissions, QWidget* parent) { return new OnboardingView(permissions, parent); });
}
