// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/SmartScanViewModel.h"

#include "toolkit/CatalogueSupport.h"

#include <QSet>
#include <algorithm>
#include <memory>

#include <QElapsedTimer>

#include "core/IgnoreListAnnouncer.h"
#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "platform/machine/MemoryPressure.h"
#include "style/Formatters.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/NestedPaths.h"
#include "toolkit/RecordedRemoval.h"
#include "toolkit/SelectableList.h"
#include "tools/smartscan/SmartScanTexts.h"

namespace {

// The folders of `folders` that are still there while something listed inside them went in the
// clean `outcome` reports, each measured again by `measure`: their figures from the scan are stale.
QHash<QString, qint64> measuredInPart(const QList<ScannedItem>& folders, const CleanOutcome& outcome,
                                      const std::function<qint64(const ScannedItem&)>& measure) {
    const QStringList gone = outcome.removed + outcome.goneWithFolder;
    QHash<QString, qint64> sizes;
    for (const ScannedItem& folder : folders) {
        bool wentWhole = false, wentInPart = false;
        for (const QString& path : gone) {
            if (NestedPaths::isSameOrInside(folder.path, path)) wentWhole = true;
            else if (NestedPaths::isSameOrInside(path, folder.path)) wentInPart = true;
        }
        if (wentInPart && !wentWhole && !sizes.contains(folder.path)) sizes.insert(folder.path, measure(folder));
    }
    return sizes;
}


struct PhaseStep {
    ScanCategoryID category;
    double progress;
    QString status;
};

// The four phases in order, with the progress and status each shows while it runs.
const QList<PhaseStep>& phases() {
    static const QList<PhaseStep> table{
        {ScanCategoryID::systemJunk, 0.2, SmartScanTexts::systemJunkStatus},
        {ScanCategoryID::developerJunk, 0.45, SmartScanTexts::developerStatus},
        {ScanCategoryID::appLeftovers, 0.7, SmartScanTexts::leftoversStatus},
        {ScanCategoryID::trashBins, 0.9, SmartScanTexts::trashStatus},
    };
    return table;
}

QList<ScannedItem> reviewedByUser(QList<ScannedItem> items) {
    for (ScannedItem& item : items) {
        item.isSelected = false;
        item.safetyLevel = SafetyLevel::caution;
    }
    return items;
}

// The name the smart scan's found caches are reported under.
const QString kCachesSource = QStringLiteral("smartScan");

QStringList pathsOf(const QList<ScannedItem>& items) {
    QStringList paths;
    for (const ScannedItem& item : items) paths << item.path;
    return paths;
}

}  // namespace


SmartScanViewModel::SmartScanViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)), m_statusMessage(SmartScanTexts::readyStatus) {
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this,
            &SmartScanViewModel::dropRemovedPaths);
    // Another screen's clean moved items into the Trash (or took entries out): the card measures it
    // again. This screen's own clean measures it when it is done.
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::trashChanged, this, [this] {
        if (!m_isScanning && !m_isCleaning && m_results.contains(ScanCategoryID::trashBins)) refreshTrash();
    });
    connect(&IgnoreListAnnouncer::shared(), &IgnoreListAnnouncer::ignoreListChanged, this,
            &SmartScanViewModel::recheckAdmission);
}

void SmartScanViewModel::recheckAdmission() {
    if (!m_deps.admissionNow || m_results.isEmpty()) return;
    QMap<ScanCategoryID, QStringList> listed;
    for (const CategoryScanResult& result : m_results) listed[result.id] = pathsOf(result.items);
    const quint64 generation = m_scanGeneration;
    // Judging reads the disk (links, mounts on the way): a worker's job, which removes nothing.
    runOffMainThread(
        this,
        [admissionNow = m_deps.admissionNow, listed] {
            QMap<ScanCategoryID, QHash<QString, CleanItemReason>> refused;
            for (auto it = listed.begin(); it != listed.end(); ++it)
                refused[it.key()] = recheck::refusals(it.value(), admissionNow(it.key()));
            return refused;
        },
        [this, listed, generation](const QMap<ScanCategoryID, QHash<QString, CleanItemReason>>& refused) {
            // A scan started meanwhile lists by the new ignore list already.
            if (generation != m_scanGeneration) return;
            bool changed = false;
            for (CategoryScanResult& result : m_results)
                changed |= recheck::apply(result.items, listed.value(result.id), refused.value(result.id), m_keptByRecheck);
            if (changed) emit categoryResultsChanged();
        });
}

