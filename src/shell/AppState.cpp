#include "shell/AppState.h"

#include <QDir>

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "core/CoreLinks.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "shell/ToolRegistry.h"
#include "shell/tools/AIHubViewModelBase.h"
#include "shell/tools/BrowserCleanerViewModelBase.h"
#include "shell/tools/VitalsViewModelBase.h"
#include "shell/tools/DeveloperCleanerViewModelBase.h"
#include "shell/tools/DiskLensViewModelBase.h"
#include "shell/tools/DuplicateFinderViewModelBase.h"
#include "shell/tools/ExtensionsManagerViewModelBase.h"
#include "shell/tools/LargeFilesViewModelBase.h"
#include "shell/tools/MaintenanceViewModelBase.h"
#include "shell/tools/ShredderViewModelBase.h"
#include "shell/tools/SmartScanViewModelBase.h"
#include "shell/tools/StartupManagerViewModelBase.h"
#include "shell/tools/UninstallerViewModelBase.h"

#if __has_include("monitoring/sampling/SystemMonitorService.h")
#include "monitoring/sampling/SystemMonitorService.h"
#define HARBORSTEAD_HAS_SAMPLER 1
#endif

namespace {

// Keeps the "can go back / forward" notifications in step with whatever changed them.
class NavigationAnnouncer {
public:
    explicit NavigationAnnouncer(AppState& state)
        : m_state(state), m_back(state.canGoBack()), m_forward(state.canGoForward()) {}
    ~NavigationAnnouncer() {
        if (m_state.canGoBack() != m_back) emit m_state.canGoBackChanged();
        if (m_state.canGoForward() != m_forward) emit m_state.canGoForwardChanged();
    }

private:
    AppState& m_state;
    bool m_back;
    bool m_forward;
};

}  // namespace

AppState::Environment AppState::Environment::standard() {
    Environment env;
    env.settings = &platform::SettingsStore::shared();
    env.registry = &ToolRegistry::shared();
#ifdef HARBORSTEAD_HAS_SAMPLER
    env.fetchMetrics = [] { return SystemMonitorService::shared().fetchMetrics(); };
#else
    env.fetchMetrics = [] { return SystemMetrics::placeholder(); };
#endif
    env.playSound = [](Theme::SoundName sound) { Theme::playSound(sound); };
    env.homeDirectory = [] { return platform::homeDirectory(); };
    env.installCoreLinks = true;
    return env;
}

AppState& AppState::shared() {
    static AppState* state = new AppState(Environment::standard());
    return *state;
}

AppState::AppState(Environment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment)), m_metrics(SystemMetrics::placeholder()) {
    createViewModels();
    loadPinnedSections();
    loadSettings();

    if (m_env.installCoreLinks) {
        QPointer<AppState> self(this);
        CoreLinks::setShowToast([self](const QString& title, const QString& message, bool isSuccess) {
            // The core may report from a worker thread; the notice is always raised on ours.
            QMetaObject::invokeMethod(
                qApp, [self, title, message, isSuccess] {
                    if (self) self->showToast(title, message, isSuccess);
                },
                Qt::QueuedConnection);
        });
    }

    refreshMetrics();
    m_timer.setInterval(m_env.metricsIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &AppState::refreshMetrics);
    m_timer.start();
}

AppState::~AppState() = default;

// --- View models --------------------------------------------------------------------------------

template <class Base>
Base* AppState::makeViewModel(NavigationSection section) {
    if (m_env.registry) {
        if (ToolViewModel* made = m_env.registry->makeViewModel(section, this)) {
            if (auto* typed = qobject_cast<Base*>(made)) return typed;
            qWarning("A view model of the wrong type was registered for \"%s\"; it is not used.",
                     qPrintable(NavigationSections::rawValue(section)));
            delete made;
        }
    }
    return new Base(this);
}

