// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ToolRegistry.h"

#include <QWidget>

#include "shell/tools/ToolViewModel.h"

// A function-local static: it is made on the first call and shared by every registration function
// and by the shell.
ToolRegistry& ToolRegistry::shared() {
    static ToolRegistry registry;
    return registry;
}

// The enum is stored as an int key. insert replaces any earlier entry, so registering a section
// twice keeps the later factory.
void ToolRegistry::registerViewModel(NavigationSection section, ViewModelFactory factory) {
    m_viewModels.insert(int(section), std::move(factory));
}

void ToolRegistry::registerScreen(NavigationSection section, ScreenFactory factory) {
    m_screens.insert(int(section), std::move(factory));
}

// Returns nullptr both when nothing is registered and when the registered function is empty;
// otherwise it returns whatever the factory makes, with `parent`.
ToolViewModel* ToolRegistry::makeViewModel(NavigationSection section, QObject* parent) const {
    const auto it = m_viewModels.constFind(int(section));
    return it == m_viewModels.constEnd() || !*it ? nullptr : (*it)(parent);
}

QWidget* ToolRegistry::makeScreen(NavigationSection section, QWidget* parent) const {
    const auto it = m_screens.constFind(int(section));
    return it == m_screens.constEnd() || !*it ? nullptr : (*it)(parent);
}

// Agrees with makeScreen: an empty factory counts as no screen.
bool ToolRegistry::hasScreen(NavigationSection section) const {
    const auto it = m_screens.constFind(int(section));
    return it != m_screens.constEnd() && bool(*it);
}

// Each sheet has a single slot; registering again replaces the earlier factory.
void ToolRegistry::registerSettingsScreen(SheetFactory factory) { m_settings = std::move(factory); }
QWidget* ToolRegistry::makeSettingsScreen(AppState& state, PermissionsManager& permissions, QWidget* parent) const {
    return m_settings ? m_settings(state, permissions, parent) : nullptr;
}

void ToolRegistry::registerOnboardingScreen(SheetFactory factory) { m_onboarding = std::move(factory); }
QWidget* ToolRegistry::makeOnboardingScreen(AppState& state, PermissionsManager& permissions, QWidget* parent) const {
    return m_onboarding ? m_onboarding(state, permissions, parent) : nullptr;
}
bool ToolRegistry::hasOnboardingScreen() const { return bool(m_onboarding); }

// The companion reuses the screen factory shape: it only needs a parent widget.
void ToolRegistry::registerMenuBarCompanion(ScreenFactory factory) { m_companion = std::move(factory); }
QWidget* ToolRegistry::makeMenuBarCompanion(QWidget* parent) const {
    return m_companion ? m_companion(parent) : nullptr;
}
bool ToolRegistry::hasMenuBarCompanion() const { return bool(m_companion); }

// One promise per section, replaced on re-registration like the factories.
void ToolRegistry::registerPromise(NavigationSection section, Promise promise) {
    m_promises.insert(int(section), std::move(promise));
}

// nullopt tells the caller to keep its card's own words. Otherwise the tool's string for `names`
// is returned as is.
std::optional<QString> ToolRegistry::promise(NavigationSection section, int names) const {
    const auto found = m_promises.constFind(int(section));
    if (found == m_promises.constEnd() || !*found) return std::nullopt;
    return (*found)(names);
}