void SmartScanViewModel::dropRemovedPaths(const QList<QByteArray>& paths) {
    // Rows already gone (this screen's own clean took them out) are simply not found again.
    bool changed = false;
    for (CategoryScanResult& result : m_results)
        changed |= result.items.removeIf([&](const ScannedItem& item) {
            return RemovalAnnouncer::isCovered(item.exactPath(), paths);
        }) > 0;
    if (changed) emit categoryResultsChanged();
}

QList<ScannedItem> SmartScanViewModel::allItems() const {
    QList<ScannedItem> all;
    for (const CategoryScanResult& result : m_results) all += result.items;
    return all;
}

qint64 SmartScanViewModel::totalSelectedCleanableSize() const { return distinctSize(selectedItems(allItems())); }

qint64 SmartScanViewModel::totalScannedSize() const { return distinctSize(offeredItems(allItems())); }

qint64 SmartScanViewModel::selectedFreedSize() const { return distinctFreedBytes(selectedItems(allItems())); }

qint64 SmartScanViewModel::scannedFreedSize() const { return distinctFreedBytes(offeredItems(allItems())); }

namespace {

// A Trash entry a clean moved there after the scan: not held back, only not yet offered.
bool movedSinceScan(const ScannedItem& item) { return item.keptBecause == SmartScanTexts::movedSinceScan; }

}  // namespace

bool SmartScanViewModel::heldBack() const {
    return std::any_of(m_results.begin(), m_results.end(), [](const CategoryScanResult& result) {
        return !result.note.isEmpty() || std::any_of(result.items.begin(), result.items.end(), [](const ScannedItem& item) {
                   return item.isKept() && !movedSinceScan(item);
               });
    });
}

bool SmartScanViewModel::listsMovedToTrash() const {
    const auto trash = m_results.find(ScanCategoryID::trashBins);
    return trash != m_results.end() && std::any_of(trash->items.begin(), trash->items.end(), movedSinceScan);
}

qint64 SmartScanViewModel::selectedTrashSize() const {
    const auto trash = m_results.find(ScanCategoryID::trashBins);
    return trash == m_results.end() ? 0 : distinctSize(selectedItems(trash->items));
}

qint64 SmartScanViewModel::selectedTrashFreeableSize() const {
    const auto trash = m_results.find(ScanCategoryID::trashBins);
    if (trash == m_results.end()) return 0;
    return distinctFreedBytes(selectedItems(trash->items));
}

bool SmartScanViewModel::selectsTrashEntry() const {
    // By entry, not by bytes: an entry that takes no space still goes for good.
    const auto trash = m_results.find(ScanCategoryID::trashBins);
    return trash != m_results.end() && !selectedItems(trash->items).isEmpty();
}

bool SmartScanViewModel::cleanNeedsConfirmation(DeletionMode mode) const {
    return mode == DeletionMode::permanentDelete || selectsTrashEntry();
}

int SmartScanViewModel::totalSelectedCount() const {
    return int(NestedPaths::outermost(pathsOf(selectedItems(allItems()))).size());
}


qint64 SmartScanViewModel::foundCachesSize() const {
    QList<ScannedItem> caches;
    for (ScanCategoryID category : {ScanCategoryID::systemJunk, ScanCategoryID::developerJunk})
        caches += m_results.value(category).items;
    return distinctSize(offeredItems(caches));
}

void SmartScanViewModel::setPhase(double progress, const QString& status) {
    m_scanProgress = progress;
    m_statusMessage = status;
    emit scanStateChanged();
}

std::function<QList<ScannedItem>()> SmartScanViewModel::withTrashNote(const std::shared_ptr<QString>& note) const {
    return [scan = m_deps.scanTrash, why = m_deps.trashNote, note] {
        QStringList leftOut;
        QList<ScannedItem> items = scan ? scan(&leftOut) : QList<ScannedItem>{};
        *note = Formatters::sentences({why ? why() : QString(), catalogue::notOfferedSentence(leftOut)});
        return items;
    };
}