void AppState::createViewModels() {
    using S = NavigationSection;
    m_smartScanVM = makeViewModel<SmartScanViewModelBase>(S::smartScan);
    m_diskLensVM = makeViewModel<DiskLensViewModelBase>(S::explore);
    m_developerVM = makeViewModel<DeveloperCleanerViewModelBase>(S::developer);
    m_uninstallerVM = makeViewModel<UninstallerViewModelBase>(S::uninstaller);
    m_aiHubVM = makeViewModel<AIHubViewModelBase>(S::aiHub);
    m_duplicateVM = makeViewModel<DuplicateFinderViewModelBase>(S::duplicates);
    m_largeFilesVM = makeViewModel<LargeFilesViewModelBase>(S::largeFiles);
    m_extensionsVM = makeViewModel<ExtensionsManagerViewModelBase>(S::extensions);
    m_shredderVM = makeViewModel<ShredderViewModelBase>(S::shredder);
    m_maintenanceVM = makeViewModel<MaintenanceViewModelBase>(S::maintenance);
    m_vitalsVM = makeViewModel<VitalsViewModelBase>(S::vitals);
    m_browserVM = makeViewModel<BrowserCleanerViewModelBase>(S::privacy);
    m_startupVM = makeViewModel<StartupManagerViewModelBase>(S::startup);

    // Going back on the disk lens may step out of a subfolder instead of changing section.
    connect(m_diskLensVM, &DiskLensViewModelBase::depthChanged, this, [this] { emit canGoBackChanged(); });
}

ToolViewModel* AppState::viewModel(NavigationSection section) const {
    using S = NavigationSection;
    switch (section) {
        case S::smartScan: return m_smartScanVM;
        case S::explore: return m_diskLensVM;
        case S::uninstaller: return m_uninstallerVM;
        case S::vitals: return m_vitalsVM;
        case S::duplicates: return m_duplicateVM;
        case S::largeFiles: return m_largeFilesVM;
        case S::aiHub: return m_aiHubVM;
        case S::developer: return m_developerVM;
        case S::maintenance: return m_maintenanceVM;
        case S::privacy: return m_browserVM;
        case S::extensions: return m_extensionsVM;
        case S::shredder: return m_shredderVM;
        case S::startup: return m_startupVM;
        case S::allTools:
        case S::stats: return nullptr;
    }
    return nullptr;
}

void AppState::play(Theme::SoundName sound) {
    if (m_env.playSound) m_env.playSound(sound);
}

// --- Navigation -----------------------------------------------------------------------------------

void AppState::setCurrentSection(NavigationSection section) {
    NavigationAnnouncer announce(*this);
    const bool changed = section != m_currentSection;
    m_currentSection = section;
    if (changed) emit currentSectionChanged();
}

bool AppState::canGoBack() const {
    if (m_currentSection == NavigationSection::explore && m_diskLensVM->isDeepInSubfolders()) return true;
    return m_historyIndex > 0;
}

bool AppState::canGoForward() const { return m_historyIndex < m_history.size() - 1; }

void AppState::setSectionFromHistory(NavigationSection section) {
    const bool changed = section != m_currentSection;
    m_currentSection = section;
    emit historyChanged();
    if (changed) emit currentSectionChanged();
    play(Theme::SoundName::pop);
}

void AppState::navigateTo(NavigationSection section) {
    if (section == m_currentSection) return;
    NavigationAnnouncer announce(*this);
    if (m_historyIndex < m_history.size() - 1) m_history = m_history.mid(0, m_historyIndex + 1);
    m_history.append(section);
    m_historyIndex = m_history.size() - 1;
    setSectionFromHistory(section);
}

void AppState::navigateBack() {
    NavigationAnnouncer announce(*this);
    if (m_currentSection == NavigationSection::explore && m_diskLensVM->isDeepInSubfolders()) {
        m_diskLensVM->zoomOut();
        play(Theme::SoundName::pop);
        return;
    }
    if (m_historyIndex >= 1) {
        --m_historyIndex;
        setSectionFromHistory(m_history[m_historyIndex]);
    }
}

void AppState::navigateForward() {
    if (m_historyIndex >= m_history.size() - 1) return;
    NavigationAnnouncer announce(*this);
    ++m_historyIndex;
    setSectionFromHistory(m_history[m_historyIndex]);
}

void AppState::toggleSidebar() {
    m_isSidebarVisible = !m_isSidebarVisible;
    emit isSidebarVisibleChanged();
    play(Theme::SoundName::pop);
}

// --- Pins ---------------------------------------------------------------------------------------------

void AppState::setPinnedSections(const QList<NavigationSection>& sections) {
    m_pinned = sections;
    emit pinnedSectionsChanged();
}

QList<NavigationSection> AppState::top4Pinned() const { return m_pinned.size() < 5 ? m_pinned : m_pinned.mid(0, 4); }

QList<NavigationSection> AppState::otherPinned() const {
    return m_pinned.size() < 5 ? QList<NavigationSection>{} : m_pinned.mid(4);
}

bool AppState::isSectionPinned(NavigationSection section) const { return m_pinned.contains(section); }

