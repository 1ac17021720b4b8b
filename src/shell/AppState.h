// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application-wide hub every screen observes. It owns one piece per job and speaks for them
// with one set of properties and signals:
//   NavigationHistory  the section on screen and the way back and forward;
//   PinnedSections     the sidebar's pins;
//   ToolSettings       the stored settings the tools read;
//   Toasts             the current notice;
//   MetricsRefresher   the latest machine snapshot (refreshed every 7 s off the main thread);
//   FoundCaches        the caches the scans found at their last look, forgotten at each cleanup
//                      the savings ledger records.
// Besides those it keeps the sidebar's and settings sheet's visibility, one view model per tool
// section and the section-dependent commands of the Actions menu, which go to the tool on screen.
//
// One instance, AppState::shared(), created on first use and never released; every member is used
// on the main thread. Tool view models come from the ToolRegistry (see ToolRegistry.h); a section
// whose tool is not registered holds a plain ToolViewModel, which loads nothing and whose commands
// do nothing.

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/DeletionMode.h"
#include "monitoring/SystemMetrics.h"
#include "shell/NavigationSection.h"
#include "shell/ToastMessage.h"
#include "shell/state/FoundCaches.h"
#include "shell/state/MetricsRefresher.h"
#include "shell/state/ThresholdWarnings.h"
#include "shell/state/NavigationHistory.h"
#include "shell/state/PinnedSections.h"
#include "shell/state/Toasts.h"
#include "shell/state/ToolSettings.h"
#include "style/Theme.h"

class StatsTrackerService;
class ToolRegistry;
class ToolViewModel;

namespace platform {
class SettingsStore;
}