void SmartScanViewModel::store(ScanCategoryID category, QList<ScannedItem> items, QString note) {
    // What is in a Trash goes for good when cleaned, whatever the mode: the user ticks it.
    if (category == ScanCategoryID::trashBins)
        for (ScannedItem& item : items) item.isSelected = false;
    m_results[category] = CategoryScanResult{category, std::move(items), std::move(note)};
    emit categoryResultsChanged();
}

void SmartScanViewModel::startSmartScan() {
    if (m_isScanning) return;
    m_isScanning = true;
    m_hasCompletedScan = false;
    m_scanProgress = 0.05;
    m_results.clear();
    m_keptByRecheck.clear();
    const bool hadCleanResult = m_lastCleanResult.has_value();
    m_lastCleanResult.reset();
    emit scanStateChanged();
    emit categoryResultsChanged();
    if (hadCleanResult) emit lastCleanResultChanged();
    m_deps.services.play(Theme::SoundName::pop);
    runPhase(0, ++m_scanGeneration);
}

void SmartScanViewModel::runPhase(int index, quint64 generation) {
    if (index >= phases().size()) {
        finishScan();
        return;
    }
    const PhaseStep& step = phases()[index];
    setPhase(step.progress, step.status);

    std::function<QList<ScannedItem>()> work;
    const auto note = std::make_shared<QString>();  // written by the work, read once it is done
    switch (step.category) {
        case ScanCategoryID::systemJunk:
            work = [scan = m_deps.scanSystemJunk, note] {
                QStringList leftOut;
                QList<ScannedItem> items = scan ? scan(&leftOut) : QList<ScannedItem>{};
                *note = catalogue::notOfferedSentence(leftOut);
                return items;
            };
            break;
        case ScanCategoryID::developerJunk:
            work = [scan = m_deps.scanDeveloperCaches, note] {
                QList<ScannedItem> items;
                if (scan)
                    for (const DeveloperCacheGroup& group : scan(note.get())) items += group.items;
                return reviewedByUser(items);
            };
            break;
        case ScanCategoryID::appLeftovers:
            work = [scan = m_deps.scanOrphanedLeftovers, note] {
                return scan ? reviewedByUser(scan(note.get())) : QList<ScannedItem>{};
            };
            break;
        case ScanCategoryID::trashBins: work = withTrashNote(note); break;
        case ScanCategoryID::largeFiles: break;
    }
    if (!work) work = [] { return QList<ScannedItem>{}; };

    const ScanCategoryID category = step.category;
    // A scan step: removes nothing.
    runOffMainThread(this, std::move(work), [this, index, generation, category, note](QList<ScannedItem> items) {
        if (generation != m_scanGeneration) return;
        store(category, std::move(items), *note);
        runPhase(index + 1, generation);
    });
}

void SmartScanViewModel::finishScan() {
    // The phases' listings (a cache folder of half a million entries read one by one) are over:
    // what they took and freed goes back to the system rather than staying with the program.
    platform::machine::returnFreedMemory();
    m_scanProgress = 1.0;
    m_statusMessage = SmartScanTexts::completeStatus;
    m_isScanning = false;
    m_hasCompletedScan = true;
    emit scanStateChanged();
    m_deps.services.reportCaches(kCachesSource, foundCachesSize());
    m_deps.services.play(Theme::SoundName::complete);
    emit scanFinished();
}

void SmartScanViewModel::selectAllGlobal(bool selected) {
    if (m_results.isEmpty()) return;
    for (CategoryScanResult& result : m_results) selection::setShown(result.items, result.items, selected);
    emit categoryResultsChanged();
}

void SmartScanViewModel::toggleItemSelection(ScanCategoryID category, const QString& itemId) {
    auto result = m_results.find(category);
    if (result == m_results.end()) return;
    for (ScannedItem& item : result->items) {
        if (item.id != itemId) continue;
        // A folder holding a credential is never removed whole: it cannot be ticked.
        item.isSelected = !item.isSelected && !item.isKept();
        emit categoryResultsChanged();
        return;
    }
}

