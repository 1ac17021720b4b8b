// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/ExtensionsManagerViewModel.h"

#include <QFile>

#include "core/PathText.h"
#include "core/TrashEngine.h"
#include "platform/Symbols.h"
#include "platform/shred/ChosenPath.h"
#include "style/Formatters.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/SelectableList.h"
#include "tools/system/ExtensionsManagerService.h"
#include "tools/system/SystemScreenRules.h"
#include "core/PathText.h"

// Builds the production wiring: scanning and re-measuring both go through the shared
// ExtensionsManagerService, removal through the shared TrashEngine, and the remaining tool
// services come from ToolServices::standard().
ExtensionsManagerViewModel::Dependencies ExtensionsManagerViewModel::Dependencies::standard() {
    Dependencies deps;
    deps.scan = [] { return ExtensionsManagerService::shared().scanExtensions(); };
    // The records are add-ons in the user's own plug-in folders, which no cache rule admits; the
    // engine's user override still keeps every protected location out.
    deps.remove = [](const QList<ScannedItem>& records, const ChosenDeletion& how) {
        return TrashEngine::shared().removeChosen(records, how, /*allowUserOverride=*/true);
    };
    deps.measure = [](const QList<ExtensionItem>& items) { return ExtensionsManagerService::shared().measureAgain(items); };
    deps.services = ToolServices::standard();
    return deps;
}

ExtensionsManagerViewModel::ExtensionsManagerViewModel(QObject* parent)
    : ExtensionsManagerViewModel(Dependencies::standard(), parent) {}

ExtensionsManagerViewModel::ExtensionsManagerViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {}

// An empty optional means every kind is shown. Setting the same value again emits nothing; a real
// change also emits itemsChanged, because filteredItems and selectedCount depend on the kind.
void ExtensionsManagerViewModel::setSelectedKind(std::optional<ExtensionKind> kind) {
    if (kind == m_selectedKind) return;
    m_selectedKind = kind;
    emit selectedKindChanged();
    emit itemsChanged();
}

// Like the kind, an unchanged query emits nothing, and a new one also emits itemsChanged, since
// the filtered list and the count follow it.
void ExtensionsManagerViewModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit searchQueryChanged();
    emit itemsChanged();
}

// Only the name is searched, case-insensitively, and only within the chosen kind. For example, the
// query "dark" keeps an item named "Dark Theme" but not one whose path alone holds "dark". An
// empty query keeps every item of the kind.
QList<ExtensionItem> ExtensionsManagerViewModel::filteredItems() const {
    QList<ExtensionItem> shown;
    for (const ExtensionItem& item : m_items) {
        if (m_selectedKind && item.kind != *m_selectedKind) continue;
        if (!m_searchQuery.isEmpty() && !item.name.contains(m_searchQuery, Qt::CaseInsensitive)) continue;
        shown << item;
    }
    return shown;
}

// Counts only among the items the filters show. With two items ticked and one of them hidden by
// the search, the count is 1.
int ExtensionsManagerViewModel::selectedCount() const {
    const QList<ExtensionItem> shown = filteredItems();
    return int(std::count_if(shown.begin(), shown.end(),
                             [](const ExtensionItem& i) { return i.isSelected && i.canRemove; }));
}

// Only the first item with this id is considered. An unknown id, or an item that cannot be
// removed, changes nothing and emits no signal.
void ExtensionsManagerViewModel::toggleSelection(const QString& id) {
    for (ExtensionItem& item : m_items) {
        if (item.id != id) continue;
        if (!item.canRemove) return;
        item.isSelected = !item.isSelected;
        emit itemsChanged();
        return;
    }
}

void ExtensionsManagerViewModel::scanExtensions() { startScan({}); }

