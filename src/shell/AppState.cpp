// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppState.h"

#include <QMetaMethod>

#include "core/StatsTrackerService.h"
#include "platform/DesktopNotifications.h"
#include "platform/Locations.h"
#include "shell/AppIcons.h"
#include "platform/SettingsStore.h"
#include "shell/ToolRegistry.h"
#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"

#if __has_include("monitoring/sampling/SystemMonitorService.h")
#include "monitoring/sampling/SystemMonitorService.h"
// This is defined only when the sampler header is present. Environment::standard() then fetches
// real metrics instead of SystemMetrics::placeholder().
#define HARBORSTEAD_HAS_SAMPLER 1
#endif

// The production environment uses the shared settings store, registry and ledger, and the standard
// tool services' sound player. Desktop notices carry the product icon drawn at 128 by 128 pixels
// as their image.
AppState::Environment AppState::Environment::standard() {
    Environment env;
    env.settings = &platform::SettingsStore::shared();
    env.registry = &ToolRegistry::shared();
    env.ledger = &StatsTrackerService::shared();
#ifdef HARBORSTEAD_HAS_SAMPLER
    env.fetchMetrics = [] { return SystemMonitorService::shared().fetchMetrics(); };
#else
    env.fetchMetrics = [] { return SystemMetrics::placeholder(); };
#endif
    env.playSound = ToolServices::standard().playSound;
    env.homeDirectory = [] { return platform::homeDirectory(); };
    env.notifyDesktop = [](const QString& title, const QString& message) {
        platform::showDesktopNotification({title, message, QStringLiteral("harborstead"),
                                           AppIcons::productIcon().pixmap(128, 128).toImage(),
                                           QStringLiteral("harborstead")});
    };
    // With this set, the constructor calls m_toasts.receiveCoreNotices(), so the core's notices
    // appear as toasts here.
    env.installCoreLinks = true;
    // Sampling the machine competes with the first picture for the processor.
    env.refreshMetricsFromStart = false;
    return env;
}

AppState& AppState::shared() {
    // The instance is never deleted, so no destructor runs at exit. The first call builds it with
    // the standard environment.
    static AppState* state = new AppState(Environment::standard());
    return *state;
}

// Members are initialised in the header's declaration order, and m_env comes first, so every later
// initialiser can read it. The navigation callback reads m_tools through viewModel(), which stays
// empty until createViewModels() runs below.
AppState::AppState(Environment environment, QObject* parent)
    : QObject(parent),
      m_env(std::move(environment)),
      m_toasts(m_env.toastLifetimeMs),
      m_navigation({[this](Theme::SoundName s) { play(s); }, [this](NavigationSection s) { return viewModel(s); }}),
      m_pins({m_env.settings, [this](Theme::SoundName s) { play(s); },
              [this](const QString& t, const QString& m, bool ok) { showToast(t, m, ok); }}),
      m_settings({m_env.settings, m_env.homeDirectory,
                  [this](const QString& t, const QString& m, bool ok) { showToast(t, m, ok); }}),
      m_metrics(m_env.fetchMetrics, m_env.metricsIntervalMs) {
    // Wiring comes before the loads, so any change signal that loading pins or settings emits
    // already reaches AppState's own signals and judgeThresholds().
    forwardSignals();
    createViewModels();
    loadPinnedSections();
    loadSettings();

    if (m_env.installCoreLinks) m_toasts.receiveCoreNotices();

    // When this is false, metrics stay at their initial value until startMetricsRefresh() or
    // refreshMetrics() is called.
    if (m_env.refreshMetricsFromStart) m_metrics.start();
}

// Tools are removed from the hash before deletion, so viewModel() returns nullptr during their
// teardown. The members they may report to are destroyed only after this body, which is before
// QObject would delete the children.
AppState::~AppState() {
    // The tools go first, while the pieces they may still report to are there.
    const QList<ToolViewModel*> tools = m_tools.values();
    m_tools.clear();
    qDeleteAll(tools);
}

void AppState::notify(const QString& title, const QString& message, bool isSuccess) {
    showToast(title, message, isSuccess);
    // A window toast is always shown; the desktop copy only when notifyDesktop is set.
    if (m_env.notifyDesktop) m_env.notifyDesktop(title, message);
}

// update() returns the warnings that have newly crossed, and fills `over` with the titles of those
// whose figures are back on the right side. Those titles are withdrawn as toasts.
void AppState::judgeThresholds() {
    QStringList over;
    for (const ThresholdWarnings::Warning& w :
         m_thresholdWarnings.update(m_metrics.metrics(), lowDiskWarningThresholdGB(), trashReminderGB(), &over))
        notify(w.title, w.message, false);
    for (const QString& title : over) m_toasts.withdraw(title);
}