void SmartScanViewModel::toggleCategoryAll(ScanCategoryID category, bool select) {
    auto result = m_results.find(category);
    if (result == m_results.end()) return;
    selection::setShown(result->items, result->items, select);
    emit categoryResultsChanged();
}

QString SmartScanViewModel::confirmationMessage(DeletionMode mode) const {
    QList<ScannedItem> forGood;
    if (mode == DeletionMode::permanentDelete)
        forGood = allItems();
    else if (const auto trash = m_results.find(ScanCategoryID::trashBins); trash != m_results.end())
        forGood = trash->items;
    return SmartScanTexts::permanentAlertMessage(totalSelectedCleanableSize(), mode, selectedTrashSize(),
                                                 selectedTrashFreeableSize(), forGood);
}

platform::IrreversibleAct SmartScanViewModel::confirmationAct() const {
    return selectsTrashEntry() ? platform::IrreversibleAct::emptyTrash : platform::IrreversibleAct::permanentDelete;
}

void SmartScanViewModel::performSafeClean(DeletionMode mode, std::optional<platform::Consent> yes) {
    if (m_isCleaning) return;
    if (totalSelectedCleanableSize() < 1) return;
    if (cleanNeedsConfirmation(mode) && !(yes && yes->covers(confirmationAct()))) return;
    m_isCleaning = true;
    emit isCleaningChanged();
    m_deps.services.play(Theme::SoundName::pop);

    QList<ScannedItem> trashItems;
    QList<ScannedItem> otherItems;
    QList<ScannedItem> folders;  // the folders listed whole, which a clean may leave in place
    for (const CategoryScanResult& result : m_results) {
        (result.id == ScanCategoryID::trashBins ? trashItems : otherItems) += selectedItems(result.items);
        if (result.id != ScanCategoryID::trashBins)
            for (const ScannedItem& item : result.items)
                if (item.isDirectory) folders << item;
    }

    struct Outcomes {
        CleanOutcome others;
        CleanOutcome trash;
        QHash<QString, qint64> measuredAgain;
        double seconds = 0;
    };
    // One removal, junk and Trash together: the quit waits until the ledger holds what went.
    runRemoval(
        this,
        [clean = m_deps.clean, cleanTrash = m_deps.cleanTrashItems, measure = m_deps.measureAgain, otherItems,
         trashItems, folders, mode, yes] {
            QElapsedTimer clock;
            clock.start();
            Outcomes outcomes;
            outcomes.others.mode = mode;
            outcomes.trash.mode = DeletionMode::permanentDelete;
            if (!otherItems.isEmpty() && clean) outcomes.others = clean(otherItems, mode);
            if (!trashItems.isEmpty() && cleanTrash && yes) outcomes.trash = cleanTrash(trashItems, *yes);
            if (measure) outcomes.measuredAgain = measuredInPart(folders, outcomes.others, measure);
            outcomes.seconds = double(clock.nsecsElapsed()) / 1e9;
            return outcomes;
        },
        [this, mode](Outcomes outcomes) {
            applyClean(mode, outcomes.others, outcomes.trash, outcomes.measuredAgain, outcomes.seconds);
        });
}

