#include "tools/cleaners/BrowserCleanerViewModel.h"

#include <QPointer>

#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/MainThreadHandoff.h"
#include "toolkit/NestedPaths.h"

namespace {

qint64 distinctBytes(const QList<BrowserItem>& items) {
    QStringList paths;
    for (const BrowserItem& item : items) paths << item.path;
    qint64 total = 0;
    for (int i : NestedPaths::outermost(paths)) total += items[i].size;
    return total;
}

// Spaces and tabs trimmed from both ends; newlines stay.
QString trimBlanks(const QString& text) {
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
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this, &BrowserCleanerViewModel::removeGone);
}

void BrowserCleanerViewModel::changed() {
    emit itemsChanged();
    emit displayChanged();
}

void BrowserCleanerViewModel::setSearchQuery(const QString& query) {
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
    const QString needle = trimBlanks(m_searchQuery);
    QList<BrowserItem> shown;
    for (const BrowserItem& item : m_items) {
        if (!BrowserFamilies::contains(m_selectedFamily, item.browserName)) continue;
        if (!needle.isEmpty() && !item.browserName.contains(needle, Qt::CaseInsensitive) &&
            !item.category.contains(needle, Qt::CaseInsensitive) && !item.path.contains(needle, Qt::CaseInsensitive))
            continue;
        shown << item;
    }
    return shown;
}

qint64 BrowserCleanerViewModel::totalSelectedSize() const {
    QList<BrowserItem> selected;
    for (const BrowserItem& item : filteredItems())
        if (item.isSelected) selected << item;
    return distinctBytes(selected);
}

qint64 BrowserCleanerViewModel::totalSize() const { return distinctBytes(m_items); }

int BrowserCleanerViewModel::selectedCount() const {
    const QList<BrowserItem> shown = filteredItems();
    return int(std::count_if(shown.begin(), shown.end(), [](const BrowserItem& i) { return i.isSelected; }));
}

bool BrowserCleanerViewModel::isAllSelected() const {
    const QList<BrowserItem> shown = filteredItems();
    if (shown.isEmpty()) return false;
    return std::all_of(shown.begin(), shown.end(), [](const BrowserItem& i) { return i.isSelected; });
}

void BrowserCleanerViewModel::selectAll(bool select) {
    QSet<QString> ids;
    for (const BrowserItem& item : filteredItems()) ids.insert(item.id);
    bool any = false;
    for (BrowserItem& item : m_items) {
        if (!ids.contains(item.id) || item.isSelected == select) continue;
        item.isSelected = select;
        any = true;
    }
    if (any) changed();
}

void BrowserCleanerViewModel::toggleItemSelection(const QString& id) {
    for (BrowserItem& item : m_items) {
        if (item.id != id) continue;
        item.isSelected = !item.isSelected;
        changed();
        return;
    }
}

void BrowserCleanerViewModel::toggleSelectAllFiltered() {
    if (filteredItems().isEmpty()) return;
    selectAll(!isAllSelected());
    play(Theme::SoundName::pop);
}

void BrowserCleanerViewModel::play(Theme::SoundName sound) const {
    if (m_deps.environment.playSound) m_deps.environment.playSound(sound);
}

void BrowserCleanerViewModel::scanBrowserCaches() {
    const bool wasLoading = isLoading();
    const quint64 ticket = m_scans.begin();
    if (!wasLoading) emit isLoadingChanged();
    runOffMainThread(
        this, [scan = m_deps.scan] { return scan(); },
        [this, ticket](QList<BrowserItem> found) {
            const bool current = m_scans.end(ticket);
            if (current) {
                m_items = std::move(found);
                m_lastScannedDate = QDateTime::currentDateTime();
                changed();
                emit lastScannedDateChanged();
            }
            if (!isLoading()) emit isLoadingChanged();
            if (current) play(Theme::SoundName::pop);
        });
}

void BrowserCleanerViewModel::removeGone(const QStringList& paths) {
    const auto before = m_items.size();
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [&](const BrowserItem& item) {
                                     return std::any_of(paths.begin(), paths.end(), [&](const QString& p) {
                                         return NestedPaths::isSameOrInside(item.path, p);
                                     });
                                 }),
                  m_items.end());
    if (m_items.size() != before) changed();
}

void BrowserCleanerViewModel::cleanSelectedCaches() {
    if (m_isCleaning) return;
    m_isCleaning = true;
    emit isCleaningChanged();
    m_scans.invalidate();

    QList<ScannedItem> work;
    for (const BrowserItem& item : filteredItems()) {
        if (!item.isSelected) continue;
        work << ScannedItem(item.path, item.size, true, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe,
                            true, item.category);
    }
    const DeletionMode mode = m_deps.environment.deletionMode();

    // One folder after another, each handed to the main thread as soon as it is gone.
    QPointer<BrowserCleanerViewModel> self(this);
    runOffMainThread(
        this,
        [clean = m_deps.environment.clean, work, mode, self] {
            CleanOutcome total;
            total.mode = mode;
            // Folders holding other selected folders go first, so nothing is counted twice.
            QStringList paths;
            for (const ScannedItem& item : work) paths << item.path;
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
                const CleanOutcome one = clean({item}, mode);
                total.merge(one);
                if (!one.removed.isEmpty()) {
                    const QStringList gone = one.removed;
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [self, gone] {
                            if (self) self->removeGone(gone);
                        },
                        Qt::QueuedConnection);
                }
            }
            return total;
        },
        [this](CleanOutcome outcome) { finishClean(outcome); });
}

void BrowserCleanerViewModel::finishClean(const CleanOutcome& outcome) {
    removeGone(outcome.removed + outcome.goneWithFolder);
    if (outcome.freedBytes >= 1)
        m_deps.environment.recordCleanup("Browser Privacy", outcome.freedBytes, outcome.removedCount(),
                                         "Cleaned disposable web caches and buffers across browsers", "globe"_sym);
    m_lastScannedDate = QDateTime::currentDateTime();
    emit lastScannedDateChanged();
    m_isCleaning = false;
    emit isCleaningChanged();
    // Scans that ran beside the clean saw folders it removed: a fresh one replaces them.
    m_scans.invalidate();
    if (isLoading()) scanBrowserCaches();
    const bool complete = outcome.leftCount() == 0;
    play(complete ? Theme::SoundName::complete : Theme::SoundName::error);
    m_deps.environment.showToast("Browser Caches Cleared",
                                 "Cleaned " + Formatters::formatBytes(outcome.freedBytes) +
                                     " of web caches & buffers." + leftBehindSentence(outcome),
                                 complete);
    emit cleanFinished();
}

// --- The shell's commands ---------------------------------------------------------------------

// The screen's select-all control answers to Ctrl+A; the menu command is its one owner.
void BrowserCleanerViewModel::selectAll() { toggleSelectAllFiltered(); }
void BrowserCleanerViewModel::scanOrRefresh() { scanBrowserCaches(); }
void BrowserCleanerViewModel::primaryAction(DeletionMode) { cleanSelectedCaches(); }