void AppState::forwardSignals() {
    connect(&m_navigation, &NavigationHistory::currentSectionChanged, this, &AppState::currentSectionChanged);
    connect(&m_navigation, &NavigationHistory::historyChanged, this, &AppState::historyChanged);
    connect(&m_navigation, &NavigationHistory::canGoBackChanged, this, &AppState::canGoBackChanged);
    connect(&m_navigation, &NavigationHistory::canGoForwardChanged, this, &AppState::canGoForwardChanged);
    connect(&m_pins, &PinnedSections::changed, this, &AppState::pinnedSectionsChanged);
    connect(&m_settings, &ToolSettings::deletionModeChanged, this, &AppState::defaultDeletionModeChanged);
    connect(&m_settings, &ToolSettings::lowDiskWarningThresholdGBChanged, this,
            &AppState::lowDiskWarningThresholdGBChanged);
    connect(&m_settings, &ToolSettings::trashReminderGBChanged, this, &AppState::trashReminderGBChanged);
    connect(&m_settings, &ToolSettings::ignorePathsChanged, this, &AppState::customIgnorePathsChanged);
    connect(&m_toasts, &Toasts::currentChanged, this, &AppState::currentToastChanged);
    connect(&m_metrics, &MetricsRefresher::metricsChanged, this, &AppState::systemMetricsChanged);
    // Thresholds are judged again on every new sample, and whenever either threshold setting
    // changes.
    connect(&m_metrics, &MetricsRefresher::metricsChanged, this, &AppState::judgeThresholds);
    connect(&m_settings, &ToolSettings::lowDiskWarningThresholdGBChanged, this, &AppState::judgeThresholds);
    connect(&m_settings, &ToolSettings::trashReminderGBChanged, this, &AppState::judgeThresholds);
    connect(&m_foundCaches, &FoundCaches::changed, this, &AppState::foundCachesChanged);
    // Every tool's cleanup reaches the ledger, whoever records it: the one place that makes what
    // the scans found stale.
    if (m_env.ledger)
        connect(m_env.ledger, &StatsTrackerService::cleanupRecorded, &m_foundCaches, &FoundCaches::forgetAll);
}

namespace {

// A command reaches a tool only when the tool answers it and has something for it to act on (the
// menu disables the others).
ToolViewModel* answering(ToolViewModel* tool, ToolViewModel::Command command) {
    // A null tool, or one whose canRun() refuses the command, gives nullptr, so the handlers below
    // do nothing.
    return tool && tool->canRun(command) ? tool : nullptr;
}

// The stand-in of a section whose tool is not registered: it answers no command.
class UnregisteredTool : public ToolViewModel {
public:
    using ToolViewModel::ToolViewModel;
    // This tool declares no commands and no work for any command.
    Commands answeredCommands() const override { return {}; }
    bool hasWorkFor(Command) const override { return false; }
};

// Every signal a tool declares may change what its commands have to act on (its items, its
// selection, a clean that began or ended): each is relayed as one "may have changed".
void relayEverySignal(ToolViewModel* tool, AppState* state) {
    // The loop starts past ToolViewModel's own methods, so only signals declared by subclasses are
    // relayed. canStepBackChanged is connected separately. UnregisteredTool has no Q_OBJECT, so
    // its meta-object adds nothing and no signal is relayed.
    const QMetaObject* meta = tool->metaObject();
    const QMetaMethod relay = QMetaMethod::fromSignal(&AppState::toolCommandsMayHaveChanged);
    for (int i = ToolViewModel::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // The relay signal takes no arguments, so Qt drops whatever the tool's signal carries.
        if (method.methodType() == QMetaMethod::Signal) QObject::connect(tool, method, state, relay);
    }
}

}  // namespace

// allTools and stats get no entry, so viewModel() returns nullptr for them. Every other section
// gets a registry tool or an UnregisteredTool, parented to this state.
void AppState::createViewModels() {
    for (NavigationSection section : NavigationSections::allCases()) {
        if (section == NavigationSection::allTools || section == NavigationSection::stats) continue;
        ToolViewModel* made = m_env.registry ? m_env.registry->makeViewModel(section, this) : nullptr;
        if (!made) made = new UnregisteredTool(this);
        m_tools.insert(int(section), made);
        // Going back may step out of one of the tool's own levels instead of changing section.
        connect(made, &ToolViewModel::canStepBackChanged, this, &AppState::canGoBackChanged);
        relayEverySignal(made, this);
    }
}

void AppState::play(Theme::SoundName sound) {
    if (m_env.playSound) m_env.playSound(sound);
}

// This always emits and plays the pop sound, unlike setShowingSettings(), which emits only on a
// real change.
void AppState::toggleSidebar() {
    m_isSidebarVisible = !m_isSidebarVisible;
    emit isSidebarVisibleChanged();
    play(Theme::SoundName::pop);
}

void AppState::setShowingSettings(bool showing) {
    const bool changed = showing != m_showingSettings;
    m_showingSettings = showing;
    if (changed) emit showingSettingsChanged();
}

// --- Actions menu -------------------------------------------------------------------------------------

void AppState::handleSelectAll() {
    if (ToolViewModel* tool = answering(toolOnScreen(), ToolViewModel::Command::selectAll)) tool->selectAll();
}

void AppState::handleDeselectAll() {
    if (ToolViewModel* tool = answering(toolOnScreen(), ToolViewModel::Command::deselectAll)) tool->deselectAll();
}

void AppState::handleScanOrRefresh() {
    if (ToolViewModel* tool = answering(toolOnScreen(), ToolViewModel::Command::scanOrRefresh)) tool->scanOrRefresh();
}

void AppState::handlePrimaryAction() { runPrimaryAction(currentSection()); }

// The primary action receives the stored default deletion mode. purgeMemory() and
// runMaintenanceRoutine() use this with fixed sections, whatever is on screen.
void AppState::runPrimaryAction(NavigationSection section) {
    if (ToolViewModel* tool = answering(viewModel(section), ToolViewModel::Command::primaryAction))
        tool->primaryAction(defaultDeletionMode());
}

void AppState::purgeMemory() { runPrimaryAction(NavigationSection::vitals); }

void AppState::runMaintenanceRoutine() { runPrimaryAction(NavigationSection::maintenance); }