void AppState::togglePin(NavigationSection section) {
    const qsizetype at = m_pinned.indexOf(section);
    if (at >= 0) {
        if (m_pinned.size() < 2) return;  // the last pin stays
        m_pinned.removeAt(at);
    } else {
        m_pinned.append(section);
    }
    emit pinnedSectionsChanged();
    savePinnedSections();
}

void AppState::pinToTop(NavigationSection section) {
    m_pinned.removeAll(section);
    m_pinned.prepend(section);
    emit pinnedSectionsChanged();
    savePinnedSections();
}

void AppState::movePinnedSection(NavigationSection from, NavigationSection to) {
    const qsizetype i = m_pinned.indexOf(from);
    const qsizetype j = m_pinned.indexOf(to);
    if (i < 0 || j < 0 || i == j) return;
    m_pinned.removeAt(i);
    m_pinned.insert(j, from);
    emit pinnedSectionsChanged();
    savePinnedSections();
    play(Theme::SoundName::pop);
}

void AppState::movePinnedSection(const QList<int>& fromOffsets, int toOffset) {
    QList<int> offsets;
    for (int o : fromOffsets)
        if (o >= 0 && o < m_pinned.size() && !offsets.contains(o)) offsets << o;
    std::sort(offsets.begin(), offsets.end());
    if (offsets.isEmpty()) return;
    QList<NavigationSection> moved;
    QList<NavigationSection> rest;
    int destination = qBound(0, toOffset, int(m_pinned.size()));
    int before = 0;  // moved entries that stood before the destination
    for (int k = 0; k < m_pinned.size(); ++k) {
        if (offsets.contains(k)) {
            moved << m_pinned[k];
            if (k < destination) ++before;
        } else {
            rest << m_pinned[k];
        }
    }
    destination -= before;
    for (int k = 0; k < moved.size(); ++k) rest.insert(destination + k, moved[k]);
    m_pinned = rest;
    emit pinnedSectionsChanged();
    savePinnedSections();
}

void AppState::reorderPinnedSections(const QList<NavigationSection>& sections) {
    m_pinned = sections;
    emit pinnedSectionsChanged();
    savePinnedSections();
}

void AppState::resetPinnedToDefaults() {
    m_pinned = NavigationSections::defaultPinned();
    emit pinnedSectionsChanged();
    savePinnedSections();
    showToast(QStringLiteral("Sidebar Reset"), QStringLiteral("Restored default Favorites and pinned tools."), true);
}

void AppState::savePinnedSections() {
    if (!m_env.settings) return;
    QStringList raw;
    for (NavigationSection s : m_pinned) raw << NavigationSections::rawValue(s);
    m_env.settings->setStringList(QString::fromLatin1(pinnedStorageKey), raw);
}

void AppState::loadPinnedSections() {
    QList<NavigationSection> loaded;
    if (m_env.settings) {
        if (const auto stored = m_env.settings->stringListValue(QString::fromLatin1(pinnedStorageKey))) {
            for (const QString& raw : *stored) {
                // Unknown names are dropped and a section listed twice keeps its first place.
                const auto section = NavigationSections::fromRawValue(raw);
                if (section && !loaded.contains(*section)) loaded << *section;
            }
        }
    }
    m_pinned = loaded.isEmpty() ? NavigationSections::defaultPinned() : loaded;
    emit pinnedSectionsChanged();
}

// --- Settings ---------------------------------------------------------------------------------------

void AppState::setDefaultDeletionMode(DeletionMode mode) {
    const bool changed = mode != m_deletionMode;
    m_deletionMode = mode;
    if (m_env.settings) m_env.settings->setString(QString::fromLatin1(deletionModeKey), DeletionModes::rawValue(mode));
    if (changed) emit defaultDeletionModeChanged();
}

void AppState::setLowDiskWarningThresholdGB(int gigabytes) {
    const bool changed = gigabytes != m_lowDiskGB;
    m_lowDiskGB = gigabytes;
    if (m_env.settings) m_env.settings->setInteger(QString::fromLatin1(lowDiskKey), gigabytes);
    if (changed) emit lowDiskWarningThresholdGBChanged();
}

void AppState::setTrashReminderGB(int gigabytes) {
    const bool changed = gigabytes != m_trashReminderGB;
    m_trashReminderGB = gigabytes;
    if (m_env.settings) m_env.settings->setInteger(QString::fromLatin1(trashReminderKey), gigabytes);
    if (changed) emit trashReminderGBChanged();
}

void AppState::setCustomIgnorePaths(const QStringList& paths) {
    const bool changed = paths != m_ignorePaths;
    m_ignorePaths = paths;
    storeIgnorePaths();
    if (changed) emit customIgnorePathsChanged();
}

