// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application state a smart scan screen test shows its view in: the registry's view model, a
// settings file of its own, quiet sounds and no live metrics.

#include <QString>
#include <memory>

#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"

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
