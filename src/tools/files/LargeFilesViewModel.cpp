// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/LargeFilesViewModel.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>


#include <QSet>
#include <algorithm>

#include "core/RemovalAnnouncer.h"
#include "core/WorkerPool.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/SelectableList.h"

LargeFilesViewModel::LargeFilesViewModel(QObject* parent) : LargeFilesViewModel(Dependencies::standard(), parent) {}

LargeFilesViewModel::LargeFilesViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    // Registers the recount pool so that the application's end waits for it; the pool is the last
    // member, so it already exists when the constructor body runs.
    waitForAtApplicationEnd(*m_notePool);
    // Paths removed by other screens arrive here and take their rows out of this list.
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this,
            &LargeFilesViewModel::dropRemovedPaths);
    // What the Trash holds changed elsewhere (another screen's clean, an emptied Trash): the note's
    // count of large files in the Trash is taken again. This screen's own clean takes it when done.
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::trashChanged, this, [this] {
        // Before the first search there is no note to take again, and a running search or clean
        // brings or takes its own note, so only an idle, searched screen recounts here.
        if (m_lastScannedDate && !isLoading() && !isCleaning()) refreshPartialNote();
    });
    // When the ignore list changes, the listed paths are judged again; rows are changed only
    // through recheck::apply, and the screen is told only when it reports a change.
    m_clean.recheckOnIgnoreListChange({[this] { return recheck::pathsOf(m_allItems); }, m_deps.environment.notListableNow,
                                       [this](const QStringList& judged, const recheck::Refusals& refused, recheck::KeptRows& kept) {
                                           if (recheck::apply(m_allItems, judged, refused, kept)) changed();
                                       }});
}

void LargeFilesViewModel::dropRemovedPaths(const QList<QByteArray>& paths) {
    // A row this screen's own clean already took out is not found again, so nothing counts twice.
    QList<ScannedItem> dropped;
    // The dropped rows are gathered before they are taken out, because after
    // selection::dropCovered they can no longer be found for the survivor look.
    for (const ScannedItem& item : std::as_const(m_allItems))
        if (RemovalAnnouncer::isCovered(item.path, paths)) dropped << item;
    // Nothing listed was covered: no signal and no survivor look.
    if (!selection::dropCovered(m_allItems, paths)) return;
    changed();
    // Runs after changed(), so the screen first shows the list without the gone rows and any
    // survivors come in later.
    listSurvivors(dropped);
}

void LargeFilesViewModel::listSurvivors(const QList<ScannedItem>& dropped) {
    using Ask = std::pair<ScannedItem, QList<QByteArray>>;
    QList<Ask> asks;
    for (const ScannedItem& item : dropped) {
        // take() also removes the gone path's entry, so no other names stay filed under a path
        // that is no longer listed; a file with no other names asks nothing.
        const QList<QByteArray> others = m_otherNames.take(item.exactPath());
        if (!others.isEmpty()) asks.append({item, others});
    }
    // With nothing to ask, or no survivor rule given, no worker is started.
    if (asks.isEmpty() || !m_deps.survivor) return;
    // A look for the other names of what went: removes nothing.
    runOffMainThread(
        this,
        [survivor = m_deps.survivor, asks] {
            QList<Ask> found;
            for (const auto& [gone, others] : asks) {
                const std::optional<ScannedItem> item = survivor(gone, others);
                if (!item) continue;
                // The name found is taken out of the other names kept for the new row: gone /a
                // with others [/b, /c], found at /b, keeps [/c] under /b.
                QList<QByteArray> left = others;
                left.removeAll(item->exactPath());
                found.append({*item, left});
            }
            return found;
        },
        [this, listing = m_listing](const QList<Ask>& found) {
            if (listing != m_listing) return;  // a newer search lists what stands now
            bool added = false;
            for (const auto& [item, others] : found) {
                // A file already listed under the same id, or found twice in one batch, is not
                // listed again.
                if (std::any_of(m_allItems.begin(), m_allItems.end(), [&](const ScannedItem& i) { return i.id == item.id; }))
                    continue;
                // In its place by size, as the list is ordered: where the name that went was.
                const auto at = std::find_if(m_allItems.begin(), m_allItems.end(),
                                             [&](const ScannedItem& i) { return i.size < item.size; });
                // Inserted before the first smaller row, so it follows rows of equal size: sizes
                // 900, 500, 200 and a 500 found put it third; with no smaller row it goes last.
                m_allItems.insert(at, item);
                if (!others.isEmpty()) m_otherNames.insert(item.exactPath(), others);
                added = true;
            }
            // One notification for the whole batch, and none when every find was already listed.
            if (added) changed();
        });
}

