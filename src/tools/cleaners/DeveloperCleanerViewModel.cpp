#include "tools/cleaners/DeveloperCleanerViewModel.h"

#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/MainThreadHandoff.h"
#include "toolkit/NestedPaths.h"

DeveloperCleanerViewModel::DeveloperCleanerViewModel(QObject* parent)
    : DeveloperCleanerViewModel(Dependencies::standard(), parent) {}

DeveloperCleanerViewModel::DeveloperCleanerViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this,
            &DeveloperCleanerViewModel::dropRemovedPaths);
}

void DeveloperCleanerViewModel::dropRemovedPaths(const QStringList& paths) {
    bool dropped = false;
    for (DeveloperCacheGroup& g : m_groups)
        dropped |= g.items.removeIf([&](const ScannedItem& item) { return RemovalAnnouncer::isCovered(item.path, paths); }) > 0;
    if (!dropped) return;
    m_groups.removeIf([](const DeveloperCacheGroup& g) { return g.items.isEmpty(); });
    emit toolchainGroupsChanged();
    emit displayChanged();
}

void DeveloperCleanerViewModel::setSelectedTab(DevTabCategory tab) {
    if (tab == m_selectedTab) return;
    m_selectedTab = tab;
    emit selectedTabChanged();
    emit displayChanged();
}

qint64 DeveloperCleanerViewModel::totalToolchainsSize() const {
    QList<ScannedItem> all;
    for (const DeveloperCacheGroup& group : m_groups) all += group.items;
    return distinctSize(all);
}

QString DeveloperCleanerViewModel::formattedTotalReclaimableSize() const {
    return Formatters::formatBytes(totalToolchainsSize());
}

QList<DeveloperCacheGroup> DeveloperCleanerViewModel::displayToolchainGroups() const {
    if (m_selectedTab == DevTabCategory::all) return m_groups;
    QList<DeveloperCacheGroup> shown;
    for (const DeveloperCacheGroup& group : m_groups)
        if (group.categoryType == m_selectedTab) shown << group;
    return shown;
}

int DeveloperCleanerViewModel::groupCount(DevTabCategory tab) const {
    if (tab == DevTabCategory::all) return int(m_groups.size());
    return int(std::count_if(m_groups.begin(), m_groups.end(),
                             [tab](const DeveloperCacheGroup& g) { return g.categoryType == tab; }));
}

void DeveloperCleanerViewModel::play(Theme::SoundName sound) const {
    if (m_deps.environment.playSound) m_deps.environment.playSound(sound);
}

void DeveloperCleanerViewModel::loadFullScan() { startScan(); }

void DeveloperCleanerViewModel::setGroups(const QList<DeveloperCacheGroup>& groups) {
    m_groups = groups;
    emit toolchainGroupsChanged();
    emit displayChanged();
}

void DeveloperCleanerViewModel::startScan(std::function<void()> afterPublish) {
    const quint64 generation = ++m_scanGeneration;
    if (afterPublish) m_afterScan << std::move(afterPublish);
    if (m_runningScans++ == 0) emit isLoadingChanged();
    runOffMainThread(
        this, [scan = m_deps.scan] { return scan(); },
        [this, generation](DeveloperScanOutput output) {
            const bool current = generation == m_scanGeneration;
            if (current) {
                m_groups = std::move(output.toolchainGroups);
                m_lastScannedDate = QDateTime::currentDateTime();
                emit toolchainGroupsChanged();
                emit displayChanged();
                emit lastScannedDateChanged();
            }
            if (--m_runningScans == 0) emit isLoadingChanged();
            if (current) {
                play(Theme::SoundName::pop);
                const auto waiting = std::exchange(m_afterScan, {});
                for (const auto& then : waiting) then();
            }
        });
}

void DeveloperCleanerViewModel::setPerformingAction(bool performing, const QString& message) {
    const bool flagChanged = performing != m_isPerformingAction;
    const bool messageChanged = message != m_actionMessage;
    m_isPerformingAction = performing;
    m_actionMessage = message;
    if (flagChanged) emit isPerformingActionChanged();
    if (messageChanged) emit actionMessageChanged();
}

