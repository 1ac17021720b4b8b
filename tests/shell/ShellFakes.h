#pragma once
// Recording stand-ins for the tool view models and a ready-made environment, so the application
// state can be driven without widgets, real tools, real settings or the real sampler.

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/PermissionsManager.h"
#include "shell/ToolRegistry.h"
#include "shell/tools/DeveloperCleanerViewModelBase.h"
#include "shell/tools/DiskLensViewModelBase.h"
#include "shell/tools/DuplicateFinderViewModelBase.h"
#include "shell/tools/LargeFilesViewModelBase.h"
#include "shell/tools/SmartScanViewModelBase.h"
#include "shell/tools/UninstallerViewModelBase.h"
#include "support/NoticeRecorder.h"

namespace shelltest {

// Every call a fake receives, in order ("smartScan.startSmartScan", ...).
inline QStringList& callLog() {
    static QStringList log;
    return log;
}

class FakeSmartScan : public SmartScanViewModelBase {
public:
    using SmartScanViewModelBase::SmartScanViewModelBase;
    qint64 selected = 0, scanned = 0;
    bool completed = false, scanning = false;
    void startSmartScan() override { callLog() << "smartScan.startSmartScan"; }
    void performSafeClean(DeletionMode mode) override {
        callLog() << QString("smartScan.performSafeClean(%1)").arg(mode == DeletionMode::permanentDelete ? "permanent" : "trash");
    }
    void selectAllGlobal(bool v) override { callLog() << QString("smartScan.selectAllGlobal(%1)").arg(v); }
    qint64 totalSelectedCleanableSize() const override { return selected; }
    qint64 totalScannedSize() const override { return scanned; }
    bool hasCompletedScan() const override { return completed; }
    bool isScanning() const override { return scanning; }
};

class FakeDiskLens : public DiskLensViewModelBase {
public:
    using DiskLensViewModelBase::DiskLensViewModelBase;
    bool deep = false;
    void analyzeDirectory(const QString& path, bool force) override {
        callLog() << QString("diskLens.analyzeDirectory(%1,%2)").arg(path).arg(force);
    }
    bool isDeepInSubfolders() const override { return deep; }
    void zoomOut() override { callLog() << "diskLens.zoomOut"; }
};

class FakeUninstaller : public UninstallerViewModelBase {
public:
    using UninstallerViewModelBase::UninstallerViewModelBase;
    bool allSelected = false;
    qint64 bytes = 0;
    void loadApps() override { callLog() << "uninstaller.loadApps"; }
    void uninstallSelected() override { callLog() << "uninstaller.uninstallSelected"; }
    void selectAllApps(bool v) override { callLog() << QString("uninstaller.selectAllApps(%1)").arg(v); }
    void selectAllOrphans(bool v) override { callLog() << QString("uninstaller.selectAllOrphans(%1)").arg(v); }
    bool isAllAppsSelected() const override { return allSelected; }
    qint64 totalSelectedCleanableBytes() const override { return bytes; }
};

class FakeDuplicates : public DuplicateFinderViewModelBase {
public:
    using DuplicateFinderViewModelBase::DuplicateFinderViewModelBase;
    QList<QList<bool>> groups;  // selection flags, file by file
    int writes = 0;
    void scanDuplicates() override { callLog() << "duplicates.scanDuplicates"; }
    void cleanSelectedDuplicates() override { callLog() << "duplicates.cleanSelectedDuplicates"; }
    int totalDuplicatesCount() const override {
        int n = 0;
        for (const auto& g : groups) n += int(g.count(true));
        return n;
    }
    int groupCount() const override { return int(groups.size()); }
    int fileCount(int g) const override { return int(groups[g].size()); }
    void setFileSelected(int g, int f, bool v) override {
        groups[g][f] = v;
        ++writes;
    }
};

class FakeLargeFiles : public LargeFilesViewModelBase {
public:
    using LargeFilesViewModelBase::LargeFilesViewModelBase;
    qint64 bytes = 0;
    void scanLargeFiles() override { callLog() << "largeFiles.scanLargeFiles"; }
    void cleanSelected() override { callLog() << "largeFiles.cleanSelected"; }
    void selectAllFiltered(bool v) override { callLog() << QString("largeFiles.selectAllFiltered(%1)").arg(v); }
    qint64 totalSelectedBytes() const override { return bytes; }
};

// A private settings file, a registry of fakes and counters for the sounds played.
struct Fixture : testenv::NoticeRecorder {
    QTemporaryDir dir;
    std::unique_ptr<platform::SettingsStore> store;
    ToolRegistry registry;

    Fixture() : store(std::make_unique<platform::SettingsStore>(dir.path() + "/Harborstead.conf")) {
        callLog().clear();
        registry.registerViewModel(NavigationSection::smartScan, [](QObject* p) { return new FakeSmartScan(p); });
        registry.registerViewModel(NavigationSection::explore, [](QObject* p) { return new FakeDiskLens(p); });
        registry.registerViewModel(NavigationSection::uninstaller, [](QObject* p) { return new FakeUninstaller(p); });
        registry.registerViewModel(NavigationSection::duplicates, [](QObject* p) { return new FakeDuplicates(p); });
        registry.registerViewModel(NavigationSection::largeFiles, [](QObject* p) { return new FakeLargeFiles(p); });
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

}  // namespace shelltest
