// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window over a fresh fixture with every tool registered, sized and not yet shown; built
// with `onboardingDone` false, it opens on the first-run walkthrough.

#include <QSize>

#include "ShellFakes.h"
#include "app/ToolRegistration.h"
#include "shell/MainWindow.h"

namespace shelltest {

struct BuiltWindow {
    explicit BuiltWindow(bool onboardingDone = true, QSize size = QSize(1280, 820))
        : state((registerAllTools(), fx.environment())),
          permissions(grantedDesk(fx.store.get(), onboardingDone)),
          window(state, permissions) {
        window.resize(size);
    }

    Fixture fx;
    AppState state;
    PermissionsManager permissions;
    MainWindow window;
};

}  // namespace shelltest