// A clean changed the disk: results of scans that started before it ended are dropped, and a
// fresh scan replaces any that was under way.
void DeveloperCleanerViewModel::finishClean() {
    m_cleanInFlight = false;
    if (m_runningScans > 0) startScan();
    emit cleanFinished();
}

void DeveloperCleanerViewModel::cleanGroup(const DeveloperCacheGroup& group) {
    if (m_cleanInFlight || group.items.isEmpty()) return;
    m_cleanInFlight = true;
    ++m_scanGeneration;
    const DeletionMode mode = m_deps.environment.deletionMode();
    const QList<ScannedItem> items = group.items;
    runOffMainThread(
        this, [clean = m_deps.environment.clean, items, mode] { return clean(items, mode); },
        [this, group](CleanOutcome outcome) {
            // Drop what is gone, wherever it is listed, then the groups left empty.
            const QStringList gone = outcome.removed + outcome.goneWithFolder;
            if (!gone.isEmpty()) {
                for (DeveloperCacheGroup& g : m_groups) {
                    g.items.erase(std::remove_if(g.items.begin(), g.items.end(),
                                                 [&](const ScannedItem& item) {
                                                     return std::any_of(gone.begin(), gone.end(), [&](const QString& p) {
                                                         return NestedPaths::isSameOrInside(item.path, p);
                                                     });
                                                 }),
                                  g.items.end());
                }
                m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                              [](const DeveloperCacheGroup& g) { return g.items.isEmpty(); }),
                               m_groups.end());
                emit toolchainGroupsChanged();
                emit displayChanged();
            }
            if (outcome.freedBytes > 0)
                m_deps.environment.recordCleanup("Developer Cleaner", outcome.freedBytes, outcome.removedCount(),
                                                 "Purged " + group.title + " build artifacts", "hammer.fill"_sym);
            const bool complete = outcome.leftCount() == 0;
            m_deps.environment.showToast("Cleaned " + group.title,
                                         "Freed " + Formatters::formatBytes(outcome.freedBytes) +
                                             ". Project files remain 100% untouched." + leftBehindSentence(outcome),
                                         complete);
            play(complete ? Theme::SoundName::hero : Theme::SoundName::error);
            finishClean();
        });
}

void DeveloperCleanerViewModel::cleanAllDeveloperJunk() {
    if (totalToolchainsSize() < 1 || m_cleanInFlight) return;
    m_cleanInFlight = true;
    ++m_scanGeneration;
    setPerformingAction(true, "Cleaning developer build caches and SDK temporary files...");
    const DeletionMode mode = m_deps.environment.deletionMode();
    const QList<DeveloperCacheGroup> snapshot = m_groups;
    runOffMainThread(
        this,
        [clean = m_deps.environment.clean, snapshot, mode] {
            // One group after another; items listed in two groups are cleaned once.
            QList<ScannedItem> all;
            for (const DeveloperCacheGroup& group : snapshot) all += group.items;
            return clean(all, mode);
        },
        [this, mode](CleanOutcome outcome) {
            if (outcome.freedBytes > 0)
                m_deps.environment.recordCleanup("Developer Cleaner", outcome.freedBytes, outcome.removedCount(),
                                                 "Cleaned all developer toolchains & build caches", "hammer.fill"_sym);
            m_cleanInFlight = false;
            startScan([this, mode, outcome] {
                setPerformingAction(false, QString());
                const QString size = Formatters::formatBytes(outcome.freedBytes);
                const QString message = mode == DeletionMode::permanentDelete
                                            ? "Permanently purged " + size + " of temporary caches"
                                            : "Moved " + size + " of temporary caches to Trash";
                const bool complete = outcome.leftCount() == 0;
                m_deps.environment.showToast("Developer Clean Complete",
                                             message + ". All project code is untouched." + leftBehindSentence(outcome),
                                             complete);
                play(complete ? Theme::SoundName::hero : Theme::SoundName::error);
                emit cleanFinished();
            });
        });
}

void DeveloperCleanerViewModel::revealInFileManager(const QString& path) const {
    if (m_deps.environment.revealInFileManager) m_deps.environment.revealInFileManager(path);
}

// --- The shell's commands ---------------------------------------------------------------------

void DeveloperCleanerViewModel::scanOrRefresh() { loadFullScan(); }
void DeveloperCleanerViewModel::primaryAction(DeletionMode) { cleanAllDeveloperJunk(); }
