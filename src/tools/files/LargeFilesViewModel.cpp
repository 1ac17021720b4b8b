#include "tools/files/LargeFilesViewModel.h"


#include <QSet>

#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/MainThreadHandoff.h"

LargeFilesViewModel::LargeFilesViewModel(QObject* parent) : LargeFilesViewModel(Dependencies::standard(), parent) {}

LargeFilesViewModel::LargeFilesViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this,
            &LargeFilesViewModel::dropRemovedPaths);
}

void LargeFilesViewModel::dropRemovedPaths(const QStringList& paths) {
    // A row this screen's own clean already took out is not found again, so nothing counts twice.
    if (m_allItems.removeIf([&](const ScannedItem& item) { return RemovalAnnouncer::isCovered(item.path, paths); }) > 0)
        changed();
}

void LargeFilesViewModel::changed() {
    emit itemsChanged();
    emit displayChanged();
}

DeletionMode LargeFilesViewModel::deletionMode() const { return m_deps.environment.deletionMode(); }

void LargeFilesViewModel::setSelectedSizeFilter(SizeFilter filter) {
    if (filter == m_sizeFilter) return;
    m_sizeFilter = filter;
    emit filtersChanged();
    emit displayChanged();
}

void LargeFilesViewModel::setSelectedAgeFilter(AgeFilter filter) {
    if (filter == m_ageFilter) return;
    m_ageFilter = filter;
    emit filtersChanged();
    emit displayChanged();
}

void LargeFilesViewModel::setSelectedCategoryFilter(LargeFileCategoryFilter filter) {
    if (filter == m_categoryFilter) return;
    m_categoryFilter = filter;
    emit filtersChanged();
    emit displayChanged();
}

void LargeFilesViewModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit searchQueryChanged();
    emit displayChanged();
}

QList<ScannedItem> LargeFilesViewModel::filteredItems() const {
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 minimum = SizeFilters::rawValue(m_sizeFilter);
    QList<ScannedItem> shown;
    for (const ScannedItem& item : m_allItems) {
        if (item.size < minimum) continue;
        if (!AgeFilters::passes(m_ageFilter, item.dateModified, now)) continue;
        if (!LargeFileCategoryFilters::matches(m_categoryFilter, item.name)) continue;
        if (!m_searchQuery.isEmpty() && !item.name.contains(m_searchQuery, Qt::CaseInsensitive)) continue;
        shown << item;
    }
    return shown;
}

qint64 LargeFilesViewModel::totalSelectedBytes() const {
    qint64 total = 0;
    for (const ScannedItem& item : filteredItems())
        if (item.isSelected) total += item.size;
    return total;
}

int LargeFilesViewModel::selectedFilteredCount() const {
    int count = 0;
    for (const ScannedItem& item : filteredItems())
        if (item.isSelected) ++count;
    return count;
}

void LargeFilesViewModel::selectAllFiltered(bool selected) {
    QSet<QString> ids;
    for (const ScannedItem& item : filteredItems()) ids.insert(item.id);
    bool any = false;
    for (ScannedItem& item : m_allItems) {
        if (!ids.contains(item.id) || item.isSelected == selected) continue;
        item.isSelected = selected;
        any = true;
    }
    if (any) changed();
}

void LargeFilesViewModel::toggleItemSelection(const QString& id) {
    for (ScannedItem& item : m_allItems) {
        if (item.id != id) continue;
        item.isSelected = !item.isSelected;
        changed();
        return;
    }
}

void LargeFilesViewModel::revealInFileManager(const QString& path) const {
    m_deps.environment.reveal(path);
}

