// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/BrowserCleanerViewModel.h"

#include <QPointer>

#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/NestedPaths.h"
#include "toolkit/SelectableList.h"

using NestedPaths::distinctBytes;

namespace {

// Spaces and tabs trimmed from both ends; newlines stay.
QString trimBlanks(const QString& text) {
    // Example: " \tfox\n " gives "fox\n". start moves past the two leading blanks, end moves back
    // past the trailing space, and the newline stops it. All-blank input gives an empty string.
    qsizetype start = 0, end = text.size();
    auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

}  // namespace

BrowserCleanerViewModel::BrowserCleanerViewModel(QObject* parent)
    : BrowserCleanerViewModel(Dependencies::standard(), parent) {}

BrowserCleanerViewModel::BrowserCleanerViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    // Folders removed elsewhere (another screen's clean, an emptied Trash) leave the list too.
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this,
            [this](const QList<QByteArray>& paths) {
                // dropCovered reports whether any row went; only then are the two signals sent.
                if (selection::dropCovered(m_items, paths)) changed();
            });
    // The recheck gets three callables: the paths of the current rows, the refusal check from the
    // dependencies, and one that applies the verdicts to the rows and signals only when they
    // changed.
    m_clean.recheckOnIgnoreListChange({[this] { return recheck::pathsOf(m_items); }, m_deps.refusedNow,
                                       [this](const QStringList& judged, const recheck::Refusals& refused, recheck::KeptRows& kept) {
                                           if (recheck::applyTo(m_items, judged, refused, kept, recheck::rowsKeepingWhy<BrowserItem>()))
                                               changed();
                                       }});
}

// Every change to the rows emits both signals, because the totals and the shown list both depend
// on them.
void BrowserCleanerViewModel::changed() {
    emit itemsChanged();
    emit displayChanged();
}

void BrowserCleanerViewModel::setSearchQuery(const QString& query) {
    // The same query returns early, so no signal and no rebuild follow.
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit searchQueryChanged();
    emit displayChanged();
}

void BrowserCleanerViewModel::setSelectedFamily(BrowserFamily family) {
    if (family == m_selectedFamily) return;
    m_selectedFamily = family;
    emit selectedFamilyChanged();
    emit displayChanged();
}

QList<BrowserItem> BrowserCleanerViewModel::filteredItems() const {
    // Blanks are trimmed, so a query of spaces alone filters nothing. A case-insensitive match in
    // any one of browser name, category or path keeps the row.
    const QString needle = trimBlanks(m_searchQuery);
    QList<BrowserItem> shown;
    for (const BrowserItem& item : m_items) {
        // The family filter runs first; the search only narrows what the family lets through.
        if (!BrowserFamilies::contains(m_selectedFamily, item.browserName)) continue;
        if (!needle.isEmpty() && !item.browserName.contains(needle, Qt::CaseInsensitive) &&
            !item.category.contains(needle, Qt::CaseInsensitive) && !item.path.contains(needle, Qt::CaseInsensitive))
            continue;
        shown << item;
    }
    return shown;
}

// Counts only the selected rows that pass the current family and search. totalSize covers every
// offered row, shown or not.
qint64 BrowserCleanerViewModel::totalSelectedSize() const { return distinctBytes(selection::selected(filteredItems())); }

qint64 BrowserCleanerViewModel::totalSize() const { return distinctBytes(selection::offered(m_items)); }

int BrowserCleanerViewModel::selectedCount() const { return selection::countSelected(filteredItems()); }

bool BrowserCleanerViewModel::isAllSelected() const { return selection::allSelected(filteredItems()); }

void BrowserCleanerViewModel::selectAll(bool select) {
    // setShown applies the choice only to the rows of m_items that are shown now; hidden rows keep
    // their state.
    if (selection::setShown(m_items, filteredItems(), select)) changed();
}

void BrowserCleanerViewModel::toggleItemSelection(const QString& id) {
    if (selection::toggle(m_items, id)) changed();
}

void BrowserCleanerViewModel::toggleSelectAllFiltered() {
    // Does nothing, and plays no sound, when no shown row can be ticked.
    if (!selection::canSelectAny(filteredItems())) return;
    selectAll(!isAllSelected());
    m_deps.services.play(Theme::SoundName::pop);
}

void BrowserCleanerViewModel::scanBrowserCaches() {
    // The scan callable is copied into the worker lambda, so the worker never reads m_deps. The
    // second lambda stores the results when the scan finishes.
    m_scans.run([scan = m_deps.scan] { return scan(); },
                [this](catalogue::ScanOutput<BrowserItem> found) {
                    m_items = std::move(found.items);
                    m_keptWhole = std::move(found.keptWhole);
                    m_refusedPlaces = std::move(found.refused);
                    // What the last clean refused is listed again, and stays kept, saying why.
                    m_clean.keepRefused();
                    // Stamped after the rows are replaced, so the header's subtitle and the new
                    // list arrive together.
                    m_lastScannedDate = QDateTime::currentDateTime();
                    changed();
                    emit lastScannedDateChanged();
                    m_deps.services.play(Theme::SoundName::pop);
                });
}

