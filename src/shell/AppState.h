#pragma once
// The application-wide hub every screen observes: the section on screen and the way back and
// forward, the sidebar's pins, the stored tool settings, the current toast, the latest machine
// snapshot (refreshed every 7 s off the main thread), the thirteen tool view models and the
// section-dependent commands of the Actions menu.
//
// One instance, AppState::shared(), created on first use and never released; every member is used
// on the main thread. Tool view models come from the ToolRegistry (see ToolRegistry.h); a section
// whose tool is not registered holds its base from shell/tools/, which loads nothing and whose
// commands do nothing.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

#include "core/DeletionMode.h"
#include "monitoring/SystemMetrics.h"
#include "shell/NavigationSection.h"
#include "shell/ToastMessage.h"
#include "style/Theme.h"

class AIHubViewModelBase;
class BrowserCleanerViewModelBase;
class VitalsViewModelBase;
class DeveloperCleanerViewModelBase;
class DiskLensViewModelBase;
class DuplicateFinderViewModelBase;
class ExtensionsManagerViewModelBase;
class LargeFilesViewModelBase;
class MaintenanceViewModelBase;
class ShredderViewModelBase;
class SmartScanViewModelBase;
class StartupManagerViewModelBase;
class ToolRegistry;
class ToolViewModel;
class UninstallerViewModelBase;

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