void AppState::storeIgnorePaths() {
    if (m_env.settings) m_env.settings->setStringList(QString::fromLatin1(ignorePathsKey), m_ignorePaths);
}

QString AppState::normalizedIgnorePath(const QString& path, const QString& home) {
    QString p = path.trimmed();
    if (p == QLatin1String("~"))
        p = home;
    else if (p.startsWith(QLatin1String("~/")))
        p = home + p.mid(1);
    if (!p.startsWith(QLatin1Char('/'))) return {};
    return QDir::cleanPath(p);  // no trailing or doubled separators, no "." or ".." steps
}

QString AppState::ignoreHome() const {
    return m_env.homeDirectory ? m_env.homeDirectory() : platform::homeDirectory();
}

void AppState::addIgnorePath(const QString& path) {
    // Stored as the guard compares it; a text naming no absolute path is not a place to ignore.
    const QString normalized = normalizedIgnorePath(path, ignoreHome());
    if (normalized.isEmpty() || m_ignorePaths.contains(normalized)) return;
    setCustomIgnorePaths(m_ignorePaths + QStringList{normalized});
    showToast(QStringLiteral("Added to Ignore List"), normalized, true);
}

void AppState::removeIgnorePath(const QString& path) {
    QStringList remaining = m_ignorePaths;
    remaining.removeAll(path);
    const QString normalized = normalizedIgnorePath(path, ignoreHome());
    if (!normalized.isEmpty()) remaining.removeAll(normalized);
    setCustomIgnorePaths(remaining);
    showToast(QStringLiteral("Removed from Ignore List"), path, true);
}

void AppState::loadSettings() {
    if (!m_env.settings) return;
    platform::SettingsStore& store = *m_env.settings;
    if (const auto sound = store.boolValue(QString::fromLatin1(soundEffectsKey))) Theme::setSoundEffectsEnabled(*sound);
    if (const auto low = store.integerValue(QString::fromLatin1(lowDiskKey))) setLowDiskWarningThresholdGB(int(*low));
    if (const auto trash = store.integerValue(QString::fromLatin1(trashReminderKey))) setTrashReminderGB(int(*trash));
    if (const auto paths = store.stringListValue(QString::fromLatin1(ignorePathsKey))) setCustomIgnorePaths(*paths);
    if (const auto raw = store.stringValue(QString::fromLatin1(deletionModeKey)))
        if (const auto mode = DeletionModes::fromRawValue(*raw)) setDefaultDeletionMode(*mode);
}

void AppState::setShowingSettings(bool showing) {
    const bool changed = showing != m_showingSettings;
    m_showingSettings = showing;
    if (changed) emit showingSettingsChanged();
}

// --- Toasts -------------------------------------------------------------------------------------------

void AppState::showToast(const QString& title, const QString& message, bool isSuccess) {
    const ToastMessage toast = ToastMessage::make(title, message, isSuccess);
    m_toast = toast;
    emit currentToastChanged();
    QPointer<AppState> self(this);
    QTimer::singleShot(m_env.toastLifetimeMs, this, [self, id = toast.id] {
        // Only this very notice is cleared; a newer one (even with the same title) keeps its time.
        if (!self || !self->m_toast || self->m_toast->id != id) return;
        self->m_toast.reset();
        emit self->currentToastChanged();
    });
}

// --- Metrics ------------------------------------------------------------------------------------------