void BrowserCleanerViewModel::removeGone(const QStringList& paths) {
    if (selection::dropCovered(m_items, paths)) changed();
}

void BrowserCleanerViewModel::cleanSelectedCaches() {
    if (isCleaning()) return;
    QList<ScannedItem> work;
    // Built from filteredItems, so a selected row hidden by the family or the search is not
    // cleaned.
    for (const BrowserItem& item : filteredItems()) {
        if (!item.isSelected) continue;
        work << ScannedItem(item.path, item.size, true, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe,
                            true, item.category);
    }
    // Returns before the clean starts, so an empty selection plays no sound and records nothing.
    if (work.isEmpty()) return;  // nothing shown is ticked: nothing to clean, nothing to report
    // Read here, before the worker starts, and captured by value.
    const DeletionMode mode = m_deps.services.mode();

    // One folder after another, each handed to the main thread as soon as it is gone.
    QPointer<BrowserCleanerViewModel> self(this);
    m_clean.start(
        [clean = m_deps.clean, work, mode, self] {
            CleanOutcome total;
            total.mode = mode;
            // Folders holding other selected folders go first, so nothing is counted twice.
            QStringList paths;
            for (const ScannedItem& item : work) paths << item.path;
            // Example: with A and A/x both selected, outermost gives only A's index, so the order
            // is A, then A/x. Once A is removed, A/x lies inside it and goes to goneWithFolder
            // instead of being cleaned.
            const QList<int> outer = NestedPaths::outermost(paths);
            QList<ScannedItem> ordered;
            for (int i = 0; i < work.size(); ++i)
                if (outer.contains(i)) ordered << work[i];
            for (int i = 0; i < work.size(); ++i)
                if (!outer.contains(i)) ordered << work[i];

            for (const ScannedItem& item : ordered) {
                if (total.isGone(item.path) ||
                    std::any_of(total.removed.begin(), total.removed.end(),
                                [&](const QString& p) { return NestedPaths::isSameOrInside(item.path, p); })) {
                    total.goneWithFolder << item.path;
                    continue;
                }
                // One item per call, so each removal can be posted at once and its row leaves
                // before the whole clean ends.
                const CleanOutcome one = clean({item}, mode);
                total.merge(one);
                if (!one.removed.isEmpty())
                    postToMainThread(self, [gone = one.removed](BrowserCleanerViewModel& vm) { vm.removeGone(gone); });
            }
            return total;
        },
        [this](const CleanOutcome& outcome) { finishClean(outcome); });
}

void BrowserCleanerViewModel::finishClean(const CleanOutcome& outcome) {
    // Both lists leave the rows; goneWithFolder holds those skipped because a folder around them
    // was removed.
    removeGone(outcome.removed + outcome.goneWithFolder);
    // What the clean refused stays listed, kept by the clean's flow: unticked, out of the badge and
    // every total, its row and the toast saying why.
    if (outcome.freedBytes >= 1)
        m_deps.services.record("Browser Privacy", outcome.freedBytes, outcome.clearedCount(),
                               "Cleaned disposable web caches and buffers across browsers", "globe"_sym);
    // The clean also counts as a fresh look, so the header's subtitle follows it.
    m_lastScannedDate = QDateTime::currentDateTime();
    emit lastScannedDateChanged();
    m_scans.replaceStale([this] { scanBrowserCaches(); });
    m_deps.services.announce(outcomeTitle("Browser Caches", "Cleared", outcome),
                             clearedSentence(outcome, "web caches & buffers") + leftBehindSentence(outcome),
                             outcome.leftCount() == 0, Theme::SoundName::complete);
    emit cleanFinished();
}

// --- The shell's commands ---------------------------------------------------------------------

// One key, one meaning: the menu's Select All (Ctrl+A) selects every shown item and its Deselect
// All (Ctrl+Shift+A) none, as the screen's control names them.
void BrowserCleanerViewModel::selectAll() {
    // Unlike the screen's toggle, these commands always set one way, and do nothing when no shown
    // row is selectable.
    if (!selection::canSelectAny(filteredItems())) return;
    selectAll(true);
    m_deps.services.play(Theme::SoundName::pop);
}

void BrowserCleanerViewModel::deselectAll() {
    if (!selection::canSelectAny(filteredItems())) return;
    selectAll(false);
    m_deps.services.play(Theme::SoundName::pop);
}
// The shell's refresh always starts a full scan.
void BrowserCleanerViewModel::scanOrRefresh() { scanBrowserCaches(); }
// The deletion mode argument is ignored here; the clean reads its mode from the services when it
// starts.
void BrowserCleanerViewModel::primaryAction(DeletionMode) { cleanSelectedCaches(); }
bool BrowserCleanerViewModel::hasWorkFor(Command command) const {
    switch (command) {
        case Command::selectAll: return selection::canSelectAny(filteredItems());
        case Command::deselectAll: return selectedCount() > 0;
        case Command::scanOrRefresh: return true;
        // Matches cleanSelectedCaches, which cleans only shown, ticked rows and refuses while a
        // clean runs.
        case Command::primaryAction: return selectedCount() > 0 && !isCleaning();  // what is shown and ticked
    }
    // Reached only for a Command value outside the four cases.
    return false;
}