// Every change to the rows tells both the list and the figures derived from it, such as the
// selected total.
void LargeFilesViewModel::changed() {
    emit itemsChanged();
    emit displayChanged();
}

// Read from the services on each call, so a clean uses the mode in force when it starts.
DeletionMode LargeFilesViewModel::deletionMode() const { return m_deps.services.mode(); }

// Each filter setter stays silent when the value is the same; otherwise it also emits
// displayChanged, because the shown rows and the selected totals depend on the filters.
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

// The query narrows by name like the filters, so it too changes the shown rows and totals.
void LargeFilesViewModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit searchQueryChanged();
    emit displayChanged();
}

// Built anew from m_allItems on each call, in its largest-first order; `now` is read once so every
// row's age is judged against the same moment.
QList<ScannedItem> LargeFilesViewModel::filteredItems() const {
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 minimum = SizeFilters::rawValue(m_sizeFilter);
    QList<ScannedItem> shown;
    for (const ScannedItem& item : m_allItems) {
        if (item.size < minimum) continue;
        if (!AgeFilters::passes(m_ageFilter, item.dateModified, now)) continue;
        if (!LargeFileCategoryFilters::matches(m_categoryFilter, item.name)) continue;
        // An empty query passes every row; otherwise it is a case-insensitive part of the name, so
        // "iso" matches "Disk.ISO".
        if (!m_searchQuery.isEmpty() && !item.name.contains(m_searchQuery, Qt::CaseInsensitive)) continue;
        shown << item;
    }
    return shown;
}

qint64 LargeFilesViewModel::totalSelectedBytes() const {
    qint64 total = 0;
    // Only ticked rows the filters show count, and each by freedBytes() rather than its listed
    // size.
    for (const ScannedItem& item : selection::selected(filteredItems())) total += item.freedBytes();
    return total;
}

int LargeFilesViewModel::selectedFilteredCount() const { return selection::countSelected(filteredItems()); }

bool LargeFilesViewModel::isAllFilteredSelected() const { return selection::allSelected(filteredItems()); }

void LargeFilesViewModel::selectAllFiltered(bool selected) {
    // Only the shown rows are ticked or unticked; ticks on rows hidden by the filters stay as they
    // were.
    if (selection::setShown(m_allItems, filteredItems(), selected)) changed();
}

void LargeFilesViewModel::toggleItemSelection(const QString& id) {
    if (selection::toggle(m_allItems, id)) changed();
}

void LargeFilesViewModel::revealInFileManager(const QString& path) const { m_deps.services.reveal(path); }