void AppState::refreshMetrics() {
    if (m_metricsRefreshInFlight || !m_env.fetchMetrics) return;
    m_metricsRefreshInFlight = true;
    // The watcher belongs to this object: should the state go away first, the result is dropped.
    auto* watcher = new QFutureWatcher<SystemMetrics>(this);
    connect(watcher, &QFutureWatcher<SystemMetrics>::finished, this, [this, watcher] {
        m_metrics = watcher->result();
        emit systemMetricsChanged();
        m_metricsRefreshInFlight = false;
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(m_env.fetchMetrics));
}

void AppState::publishMetrics(const SystemMetrics& sample) {
    m_metrics = sample;
    emit systemMetricsChanged();
    if (m_timer.isActive()) m_timer.start();  // restarts the interval
}

// --- Actions menu -------------------------------------------------------------------------------------

void AppState::handleSelectAll() {
    using S = NavigationSection;
    switch (m_currentSection) {
        case S::smartScan: {
            // A toggle: everything selected (and something there) deselects, else selects all.
            const qint64 selected = m_smartScanVM->totalSelectedCleanableSize();
            const qint64 total = m_smartScanVM->totalScannedSize();
            m_smartScanVM->selectAllGlobal(!(selected == total && total >= 1));
            break;
        }
        case S::uninstaller: m_uninstallerVM->selectAllApps(!m_uninstallerVM->isAllAppsSelected()); break;
        case S::duplicates: {
            const int groups = m_duplicateVM->groupCount();
            for (int g = 0; g < groups; ++g) {
                const int files = m_duplicateVM->fileCount(g);
                for (int f = 0; f < files; ++f) m_duplicateVM->setFileSelected(g, f, f != 0);
            }
            break;
        }
        case S::largeFiles: m_largeFilesVM->selectAllFiltered(true); break;
        // The browser screen's select-all control answers to Ctrl+A; the menu command is its one owner.
        case S::privacy: m_browserVM->toggleSelectAllFiltered(); break;
        default: break;
    }
}

void AppState::handleDeselectAll() {
    using S = NavigationSection;
    switch (m_currentSection) {
        case S::smartScan: m_smartScanVM->selectAllGlobal(false); break;
        case S::uninstaller:
            m_uninstallerVM->selectAllApps(false);
            m_uninstallerVM->selectAllOrphans(false);
            break;
        case S::duplicates: {
            const int groups = m_duplicateVM->groupCount();
            for (int g = 0; g < groups; ++g) {
                const int files = m_duplicateVM->fileCount(g);
                for (int f = 0; f < files; ++f) m_duplicateVM->setFileSelected(g, f, false);
            }
            break;
        }
        case S::largeFiles: m_largeFilesVM->selectAllFiltered(false); break;
        default: break;
    }
}

void AppState::handleScanOrRefresh() {
    using S = NavigationSection;
    switch (m_currentSection) {
        case S::smartScan: m_smartScanVM->startSmartScan(); break;
        case S::explore:
            m_diskLensVM->analyzeDirectory(m_env.homeDirectory ? m_env.homeDirectory() : platform::homeDirectory(),
                                           false);
            break;
        case S::uninstaller: m_uninstallerVM->loadApps(); break;
        case S::vitals: m_vitalsVM->purgeMemory(); break;
        case S::duplicates: m_duplicateVM->scanDuplicates(); break;
        case S::largeFiles: m_largeFilesVM->scanLargeFiles(); break;
        case S::developer: m_developerVM->loadFullScan(); break;
        case S::maintenance: m_maintenanceVM->runSelectedTasks(); break;
        case S::privacy: m_browserVM->scanBrowserCaches(); break;
        case S::extensions: m_extensionsVM->scanExtensions(); break;
        case S::startup: m_startupVM->loadStartupItems(); break;
        case S::allTools:
        case S::aiHub:
        case S::shredder:
        case S::stats: break;
    }
}

void AppState::handlePrimaryAction() {
    using S = NavigationSection;
    switch (m_currentSection) {
        case S::smartScan:
            if (m_smartScanVM->hasCompletedScan()) {
                // The clean button asks before a permanent clean; the shortcut asks the same.
                if (m_deletionMode == DeletionMode::permanentDelete)
                    m_smartScanVM->requestConfirmation();
                else
                    m_smartScanVM->performSafeClean(m_deletionMode);
            } else if (!m_smartScanVM->isScanning()) {
                m_smartScanVM->startSmartScan();
            }
            break;
        case S::uninstaller:
            // Uninstalling always asks first on its own button.
            if (m_uninstallerVM->totalSelectedCleanableBytes() >= 1) m_uninstallerVM->requestConfirmation();
            break;
        case S::vitals: m_vitalsVM->purgeMemory(); break;
        case S::duplicates:
            if (m_duplicateVM->totalDuplicatesCount() >= 1) m_duplicateVM->cleanSelectedDuplicates();
            break;
        case S::largeFiles:
            if (m_largeFilesVM->totalSelectedBytes() >= 1) m_largeFilesVM->cleanSelected();
            break;
        case S::developer: m_developerVM->cleanAllDeveloperJunk(); break;
        case S::maintenance: m_maintenanceVM->runSelectedTasks(); break;
        case S::privacy: m_browserVM->cleanSelectedCaches(); break;
        case S::explore:
        case S::allTools:
        case S::aiHub:
        case S::extensions:
        case S::shredder:
        case S::startup:
        case S::stats: break;
    }
}

void AppState::purgeMemory() { m_vitalsVM->purgeMemory(); }

void AppState::runMaintenanceRoutine() { m_maintenanceVM->runSelectedTasks(); }