void LargeFilesViewModel::scanLargeFiles() {
    const bool wasLoading = isLoading();
    const quint64 ticket = m_scans.begin();
    if (!wasLoading) emit isLoadingChanged();
    m_deps.environment.play(Theme::SoundName::pop);
    runOffMainThread(
        this,
        [scan = m_deps.scan] {
            LargeFilesFound found = scan();
            std::stable_sort(found.items.begin(), found.items.end(),
                             [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
            return found;
        },
        [this, ticket](LargeFilesFound found) {
            const bool current = m_scans.end(ticket);
            if (current) {
                m_allItems = std::move(found.items);
                m_partialNote = found.partialNote;
                m_lastScannedDate = QDateTime::currentDateTime();
                changed();
                emit lastScannedDateChanged();
            }
            if (!isLoading()) emit isLoadingChanged();
            if (current) m_deps.environment.play(Theme::SoundName::complete);
        });
}

void LargeFilesViewModel::cleanSelected() {
    if (m_isCleaning || selectedFilteredCount() == 0) return;
    if (deletionMode() == DeletionMode::permanentDelete) {
        requestConfirmation();
        return;
    }
    cleanSelectedConfirmed();
}

void LargeFilesViewModel::cleanSelectedConfirmed() {
    if (m_isCleaning) return;
    QList<ScannedItem> gathered;
    for (const ScannedItem& item : filteredItems())
        if (item.isSelected) gathered << item;
    if (gathered.isEmpty()) return;

    m_isCleaning = true;
    emit isCleaningChanged();
    m_scans.invalidate();
    const DeletionMode mode = deletionMode();
    runOffMainThread(
        this,
        [env = m_deps.environment, gathered, mode] {
            FilesCleanOutcome outcome;
            outcome.mode = mode;
            // The ignore list is judged as it is now: a file added to it since the scan stays.
            QStringList gatheredPaths;
            for (const ScannedItem& item : gathered) gatheredPaths << item.path;
            if (env.notListableNow) outcome.refused = env.notListableNow(gatheredPaths);
            // A file that changed since the scan is not the file the user chose.
            QList<ScannedItem> unchanged;
            for (const ScannedItem& item : gathered) {
                if (outcome.refused.contains(item.path)) continue;
                if (env.isUnchanged(item)) unchanged << item;
                else outcome.changed << item.path;
            }
            if (!unchanged.isEmpty()) {
                QStringList attempted;
                for (const ScannedItem& item : unchanged) attempted << item.path;
                outcome.take(attempted, env.clean(unchanged, mode));
            }
            return outcome;
        },
        [this](FilesCleanOutcome outcome) { finishClean(outcome); });
}

void LargeFilesViewModel::finishClean(const FilesCleanOutcome& outcome) {
    const QSet<QString> gone(outcome.removed.begin(), outcome.removed.end());
    const auto before = m_allItems.size();
    m_allItems.erase(std::remove_if(m_allItems.begin(), m_allItems.end(),
                                    [&](const ScannedItem& item) { return gone.contains(item.path); }),
                     m_allItems.end());
    if (m_allItems.size() != before) changed();
    m_isCleaning = false;
    emit isCleaningChanged();
    m_scans.invalidate();
    if (isLoading()) scanLargeFiles();
    if (m_deps.environment.refreshMetrics) m_deps.environment.refreshMetrics();

    const int count = outcome.removedCount();
    if (count < 1) {
        m_deps.environment.common.showToast("Deletion Failed",
                                     "Selected large files could not be cleaned." + leftInPlaceSentence(outcome), false);
        emit cleanFinished();
        return;
    }
    m_deps.environment.common.recordCleanup("Large Files", outcome.freedBytes, count,
                                     QString("Cleaned %1 heavy archives & files").arg(count), "doc.badge.ellipsis"_sym);
    const bool trash = outcome.mode == DeletionMode::moveToTrash;
    const QString message = QString("%1 %2 files (%3)%4.")
                                .arg(trash ? "Moved" : "Permanently deleted")
                                .arg(count)
                                .arg(Formatters::formatBytes(outcome.freedBytes), trash ? " to Trash" : "") +
                            leftInPlaceSentence(outcome);
    m_deps.environment.common.showToast("Cleaned Large Files", message, outcome.leftCount() == 0);
    m_deps.environment.play(Theme::SoundName::hero);
    emit cleanFinished();
}

// --- The shell's commands ---------------------------------------------------------------------

void LargeFilesViewModel::selectAll() { selectAllFiltered(true); }
void LargeFilesViewModel::deselectAll() { selectAllFiltered(false); }
void LargeFilesViewModel::scanOrRefresh() { scanLargeFiles(); }

void LargeFilesViewModel::primaryAction(DeletionMode) {
    if (totalSelectedBytes() >= 1) cleanSelected();
}