// The scan function is copied into the worker lambda, so the worker never reads m_deps. The
// finishing lambda replaces the whole list, re-applies the last removal's refusals and stamps the
// scan time; `then` is handed to the runner after it.
void ExtensionsManagerViewModel::startScan(std::function<void()> then) {
    m_deps.services.play(Theme::SoundName::pop);
    m_scans.run(
        [scan = m_deps.scan] { return scan(); },
        [this](QList<ExtensionItem> found) {
            m_items = std::move(found);
            // What the last removal refused is listed again, and stays unticked.
            m_removal.keepRefused();
            m_lastScannedDate = QDateTime::currentDateTime();
            emit itemsChanged();
            emit lastScannedDateChanged();
            m_deps.services.play(Theme::SoundName::complete);
        },
        std::move(then));
}

// The first sentence holds the verb, the counted extensions, the freed bytes and, for the Trash
// only, " to Trash". Permanent mode reads "Permanently removed …" with no suffix.
QString ExtensionsManagerViewModel::removalMessage(DeletionMode mode, const CleanResult& result,
                                                   const QHash<QString, QString>& names) {
    const bool toTrash = mode == DeletionMode::moveToTrash;
    QString message = QString("%1 %2 (%3)%4.")
                          .arg(toTrash ? "Moved" : "Permanently removed")
                          .arg(Formatters::counted(result.deletedCount, "extension", "extensions"))
                          .arg(Formatters::formatBytes(result.freedBytes))
                          .arg(toTrash ? " to Trash" : "");
    // Failed paths come first, then refused ones, and a path found in both lists is named once.
    QStringList left;
    for (const QString& path : result.failedItems + result.refusedItems)
        if (!left.contains(path)) left << path;
    if (left.isEmpty()) return message;
    // Each add-on left in place is named with its own reason, never a bare count; past the first
    // few, the rest are counted.
    constexpr qsizetype kNamed = 3;
    // With five paths left, the first three are named one by one and the rest become "2 others
    // could not be removed either".
    QStringList kept;
    for (const QString& path : left.mid(0, kNamed)) {
        const QString name = PathText::inSentence(names.value(path, PathText::lastComponent(path)));
        // A per-item result gives a reason only when saysWhy allows it. A bare refusal falls back
        // to the notAdmitted reason. Otherwise the sentence ends at "could not be removed".
        const CleanItemResult* item = result.resultFor(path);
        // A refusal the engine gave no reason for is still the safety rules'.
        const QString why = item ? (saysWhy(*item) ? keptBecause(*item) : QString())
                             : result.refusedItems.contains(path) ? keptBecause(CleanItemReason::notAdmitted)
                                                                  : QString();
        kept << name + QStringLiteral(" could not be removed") + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    if (const qsizetype more = left.size() - kNamed; more > 0)
        kept << Formatters::counted(int(more), QStringLiteral("other"), QStringLiteral("others")) +
                    QStringLiteral(" could not be removed either");
    return Formatters::withSentences(message, kept);
}

// Walks every item, not only those the filters show.
bool ExtensionsManagerViewModel::selectionHoldsUsersOwnWork() const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const ExtensionItem& i) { return i.isSelected && i.canRemove && i.isUsersOwnWork(); });
}

