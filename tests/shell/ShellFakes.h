// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recording stand-ins for the tool view models and a ready-made environment, so the application
// state can be driven without widgets, real tools, real settings or the real sampler.

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/PermissionsManager.h"
#include "shell/ToolRegistry.h"
#include "shell/tools/ToolViewModel.h"
#include "support/NoticeRecorder.h"

namespace shelltest {

// Every call a fake receives, in order ("smartScan.startSmartScan", ...).
inline QStringList& callLog() {
    static QStringList log;
    return log;
}

// A tool that writes every shell command it receives to the log as "<name>.<command>", with the
// deletion mode the primary action was given ("smartScan.primaryAction(trash)").
class RecordingTool : public ToolViewModel {
public:
    RecordingTool(QString name, QObject* parent) : ToolViewModel(parent), m_name(std::move(name)) {}
    bool steppable = false;  // what canStepBack() answers
    Commands answered = Command::selectAll | Command::deselectAll | Command::scanOrRefresh | Command::primaryAction;
    Commands answeredCommands() const override { return answered; }
    Commands withWork = answered;  // the commands that have something to act on
    bool hasWorkFor(Command command) const override { return withWork.testFlag(command); }
    void selectAll() override { record("selectAll"); }
    void deselectAll() override { record("deselectAll"); }
    void scanOrRefresh() override { record("scanOrRefresh"); }
    void primaryAction(DeletionMode mode) override {
        record(QString("primaryAction(%1)").arg(mode == DeletionMode::permanentDelete ? "permanent" : "trash"));
    }
    bool canStepBack() const override { return steppable; }
    void stepBack() override { record("stepBack"); }

private:
    void record(const QString& command) { callLog() << m_name + "." + command; }
    QString m_name;
};

// Registers a recording tool named `name` for the section.
inline void registerRecorder(ToolRegistry& registry, NavigationSection section, const QString& name) {
    registry.registerViewModel(section, [name](QObject* p) { return new RecordingTool(name, p); });
}

// A private settings file, a registry of fakes and counters for the sounds played.
struct Fixture : testenv::NoticeRecorder {
    QTemporaryDir dir;
    std::unique_ptr<platform::SettingsStore> store;
    ToolRegistry registry;

    Fixture() : store(std::make_unique<platform::SettingsStore>(dir.path() + "/Harborstead.conf")) {
        callLog().clear();
        registerRecorder(registry, NavigationSection::smartScan, "smartScan");
        registerRecorder(registry, NavigationSection::explore, "diskLens");
        registerRecorder(registry, NavigationSection::uninstaller, "uninstaller");
        registerRecorder(registry, NavigationSection::duplicates, "duplicates");
        registerRecorder(registry, NavigationSection::largeFiles, "largeFiles");
    }

    AppState::Environment environment() {
        AppState::Environment env;
        env.settings = store.get();
        env.registry = &registry;
        env.fetchMetrics = [] { return SystemMetrics::placeholder(); };
        env.playSound = soundSink();
        env.homeDirectory = [] { return QStringLiteral("/home/fixture"); };
        env.metricsIntervalMs = 3'600'000;
        return env;
    }

    std::unique_ptr<AppState> makeState() { return std::make_unique<AppState>(environment()); }
};

// A desktop that grants every permission and answers no notification question, storing into
// `store`; the first-run walkthrough is marked done unless asked otherwise.
inline PermissionsManager::Environment grantedDesk(platform::SettingsStore* store, bool onboardingDone = true) {
    PermissionsManager::Environment env;
    env.fullDiskAccess = [] { return true; };
    env.notificationsAllowed = [](QObject*, std::function<void(bool)>) {};
    env.accessibilityTrusted = [] { return true; };
    env.automationAllowed = [] { return true; };
    store->setBool(PermissionsManager::hasCompletedOnboardingKey, onboardingDone);
    env.settings = store;
    env.recheckWhenActivated = false;
    return env;
}

// A desktop whose permission answers are switches a test flips (a notification answer comes on the
// next turn of the event loop), keeping the settings panes the manager opened and, through the
// recorder, its sounds and toasts; it stores into a settings file of its own and is polled every
// `pollIntervalMs`.
struct PermissionDesk : testenv::NoticeRecorder {
    QTemporaryDir dir;
    platform::SettingsStore store{dir.path() + "/p.conf"};
    bool disk = false, notify = false, access = false, automate = false;
    QStringList panes;
    int pollIntervalMs = 5;

    PermissionsManager::Environment environment() {
        PermissionsManager::Environment env;
        env.fullDiskAccess = [this] { return disk; };
        env.notificationsAllowed = [this](QObject* ctx, std::function<void(bool)> answer) {
            const bool value = notify;
            QTimer::singleShot(0, ctx, [answer, value] { answer(value); });
        };
        env.accessibilityTrusted = [this] { return access; };
        env.automationAllowed = [this] { return automate; };
        env.openSettingsPane = [this](const QString& link) { panes << link; };
        env.playSound = soundSink();
        env.showToast = toastSink();
        env.settings = &store;
        env.pollIntervalMs = pollIntervalMs;
        env.recheckWhenActivated = false;
        return env;
    }
};

}  // namespace shelltest
