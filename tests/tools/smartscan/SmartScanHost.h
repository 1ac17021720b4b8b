// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application state a smart scan screen test shows its view in: the registry's view model, a
// settings file of its own, quiet sounds and no live metrics.

#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "shell/ToolServices.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"

inline std::unique_ptr<AppState> smartScanHost(platform::SettingsStore& store, ToolRegistry& registry, const QString& home) {
    AppState::Environment env;
    env.settings = &store;
    env.registry = &registry;
    env.fetchMetrics = [] { return SystemMetrics::placeholder(); };
    env.playSound = [](Theme::SoundName) {};
    env.homeDirectory = [home] { return home; };
    env.metricsIntervalMs = 3'600'000;
    return std::make_unique<AppState>(env);
}

// Services that say, record, play and refresh nothing; a test sets the one it reads afterwards.
inline ToolServices quietSmartScanServices() {
    ToolServices services;
    services.showToast = [](const QString&, const QString&, bool) {};
    services.recordCleanup = [](const QString&, qint64, int, const QString&, const QString&) {};
    services.playSound = [](Theme::SoundName) {};
    services.refreshMetrics = [] {};
    return services;
}

// A screen test's own settings, registry and shown smart scan: the fixture registers its view model,
// then calls show().
class SmartScanScreenHost {
protected:
    SmartScanScreenHost() : store(dir.path() + "/Harborstead.conf") {}

    // The registry's smart scan in a view of its own at 1000x760, once its window is exposed.
    void show() {
        state = smartScanHost(store, registry, dir.path());
        vm = qobject_cast<SmartScanViewModel*>(state->viewModel(NavigationSection::smartScan));
        view = std::make_unique<SmartScanView>(vm, *state);
        view->resize(1000, 760);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QTemporaryDir dir;
    platform::SettingsStore store;
    ToolRegistry registry;
    std::unique_ptr<AppState> state;
    SmartScanViewModel* vm = nullptr;
    std::unique_ptr<SmartScanView> view;
};