class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(NavigationSection currentSection READ currentSection WRITE setCurrentSection NOTIFY currentSectionChanged)
    Q_PROPERTY(bool isSidebarVisible READ isSidebarVisible NOTIFY isSidebarVisibleChanged)
    Q_PROPERTY(QList<NavigationSection> navigationHistory READ navigationHistory NOTIFY historyChanged)
    Q_PROPERTY(qint64 historyIndex READ historyIndex NOTIFY historyChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    Q_PROPERTY(SystemMetrics systemMetrics READ systemMetrics NOTIFY systemMetricsChanged)
    Q_PROPERTY(bool hasToast READ hasToast NOTIFY currentToastChanged)
    Q_PROPERTY(bool showingSettings READ showingSettings WRITE setShowingSettings NOTIFY showingSettingsChanged)
    Q_PROPERTY(DeletionMode defaultDeletionMode READ defaultDeletionMode WRITE setDefaultDeletionMode NOTIFY defaultDeletionModeChanged)
    Q_PROPERTY(QList<NavigationSection> pinnedSections READ pinnedSections WRITE setPinnedSections NOTIFY pinnedSectionsChanged)
    Q_PROPERTY(int lowDiskWarningThresholdGB READ lowDiskWarningThresholdGB WRITE setLowDiskWarningThresholdGB NOTIFY lowDiskWarningThresholdGBChanged)
    Q_PROPERTY(int trashReminderGB READ trashReminderGB WRITE setTrashReminderGB NOTIFY trashReminderGBChanged)
    Q_PROPERTY(QStringList customIgnorePaths READ customIgnorePaths WRITE setCustomIgnorePaths NOTIFY customIgnorePathsChanged)
    Q_PROPERTY(qint64 foundCachesBytes READ foundCachesBytes NOTIFY foundCachesChanged)

public:
    // What the state reaches outside itself; shared() uses the real ones, tests their own.
    struct Environment {
        platform::SettingsStore* settings = nullptr;     // the user-defaults store
        const ToolRegistry* registry = nullptr;          // where tool view models come from
        // The savings ledger: each cleanup it records makes the found caches stale (nullptr: none).
        StatsTrackerService* ledger = nullptr;
        std::function<SystemMetrics()> fetchMetrics;     // runs on a worker thread, never the main one
        std::function<void(Theme::SoundName)> playSound; // silent while sound effects are off
        std::function<QString()> homeDirectory;          // what "~" stands for in an ignored path
        // Shows a warning on the desktop too (title, message); unset: only in the window.
        std::function<void(const QString&, const QString&)> notifyDesktop;
        int toastLifetimeMs = 3000;
        int metricsIntervalMs = 7000;
        bool installCoreLinks = false;                   // route the core's toasts here
        // Whether the machine is sampled from construction on; when false the first sample waits
        // for startMetricsRefresh() (the application calls it once its window is on screen).
        bool refreshMetricsFromStart = true;
        static Environment standard();
    };

    static AppState& shared();
    explicit AppState(Environment environment, QObject* parent = nullptr);
    ~AppState() override;

    static constexpr const char* pinnedStorageKey = PinnedSections::storageKey;
    static constexpr const char* soundEffectsKey = ToolSettings::soundEffectsKey;
    static constexpr const char* lowDiskKey = ToolSettings::lowDiskKey;
    static constexpr const char* trashReminderKey = ToolSettings::trashReminderKey;
    static constexpr const char* ignorePathsKey = ToolSettings::ignorePathsKey;
    static constexpr const char* deletionModeKey = ToolSettings::deletionModeKey;

    // The user-defaults store the state keeps its settings in (nullptr: none); the main window
    // keeps its frame there too.
    platform::SettingsStore* settingsStore() const { return m_env.settings; }

    // --- Navigation (NavigationHistory) -----------------------------------------------------------
    NavigationSection currentSection() const { return m_navigation.currentSection(); }
    // A direct assignment (the Navigate menu, the savings screen): no history entry, no sound.
    void setCurrentSection(NavigationSection section) { m_navigation.setCurrentSection(section); }
    QList<NavigationSection> navigationHistory() const { return m_navigation.history(); }
    qint64 historyIndex() const { return m_navigation.index(); }
    bool canGoBack() const { return m_navigation.canGoBack(); }
    bool canGoForward() const { return m_navigation.canGoForward(); }
    void navigateTo(NavigationSection section) { m_navigation.navigateTo(section); }
    void navigateBack() { m_navigation.navigateBack(); }
    void navigateForward() { m_navigation.navigateForward(); }

    bool isSidebarVisible() const { return m_isSidebarVisible; }
    void toggleSidebar();

    // --- Pins (PinnedSections) --------------------------------------------------------------------
    QList<NavigationSection> pinnedSections() const { return m_pins.sections(); }
    // Replaces the list as given; callers save it with savePinnedSections().
    void setPinnedSections(const QList<NavigationSection>& sections) { m_pins.setSections(sections); }
    QList<NavigationSection> top4Pinned() const { return m_pins.top4(); }
    QList<NavigationSection> otherPinned() const { return m_pins.others(); }
    bool isSectionPinned(NavigationSection section) const { return m_pins.isPinned(section); }
    void togglePin(NavigationSection section) { m_pins.togglePin(section); }
    void pinToTop(NavigationSection section) { m_pins.pinToTop(section); }
    void movePinnedSection(NavigationSection from, NavigationSection to) { m_pins.move(from, to); }
    void movePinnedSection(const QList<int>& fromOffsets, int toOffset) { m_pins.move(fromOffsets, toOffset); }
    void reorderPinnedSections(const QList<NavigationSection>& sections) { m_pins.reorder(sections); }
    void resetPinnedToDefaults() { m_pins.resetToDefaults(); }
    void loadPinnedSections() { m_pins.load(); }
    void savePinnedSections() { m_pins.save(); }

    // --- Settings (ToolSettings; each assignment is stored at once) -------------------------------
    DeletionMode defaultDeletionMode() const { return m_settings.deletionMode(); }
    void setDefaultDeletionMode(DeletionMode mode) { m_settings.setDeletionMode(mode); }
    int lowDiskWarningThresholdGB() const { return m_settings.lowDiskWarningThresholdGB(); }
    void setLowDiskWarningThresholdGB(int gigabytes) { m_settings.setLowDiskWarningThresholdGB(gigabytes); }
    int trashReminderGB() const { return m_settings.trashReminderGB(); }
    void setTrashReminderGB(int gigabytes) { m_settings.setTrashReminderGB(gigabytes); }
    QStringList customIgnorePaths() const { return m_settings.ignorePaths(); }
    void setCustomIgnorePaths(const QStringList& paths) { m_settings.setIgnorePaths(paths); }
    // Adds the path as the guard compares it ("~" expanded, no trailing "/"); a path already listed,
    // or a text that names no absolute path, changes nothing.
    void addIgnorePath(const QString& path) { m_settings.addIgnorePath(path); }
    static QString normalizedIgnorePath(const QString& path, const QString& home) {
        return ToolSettings::normalizedIgnorePath(path, home);
    }
    void removeIgnorePath(const QString& path) { m_settings.removeIgnorePath(path); }
    void loadSettings() { m_settings.load(); }

    bool showingSettings() const { return m_showingSettings; }
    void setShowingSettings(bool showing);

    // --- Toasts (Toasts) --------------------------------------------------------------------------
    std::optional<ToastMessage> currentToast() const { return m_toasts.current(); }
    bool hasToast() const { return m_toasts.current().has_value(); }
    // Replaces any notice at once; a success clears itself after the toast lifetime unless another
    // notice (whatever its title) has replaced it, a failure stays until dismissed.
    void showToast(const QString& title, const QString& message, bool isSuccess) {
        m_toasts.show(title, message, isSuccess);
    }
    void dismissToast() { m_toasts.dismiss(); }
    // Takes away a standing notice titled `title` once what it warned of is over.
    void withdrawToast(const QString& title) { m_toasts.withdraw(title); }
    // A notice shown in the window and as a desktop notification (a threshold's warning).
    void notify(const QString& title, const QString& message, bool isSuccess);

    // --- Machine snapshot (MetricsRefresher) ------------------------------------------------------
    const SystemMetrics& systemMetrics() const { return m_metrics.metrics(); }
    // Starts one fetch on a worker unless one is already running (the request is then dropped).
    void refreshMetrics() { m_metrics.refresh(); }
    // The first refresh and the refresh every interval from then on; a second call changes nothing.
    void startMetricsRefresh() { m_metrics.start(); }
    bool isMetricsRefreshInFlight() const { return m_metrics.isRefreshInFlight(); }
    // Shows a sample another loop took (the vitals pass): one sample per cycle for the whole
    // application. The own refresh then waits a full interval from now.
    void publishMetrics(const SystemMetrics& sample) { m_metrics.publish(sample); }

    // --- Caches found by the scans (FoundCaches) ---------------------------------------------------
    // The largest total a source reported since the ledger's last cleanup; 0 when none is known.
    qint64 foundCachesBytes() const { return m_foundCaches.bytes(); }
    // `source`'s latest total of the caches it found; a source that cleans reports after recording.
    void reportFoundCaches(const QString& source, qint64 bytes) { m_foundCaches.report(source, bytes); }

    // --- Tool view models (created once, for the life of the state) -------------------------------
    // The view model of a section; nullptr for the tools hub and the savings screen. A tool's own
    // code casts it to its class.
    ToolViewModel* viewModel(NavigationSection section) const { return m_tools.value(int(section)); }

    // --- Actions menu -----------------------------------------------------------------------------
    // The four commands that act on the section shown; each tool decides what they mean for it.
    void handleSelectAll();
    void handleDeselectAll();
    void handleScanOrRefresh();
    void handlePrimaryAction();
    // The two commands that work from any section: the vitals' and the maintenance's own action.
    void purgeMemory();
    void runMaintenanceRoutine();

signals:
    void currentSectionChanged();
    void isSidebarVisibleChanged();
    void historyChanged();
    void canGoBackChanged();
    // A tool emitted one of its signals: what its Actions menu commands have to act on may differ.
    void toolCommandsMayHaveChanged();
    void canGoForwardChanged();
    void systemMetricsChanged();
    void currentToastChanged();
    void showingSettingsChanged();
    void defaultDeletionModeChanged();
    void pinnedSectionsChanged();
    void lowDiskWarningThresholdGBChanged();
    void trashReminderGBChanged();
    void customIgnorePathsChanged();
    void foundCachesChanged();

private:
    void createViewModels();
    void forwardSignals();
    // The thresholds' warnings judged again on the latest figures: raised as they cross, taken
    // away once the figure is back on the right side.
    void judgeThresholds();
    void play(Theme::SoundName sound);
    void runPrimaryAction(NavigationSection section);
    ToolViewModel* toolOnScreen() const { return viewModel(currentSection()); }

    Environment m_env;
    Toasts m_toasts;
    NavigationHistory m_navigation;
    PinnedSections m_pins;
    ToolSettings m_settings;
    MetricsRefresher m_metrics;
    ThresholdWarnings m_thresholdWarnings;
    FoundCaches m_foundCaches;
    bool m_isSidebarVisible = true;
    bool m_showingSettings = false;
    QHash<int, ToolViewModel*> m_tools;  // by section, owned as children
};