public:
    // What the state reaches outside itself; shared() uses the real ones, tests their own.
    struct Environment {
        platform::SettingsStore* settings = nullptr;     // the user-defaults store
        const ToolRegistry* registry = nullptr;          // where tool view models come from
        std::function<SystemMetrics()> fetchMetrics;     // runs on a worker thread, never the main one
        std::function<void(Theme::SoundName)> playSound; // silent while sound effects are off
        std::function<QString()> homeDirectory;          // the folder the disk lens analyses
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

    static constexpr const char* pinnedStorageKey = "vellomar.pinned_sections_v3";
    static constexpr const char* soundEffectsKey = "vellomar.sound_effects";
    static constexpr const char* lowDiskKey = "harborstead.low_disk_gb";
    static constexpr const char* trashReminderKey = "harborstead.trash_reminder_gb";
    static constexpr const char* ignorePathsKey = "harborstead.ignore_paths";
    static constexpr const char* deletionModeKey = "harborstead.default_deletion_mode";

    // The user-defaults store the state keeps its settings in (nullptr: none); the main window
    // keeps its frame there too.
    platform::SettingsStore* settingsStore() const { return m_env.settings; }

    // --- Navigation -------------------------------------------------------------------------
    NavigationSection currentSection() const { return m_currentSection; }
    // A direct assignment (the Navigate menu, the savings screen): no history entry, no sound.
    void setCurrentSection(NavigationSection section);
    bool isSidebarVisible() const { return m_isSidebarVisible; }
    QList<NavigationSection> navigationHistory() const { return m_history; }
    qint64 historyIndex() const { return m_historyIndex; }
    bool canGoBack() const;
    bool canGoForward() const;

    void navigateTo(NavigationSection section);
    void navigateBack();
    void navigateForward();
    void toggleSidebar();

    // --- Pins ---------------------------------------------------------------------------------
    QList<NavigationSection> pinnedSections() const { return m_pinned; }
    // Replaces the list as given; callers save it with savePinnedSections().
    void setPinnedSections(const QList<NavigationSection>& sections);
    QList<NavigationSection> top4Pinned() const;
    QList<NavigationSection> otherPinned() const;
    bool isSectionPinned(NavigationSection section) const;
    void togglePin(NavigationSection section);
    void pinToTop(NavigationSection section);
    void movePinnedSection(NavigationSection from, NavigationSection to);
    void movePinnedSection(const QList<int>& fromOffsets, int toOffset);
    void reorderPinnedSections(const QList<NavigationSection>& sections);
    void resetPinnedToDefaults();
    void loadPinnedSections();
    void savePinnedSections();

    // --- Settings (each assignment is stored at once) ------------------------------------------
    DeletionMode defaultDeletionMode() const { return m_deletionMode; }
    void setDefaultDeletionMode(DeletionMode mode);
    int lowDiskWarningThresholdGB() const { return m_lowDiskGB; }
    void setLowDiskWarningThresholdGB(int gigabytes);
    int trashReminderGB() const { return m_trashReminderGB; }
    void setTrashReminderGB(int gigabytes);
    QStringList customIgnorePaths() const { return m_ignorePaths; }
    void setCustomIgnorePaths(const QStringList& paths);
    // Adds the path as the guard compares it ("~" expanded, no trailing "/"); a path already listed,
    // or a text that names no absolute path, changes nothing.
    void addIgnorePath(const QString& path);
    static QString normalizedIgnorePath(const QString& path, const QString& home);
    void removeIgnorePath(const QString& path);
    void loadSettings();

    bool showingSettings() const { return m_showingSettings; }
    void setShowingSettings(bool showing);

    // --- Toasts -------------------------------------------------------------------------------
    std::optional<ToastMessage> currentToast() const { return m_toast; }
    bool hasToast() const { return m_toast.has_value(); }
    // Replaces any notice at once; this notice clears itself after the toast lifetime unless
    // another notice (whatever its title) has replaced it.
    void showToast(const QString& title, const QString& message, bool isSuccess);

    // --- Machine snapshot ---------------------------------------------------------------------
    const SystemMetrics& systemMetrics() const { return m_metrics; }
    // Starts one fetch on a worker unless one is already running (the request is then dropped).
    void refreshMetrics();
    // The first refresh and the 7 s refresh from then on; a second call changes nothing.
    void startMetricsRefresh();
    bool isMetricsRefreshInFlight() const { return m_metricsRefreshInFlight; }
    // Shows a sample another loop took (the vitals pass): one sample per cycle for the whole
    // application. The own refresh then waits a full interval from now.
    void publishMetrics(const SystemMetrics& sample);

    // --- Tool view models (created once, in this order, for the life of the state) -------------
    SmartScanViewModelBase* smartScanVM() const { return m_smartScanVM; }
    DiskLensViewModelBase* diskLensVM() const { return m_diskLensVM; }
    DeveloperCleanerViewModelBase* developerVM() const { return m_developerVM; }
    UninstallerViewModelBase* uninstallerVM() const { return m_uninstallerVM; }
    AIHubViewModelBase* aiHubVM() const { return m_aiHubVM; }
    DuplicateFinderViewModelBase* duplicateVM() const { return m_duplicateVM; }
    LargeFilesViewModelBase* largeFilesVM() const { return m_largeFilesVM; }
    ExtensionsManagerViewModelBase* extensionsVM() const { return m_extensionsVM; }
    ShredderViewModelBase* shredderVM() const { return m_shredderVM; }
    MaintenanceViewModelBase* maintenanceVM() const { return m_maintenanceVM; }
    VitalsViewModelBase* vitalsVM() const { return m_vitalsVM; }
    BrowserCleanerViewModelBase* browserVM() const { return m_browserVM; }
    StartupManagerViewModelBase* startupVM() const { return m_startupVM; }
    // The view model of a section; nullptr for the tools hub and the savings screen.
    ToolViewModel* viewModel(NavigationSection section) const;

    // --- Actions menu ---------------------------------------------------------------------------
    // The four commands that act on the section shown. A command whose button asks first (the
    // permanent clean of the smart scan, the uninstall) asks the section's screen for that same
    // confirmation instead of acting.
    void handleSelectAll();
    void handleDeselectAll();
    void handleScanOrRefresh();
    void handlePrimaryAction();
    // The two commands that work from any section.
    void purgeMemory();
    void runMaintenanceRoutine();

signals:
    void currentSectionChanged();
    void isSidebarVisibleChanged();
    void historyChanged();
    void canGoBackChanged();
    void canGoForwardChanged();
    void systemMetricsChanged();
    void currentToastChanged();
    void showingSettingsChanged();
    void defaultDeletionModeChanged();
    void pinnedSectionsChanged();
    void lowDiskWarningThresholdGBChanged();
    void trashReminderGBChanged();
    void customIgnorePathsChanged();

private:
    void createViewModels();
    template <class Base>
    Base* makeViewModel(NavigationSection section);
    void play(Theme::SoundName sound);
    void setSectionFromHistory(NavigationSection section);
    void announceNavigation(bool sectionChanged);
    void storeIgnorePaths();
    QString ignoreHome() const;

    Environment m_env;

    NavigationSection m_currentSection = NavigationSection::smartScan;
    bool m_isSidebarVisible = true;
    QList<NavigationSection> m_history{NavigationSection::smartScan};
    qint64 m_historyIndex = 0;
    SystemMetrics m_metrics;
    std::optional<ToastMessage> m_toast;
    bool m_showingSettings = false;
    DeletionMode m_deletionMode = DeletionMode::moveToTrash;
    QList<NavigationSection> m_pinned;
    int m_lowDiskGB = 30;
    int m_trashReminderGB = 10;
    QStringList m_ignorePaths;

    SmartScanViewModelBase* m_smartScanVM = nullptr;
    DiskLensViewModelBase* m_diskLensVM = nullptr;
    DeveloperCleanerViewModelBase* m_developerVM = nullptr;
    UninstallerViewModelBase* m_uninstallerVM = nullptr;
    AIHubViewModelBase* m_aiHubVM = nullptr;
    DuplicateFinderViewModelBase* m_duplicateVM = nullptr;
    LargeFilesViewModelBase* m_largeFilesVM = nullptr;
    ExtensionsManagerViewModelBase* m_extensionsVM = nullptr;
    ShredderViewModelBase* m_shredderVM = nullptr;
    MaintenanceViewModelBase* m_maintenanceVM = nullptr;
    VitalsViewModelBase* m_vitalsVM = nullptr;
    BrowserCleanerViewModelBase* m_browserVM = nullptr;
    StartupManagerViewModelBase* m_startupVM = nullptr;

    QTimer m_timer;
    bool m_metricsRefreshInFlight = false;
    bool m_metricsStarted = false;
};