void SmartScanViewModel::applyClean(DeletionMode mode, const CleanOutcome& others, const CleanOutcome& trash,
                                    const QHash<QString, qint64>& measuredAgain, double seconds) {
    CleanOutcome both = others;
    both.merge(trash);

    // Whatever is gone from the disk leaves every list, also where it was listed a second time or
    // lay inside a removed folder. What failed stays, still selected; what the clean refused (the
    // ignore list, the safety rules, a mount inside) stays listed as kept: unticked, out of its
    // card's figure and every total, its row and the toast saying why.
    const QStringList gone = both.removed + both.goneWithFolder + both.alreadyGone;
    const QHash<QString, QString> refused = keptReasons(both);
    for (CategoryScanResult& result : m_results) recheck::keepRefused(result.items, refused, recheck::scannedItems());
    for (CategoryScanResult& result : m_results) {
        result.items.erase(std::remove_if(result.items.begin(), result.items.end(),
                                          [&](const ScannedItem& item) {
                                              return std::any_of(gone.begin(), gone.end(), [&](const QString& path) {
                                                  return NestedPaths::isSameOrInside(item.path, path);
                                              });
                                          }),
                           result.items.end());
        // A kept folder that something listed inside it left shows what it holds now.
        for (ScannedItem& item : result.items) {
            const auto measured = measuredAgain.constFind(item.path);
            if (!item.isKept() || measured == measuredAgain.constEnd()) continue;
            item.size = *measured;
            item.freeableBytes.reset();
        }
    }
    emit categoryResultsChanged();

    // The ledger records every byte the clean freed or moved once: Trash entries this program had
    // moved there were counted then (their records carry the mark); what others put there counts now.
    m_deps.services.record(SmartScanTexts::ledgerCategory, both, SmartScanTexts::ledgerNotes(mode), "wand.and.stars"_sym);
    // Recording made every figure of found caches stale; what is still listed is this scan's.
    m_deps.services.reportCaches(kCachesSource, foundCachesSize());

    CleanResult result;
    result.freedBytes = both.freedBytes;
    result.deletedCount = both.removedCount();
    result.failedItems = both.failed;
    result.refusedItems = both.refused;
    result.duration = seconds;
    result.mode = mode;
    m_lastCleanResult = result;
    emit lastCleanResultChanged();
    m_isCleaning = false;
    emit isCleaningChanged();

    m_deps.services.refresh();
    const SmartScanTexts::CleanToast toast = SmartScanTexts::cleanToast(mode, others, trash);
    m_deps.services.announce(toast.title, toast.message, toast.isSuccess);
    // What this clean moved into the Trash is in the Trash now: its card shows the Trash as it is.
    if (mode == DeletionMode::moveToTrash && others.removedCount() > 0) refreshTrash();
    emit cleanFinished();
}

void SmartScanViewModel::refreshTrash() {
    if (!m_deps.scanTrash) return;
    const quint64 generation = m_scanGeneration;
    const auto note = std::make_shared<QString>();
    QSet<QString> listed;
    if (const auto trash = m_results.find(ScanCategoryID::trashBins); trash != m_results.end())
        for (const ScannedItem& item : trash->items) listed.insert(item.path);
    // A scan of the Trash: removes nothing.
    runOffMainThread(this, withTrashNote(note), [this, generation, note, listed](QList<ScannedItem> items) {
        // A scan started meanwhile brings its own Trash phase.
        if (generation != m_scanGeneration || m_isScanning) return;
        for (ScannedItem& item : items) {
            if (listed.contains(item.path)) continue;
            item.keptBecause = SmartScanTexts::movedSinceScan;
            item.detailNote = SmartScanTexts::movedSinceScan;
            item.isSelected = false;
        }
        store(ScanCategoryID::trashBins, std::move(items), *note);
    });
}

// --- The shell's commands ---------------------------------------------------------------------

// A toggle: everything selected (and something there) deselects, else selects all.
void SmartScanViewModel::selectAll() {
    const qint64 selected = totalSelectedCleanableSize();
    const qint64 total = totalScannedSize();
    selectAllGlobal(!(selected == total && total >= 1));
}

void SmartScanViewModel::deselectAll() { selectAllGlobal(false); }
void SmartScanViewModel::scanOrRefresh() { startSmartScan(); }

void SmartScanViewModel::primaryAction(DeletionMode mode) {
    if (hasCompletedScan()) {
        // The clean button asks before anything that cannot be undone (a permanent clean, or
        // emptying ticked Trash items in either mode); the shortcut asks the same.
        if (cleanNeedsConfirmation(mode))
            requestConfirmation();
        else
            performSafeClean(mode);
    } else if (!isScanning()) {
        startSmartScan();
    }
}

bool SmartScanViewModel::hasWorkFor(Command command) const {
    switch (command) {
        case Command::selectAll: return hasCompletedScan() && totalScannedSize() >= 1;
        case Command::deselectAll: return totalSelectedCount() > 0;
        case Command::scanOrRefresh: return true;
        // Before a scan the key starts one; after it, it cleans what is ticked.
        case Command::primaryAction:
            return hasCompletedScan() ? totalSelectedCount() > 0 && !isCleaning() : !isScanning();
    }
    return false;
}
