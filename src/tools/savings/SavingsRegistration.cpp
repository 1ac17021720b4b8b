// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/SavingsRegistration.h"

#include "core/StatsTrackerService.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "tools/savings/SavingsStatsView.h"

// Each time the shell asks for the stats section, this builds a new view over the shared app state
// and stats tracker, owned by the parent it is given.
void registerSavingsScreen() {
    ToolRegistry::shared().registerScreen(NavigationSection::stats, [](QWidget* parent) -> QWidget* {
        return new SavingsStatsView(AppState::shared(), StatsTrackerService::shared(), parent);
    });
}
