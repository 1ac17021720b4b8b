#include "tools/cleaners/AIHubViewModel.h"

#include <QSet>

#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/MainThreadHandoff.h"
#include "toolkit/NestedPaths.h"

namespace {

qint64 distinctBytes(const QList<AIItem>& items) {
    QStringList paths;
    for (const AIItem& item : items) paths << item.path;
    qint64 total = 0;
    for (int i : NestedPaths::outermost(paths)) total += items[i].size;
    return total;
}

}  // namespace

AIHubViewModel::AIHubViewModel(QObject* parent) : AIHubViewModel(Dependencies::standard(), parent) {}

AIHubViewModel::AIHubViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this, &AIHubViewModel::dropRemovedPaths);
}

void AIHubViewModel::dropRemovedPaths(const QStringList& paths) {
    if (m_items.removeIf([&](const AIItem& item) { return RemovalAnnouncer::isCovered(item.path, paths); }) > 0)
        emit itemsChanged();
}

void AIHubViewModel::setSelectedFilter(std::optional<AICategoryType> filter) {
    if (filter == m_selectedFilter) return;
    m_selectedFilter = filter;
    emit selectedFilterChanged();
}

void AIHubViewModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit searchQueryChanged();
}

QList<AIItem> AIHubViewModel::filteredItems() const {
    QList<AIItem> shown;
    for (const AIItem& item : m_items) {
        if (m_selectedFilter && item.type != *m_selectedFilter) continue;
        if (!m_searchQuery.isEmpty() && !item.name.contains(m_searchQuery, Qt::CaseInsensitive) &&
            !item.appSource.contains(m_searchQuery, Qt::CaseInsensitive))
            continue;
        shown << item;
    }
    return shown;
}

qint64 AIHubViewModel::totalAISize() const { return distinctBytes(m_items); }

qint64 AIHubViewModel::selectedSize() const {
    QList<AIItem> selected;
    for (const AIItem& item : m_items)
        if (item.isSelected) selected << item;
    return distinctBytes(selected);
}

int AIHubViewModel::selectedCount() const {
    return int(std::count_if(m_items.begin(), m_items.end(), [](const AIItem& i) { return i.isSelected; }));
}

int AIHubViewModel::count(std::optional<AICategoryType> type) const {
    if (!type) return int(m_items.size());
    return int(std::count_if(m_items.begin(), m_items.end(), [&](const AIItem& i) { return i.type == *type; }));
}

void AIHubViewModel::play(Theme::SoundName sound) const {
    if (m_deps.environment.playSound) m_deps.environment.playSound(sound);
}

void AIHubViewModel::scanAIStorage() { startScan(); }

void AIHubViewModel::startScan(std::function<void()> afterPublish) {
    const bool wasLoading = isLoading();
    const quint64 ticket = m_scans.begin();
    if (afterPublish) m_afterScan << std::move(afterPublish);
    if (!wasLoading) emit isLoadingChanged();
    runOffMainThread(
        this, [scan = m_deps.scan] { return scan(); },
        [this, ticket](QList<AIItem> found) {
            const bool current = m_scans.end(ticket);
            if (current) {
                m_items = std::move(found);
                m_lastScannedDate = QDateTime::currentDateTime();
                emit itemsChanged();
                emit lastScannedDateChanged();
            }
            if (!isLoading()) emit isLoadingChanged();
            if (current) {
                play(Theme::SoundName::pop);
                const auto waiting = std::exchange(m_afterScan, {});
                for (const auto& then : waiting) then();
            }
        });
}

void AIHubViewModel::cleanSelected() {
    QList<ScannedItem> records;
    for (const AIItem& item : m_items) {
        if (!item.isSelected) continue;
        records << ScannedItem(item.path, item.size, true, std::nullopt, ScanCategoryID::largeFiles,
                               SafetyLevel::caution, true);
    }
    if (records.isEmpty() || m_cleanInFlight) return;
    m_cleanInFlight = true;
    m_scans.invalidate();
    const DeletionMode mode = m_deps.environment.deletionMode();
    runOffMainThread(
        this, [clean = m_deps.environment.clean, records, mode] { return clean(records, mode); },
        [this, mode](CleanOutcome outcome) {
            if (outcome.freedBytes > 0)
                m_deps.environment.recordCleanup("AI Space Hub", outcome.freedBytes, outcome.removedCount(),
                                                 "Purged selected AI cache & model weights", "brain.head.profile"_sym);
            m_cleanInFlight = false;
            startScan([this, mode, outcome] {
                const QString size = Formatters::formatBytes(outcome.freedBytes);
                const QString message = mode == DeletionMode::permanentDelete
                                            ? "Permanently removed " + size + " of AI storage."
                                            : "Moved " + size + " of AI storage to Trash.";
                const bool complete = outcome.leftCount() == 0;
                m_deps.environment.showToast("AI Storage Cleaned", message + leftBehindSentence(outcome), complete);
                play(complete ? Theme::SoundName::hero : Theme::SoundName::error);
                emit cleanFinished();
            });
        });
}

void AIHubViewModel::toggleSelection(const QString& id) {
    for (AIItem& item : m_items) {
        if (item.id != id) continue;
        item.isSelected = !item.isSelected;
        emit itemsChanged();
        return;
    }
}

void AIHubViewModel::selectAll(bool select) {
    QSet<QString> shown;
    for (const AIItem& item : filteredItems()) shown.insert(item.id);
    bool any = false;
    for (AIItem& item : m_items) {
        if (!shown.contains(item.id) || item.isSelected == select) continue;
        item.isSelected = select;
        any = true;
    }
    if (any) emit itemsChanged();
}

bool AIHubViewModel::isAllSelected() const {
    const QList<AIItem> shown = filteredItems();
    return !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [](const AIItem& i) { return i.isSelected; });
}

void AIHubViewModel::revealInFileManager(const QString& path) const {
    if (m_deps.environment.revealInFileManager) m_deps.environment.revealInFileManager(path);
}