// Each selected, removable item becomes an appLeftovers record at caution level. When an item has
// no native bytes, the bytes of its text path are used only to tell a folder from a file.
void ExtensionsManagerViewModel::removeSelected(bool usersOwnWorkConfirmed, std::optional<platform::Consent> yes) {
    QList<ScannedItem> records;
    for (const ExtensionItem& item : m_items) {
        if (!item.isSelected || !item.canRemove) continue;
        const QByteArray exact = item.nativePath.isEmpty() ? PathText::exactBytes(item.path) : item.nativePath;
        records << ScannedItem(item.path, item.size, platform::isFolderEntry(exact), std::nullopt,
                               ScanCategoryID::appLeftovers, SafetyLevel::caution, true);
        records.last().nativePath = item.nativePath;
    }
    // With nothing to remove, no confirmation is asked for and no signal is sent.
    if (records.isEmpty()) return;
    // The user's own scripts go only once confirmed, and nothing goes for good without their yes.
    const DeletionMode mode = m_deps.services.mode();
    const std::optional<ChosenDeletion> how = ChosenDeletion::forMode(mode, yes);
    // Either missing answer stops the removal before anything starts. The view is told through
    // confirmationNeeded and calls again with the answer.
    if ((selectionHoldsUsersOwnWork() && !usersOwnWorkConfirmed) || !how) {
        emit confirmationNeeded();
        return;
    }
    // The removal function, the records and the chosen deletion are captured by value, so the
    // worker touches no state of the model.
    m_removal.start([remove = m_deps.remove, records, how = *how] { return remove(records, how); },
                    [this, mode](const CleanResult& result) {
                        // What went is in the ledger at once, as every tool's removal is.
                        if (result.freedBytes > 0 || result.deletedCount > 0)
                            m_deps.services.record(QStringLiteral("Extensions"), result.freedBytes, result.deletedCount,
                                                   mode == DeletionMode::moveToTrash
                                                       ? QStringLiteral("Moved extensions to Trash")
                                                       : QStringLiteral("Removed extensions permanently"),
                                                   "puzzlepiece.extension.fill"_sym);
                        // The toast waits for the rescan, so the list it speaks of is already current.
                        QHash<QString, QString> names;
                        // The names are taken before the rescan replaces m_items, so the toast can
                        // still name add-ons that are gone once the list is refreshed.
                        for (const ExtensionItem& item : m_items) names.insert(item.path, item.name);
                        // The announcement and removalFinished run only after the fresh scan has
                        // ended.
                        startScan([this, mode, result, names] {
                            m_deps.services.announce(outcomeTitle("Extensions", "Removed", result.deletedCount,
                                                                  result.failedItems.size() + result.refusedItems.size()),
                                                     removalMessage(mode, result, names),
                                                     result.isCompleteSuccess());
                            emit removalFinished();
                        });
                    });
}

// While an earlier measurement is running, or when nothing removable is selected, this returns at
// once and `ask` is never called.
void ExtensionsManagerViewModel::askToRemoveForGood(std::function<void(const IrreversibleGate::Question&)> ask) {
    if (m_measuring) return;
    QList<ExtensionItem> selected;
    for (const ExtensionItem& item : m_items)
        if (item.isSelected && item.canRemove) selected << item;
    if (selected.isEmpty()) return;
    m_measuring = true;
    // A measure of the selection: removes nothing.
    runOffMainThread(
        this, [measure = m_deps.measure, selected] { return measure ? measure(selected) : selected; },
        [this, ask = std::move(ask)](const QList<ExtensionItem>& measured) {
            // Cleared first, so a second request is accepted again even when this one ends in the
            // toast below.
            m_measuring = false;
            // The list shows what the question says: sizes as they are now, and an add-on the
            // removal now keeps unticked, with why.
            for (const ExtensionItem& now : measured) {
                // Matches are made by id. A measured item no longer in the list, for example after
                // a rescan in between, changes nothing.
                for (ExtensionItem& item : m_items) {
                    if (item.id != now.id) continue;
                    item.size = now.size;
                    item.canRemove = now.canRemove;
                    item.keptBecause = now.keptBecause;
                    // An item the removal would now keep loses its tick, so a later removeSelected
                    // skips it.
                    if (!item.canRemove) item.isSelected = false;
                }
            }
            emit itemsChanged();
            // When no measured item would go, the user gets a toast naming each item with its
            // reason, and the question is never asked.
            if (std::none_of(measured.begin(), measured.end(), [](const ExtensionItem& i) { return i.canRemove; })) {
                QStringList why;
                for (const ExtensionItem& item : measured)
                    why << PathText::inSentence(item.name) + QStringLiteral(" stays: ") + item.keptBecause;
                m_deps.services.toast(QStringLiteral("Nothing to Remove"), Formatters::sentences(why), false);
                return;
            }
            // The question is built from the measured items, so it states the current sizes rather
            // than those of the scan.
            ask(SystemScreenRules::extensionsPermanentQuestion(measured));
        });
}

void ExtensionsManagerViewModel::revealInFileManager(const QString& path) const { m_deps.services.reveal(path); }

// --- The shell's commands ---------------------------------------------------------------------

void ExtensionsManagerViewModel::scanOrRefresh() { scanExtensions(); }