void LargeFilesViewModel::scanLargeFiles() {
    // A note recount still running is made stale, since this search brings its own note.
    ++m_noteGeneration;
    m_deps.services.play(Theme::SoundName::pop);
    m_scans.run(
        [scan = m_deps.scan] {
            LargeFilesFound found = scan();
            // Sorted on the worker; a stable sort keeps the search's own order among files of
            // equal size.
            std::stable_sort(found.items.begin(), found.items.end(),
                             [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
            return found;
        },
        [this](LargeFilesFound found) {
            // A new listing number, so survivors found for the old list are dropped when they
            // arrive.
            ++m_listing;
            m_allItems = std::move(found.items);
            // The other names come with the new list and replace the old ones whole.
            m_otherNames = std::move(found.otherNames);
            m_partialNote = found.partialNote;
            m_lastScannedDate = QDateTime::currentDateTime();
            changed();
            emit lastScannedDateChanged();
            m_deps.services.play(Theme::SoundName::complete);
        });
}

void LargeFilesViewModel::cleanSelected() {
    // Refused while a clean runs or when no shown row is ticked; hidden ticked rows never go.
    if (isCleaning() || selectedFilteredCount() == 0) return;
    if (deletionMode() == DeletionMode::permanentDelete) {
        // A permanent delete only asks here; the screen calls cleanSelectedConfirmed with the
        // user's consent.
        requestConfirmation();
        return;
    }
    cleanSelectedConfirmed();
}

void LargeFilesViewModel::cleanSelectedConfirmed(std::optional<platform::Consent> yes) {
    // Gathered again from the current filters and ticks, so a change made while confirming is what
    // goes.
    const QList<ScannedItem> gathered = selection::selected(filteredItems());
    if (gathered.isEmpty()) return;
    const DeletionMode mode = deletionMode();
    const std::optional<ChosenDeletion> how = ChosenDeletion::forMode(mode, yes);
    // No deletion was chosen for this mode and consent, as when permanent mode has no yes: nothing
    // starts.
    if (!how) return;
    m_clean.start(
        [env = m_deps.environment, gathered, mode, how = *how] {
            CleanOutcome outcome;
            outcome.mode = mode;
            // A file that changed since the scan is not the file the user chose.
            QList<ScannedItem> unchanged;
            for (const ScannedItem& item : gathered) {
                if (env.isUnchanged(item)) unchanged << item;
                else outcome.changed << item.path;
            }
            env.removeStillListed(unchanged, how, outcome);
            return outcome;
        },
        [this](const CleanOutcome& outcome) { finishClean(outcome); });
}

void LargeFilesViewModel::finishClean(const CleanOutcome& outcome) {
    // Removed paths in a set, so each listed row is matched in one lookup.
    const QSet<QString> gone(outcome.removed.begin(), outcome.removed.end());
    QList<ScannedItem> dropped;
    for (const ScannedItem& item : std::as_const(m_allItems))
        if (gone.contains(item.path)) dropped << item;
    // removeIf returns how many rows went; with none removed, the screen is not told.
    if (m_allItems.removeIf([&](const ScannedItem& item) { return gone.contains(item.path); }) > 0) changed();
    // What a second try would meet the same way stays listed, unticked, saying why.
    if (recheck::keepRefused(m_allItems, keptReasons(outcome), recheck::scannedItems())) changed();
    listSurvivors(dropped);
    // A search that m_scans judges stale is run again through scanLargeFiles, so the note
    // generation and listing number move on as for any search.
    m_scans.replaceStale([this] { scanLargeFiles(); });
    // Nothing at all removed: a failure toast with why the files stayed, no savings record and no
    // sound.
    m_deps.services.refresh();

    const int count = outcome.removedCount();
    // The Trash now holds what went, so the note is recounted; a running search brings its own
    // note instead.
    if (count > 0 && !isLoading()) refreshPartialNote();
    if (count < 1) {
        m_deps.services.toast("Deletion Failed",
                              "Selected large files could not be cleaned." + leftInPlaceSentence(outcome), false);
        emit cleanFinished();
        return;
    }
    // The savings record gets the freed bytes and the count of files that went.
    m_deps.services.record("Large Files", outcome.freedBytes, count,
                           "Cleaned " + Formatters::counted(count, "heavy archive or file", "heavy archives & files"), "doc.badge.ellipsis"_sym);
    const QString message = removedFilesMessage(outcome, "file", "files");
    // The screen's own words when all went; a clean that left some says so in its title.
    m_deps.services.toast(outcome.leftCount() == 0 ? QStringLiteral("Cleaned Large Files")
                                                   : outcomeTitle("Large Files", "Cleaned", outcome),
                          message, outcome.leftCount() == 0);
    m_deps.services.play(Theme::SoundName::hero);
    // Emitted on both the failed and the successful path.
    emit cleanFinished();
}

void LargeFilesViewModel::refreshPartialNote() {
    // Each recount takes a new generation; a search or a later recount makes an earlier one's
    // result stale.
    const quint64 generation = ++m_noteGeneration;
    // On a pool of its own, which the view model waits for when it goes: the recount's search reads
    // what the search was given, and no search runs on after its owner.
    const QPointer<LargeFilesViewModel> guard(this);
    // A search: removes nothing.
    (void)QtConcurrent::run(m_notePool.get(), [guard, generation, scan = m_deps.scan] {
        // With no search given, the note found is empty and clears the shown note.
        const QString note = scan ? scan().partialNote : QString();
        postToMainThread(guard, [generation, note](LargeFilesViewModel& vm) {
            // Dropped when a newer search or recount began, while a search runs, or when the note
            // is the same, so the screen is told only of a real change.
            if (generation != vm.m_noteGeneration || vm.isLoading() || note == vm.m_partialNote) return;
            vm.m_partialNote = note;
            vm.changed();
        });
    });
}

// --- The shell's commands ---------------------------------------------------------------------

void LargeFilesViewModel::selectAll() { selectAllFiltered(true); }
void LargeFilesViewModel::deselectAll() { selectAllFiltered(false); }
// Always a full new search; there is no lighter refresh.
void LargeFilesViewModel::scanOrRefresh() { scanLargeFiles(); }

// The mode passed in is not used: cleanSelected reads the current mode itself, and it asks for
// confirmation when that mode is permanent.
void LargeFilesViewModel::primaryAction(DeletionMode) {
    if (selectedFilteredCount() >= 1) cleanSelected();
}

bool LargeFilesViewModel::hasWorkFor(Command command) const {
    switch (command) {
        case Command::selectAll: return selection::canSelectAny(filteredItems());
        case Command::deselectAll: return selectedFilteredCount() > 0;
        case Command::scanOrRefresh: return true;
        // Matches cleanSelected's own refusals: some shown row ticked and no clean running.
        case Command::primaryAction: return selectedFilteredCount() >= 1 && !isCleaning();
    }
    // Reached only for a value outside the listed commands.
    return false;
}
