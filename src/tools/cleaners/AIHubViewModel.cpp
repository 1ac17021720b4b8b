// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/AIHubViewModel.h"

#include <QPixmap>

#include "core/RemovalAnnouncer.h"
#include "toolkit/AppIconStore.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/NestedPaths.h"
#include "toolkit/SelectableList.h"

using NestedPaths::distinctBytes;

AIHubViewModel::AIHubViewModel(QObject* parent) : AIHubViewModel(Dependencies::standard(), parent) {}

AIHubViewModel::AIHubViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this, &AIHubViewModel::dropRemovedPaths);
    m_clean.recheckOnIgnoreListChange({[this] { return recheck::pathsOf(m_items); }, m_deps.refusedNow,
                                       [this](const QStringList& judged, const recheck::Refusals& refused, recheck::KeptRows& kept) {
                                           if (recheck::applyTo(m_items, judged, refused, kept, recheck::rowsKeepingWhy<AIItem>()))
                                               emit itemsChanged();
                                       }});
}

void AIHubViewModel::dropRemovedPaths(const QList<QByteArray>& paths) {
    if (selection::dropCovered(m_items, paths)) emit itemsChanged();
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

qint64 AIHubViewModel::totalAISize() const { return distinctBytes(selection::offered(m_items)); }

qint64 AIHubViewModel::selectedSize() const { return distinctBytes(selection::selected(m_items)); }

int AIHubViewModel::selectedCount() const { return selection::countSelected(m_items); }

int AIHubViewModel::count(std::optional<AICategoryType> type) const {
    if (!type) return int(m_items.size());
    return int(std::count_if(m_items.begin(), m_items.end(), [&](const AIItem& i) { return i.type == *type; }));
}

void AIHubViewModel::scanAIStorage() { startScan(); }

void AIHubViewModel::startScan(std::function<void()> afterPublish) {
    m_scans.run(
        [scan = m_deps.scan] { return scan(); },
        [this](catalogue::ScanOutput<AIItem> found) {
            m_items = std::move(found.items);
            m_keptWhole = std::move(found.keptWhole);
            m_refusedPlaces = std::move(found.refused);
            // What the last clean refused is listed again, and stays kept, saying why.
            m_clean.keepRefused();
            m_lastScannedDate = QDateTime::currentDateTime();
            emit itemsChanged();
            emit lastScannedDateChanged();
            m_deps.services.play(Theme::SoundName::pop);
            findIcons();
        },
        std::move(afterPublish));
}

namespace {
// Twice the row's 32-point tile: sharp on a doubled-density screen too.
constexpr int iconPixels = 64;
}  // namespace

void AIHubViewModel::findIcons() {
    if (!m_deps.iconFile) return;
    QList<AIItem> owners;
    for (const AIItem& item : m_items)
        if (!m_iconOwnersAsked.contains(item.ownerId())) {
            m_iconOwnersAsked.insert(item.ownerId());
            owners << item;
        }
    if (owners.isEmpty()) return;
    QHash<QString, AIItem> byOwner;
    for (const AIItem& owner : owners) byOwner.insert(owner.ownerId(), owner);
    app_icons::findIcons(
        this, byOwner.keys(),
        [lookup = m_deps.iconFile, byOwner](const QString& owner) {
            const auto found = byOwner.constFind(owner);
            return found == byOwner.constEnd() ? QString() : lookup(*found);
        },
        iconPixels,
        [this](const QHash<QString, QIcon>& icons) {
            if (icons.isEmpty()) return;
            m_icons.insert(icons);
            emit iconsChanged();
        });
}

void AIHubViewModel::cleanSelected() {
    QList<ScannedItem> records;
    for (const AIItem& item : selection::selected(m_items))
        records << ScannedItem(item.path, item.size, true, std::nullopt, ScanCategoryID::largeFiles,
                               SafetyLevel::caution, true);
    if (records.isEmpty()) return;
    const DeletionMode mode = m_deps.services.mode();
    m_clean.start([clean = m_deps.clean, records, mode] { return clean(records, mode); },
                  [this](const CleanOutcome& outcome) {
                      // As the developer cleaner's group clean: what went leaves the list, what went
                      // in part shows what is left, and what the clean refused stays listed, kept by
                      // the clean's flow (unticked, out of every figure, saying why), until the
                      // user's own scan. A rescan now would leave a folder kept whole out of the
                      // list and call the hub clean while it was just kept.
                      bool changed = selection::lowerByFreedInPart(m_items, outcome.freedInPart);
                      changed |= selection::dropCovered(m_items, outcome.removed + outcome.goneWithFolder);
                      if (changed) emit itemsChanged();
                      if (outcome.freedBytes > 0)
                          m_deps.services.record("AI Space Hub", outcome.freedBytes, outcome.clearedCount(),
                                                 "Purged selected AI cache & model weights", "brain.head.profile"_sym);
                      m_scans.replaceStale([this] { startScan(); });
                      m_deps.services.announce(outcomeTitle("AI Storage", "Cleaned", outcome),
                                               clearedSentence(outcome, "AI storage") + leftBehindSentence(outcome),
                                               outcome.leftCount() == 0);
                      emit cleanFinished();
                  });
}

void AIHubViewModel::toggleSelection(const QString& id) {
    if (selection::toggle(m_items, id)) emit itemsChanged();
}

bool AIHubViewModel::hasWorkFor(Command command) const {
    switch (command) {
        case Command::selectAll: return selection::canSelectAny(filteredItems());
        case Command::deselectAll: return selectedCount() > 0;
        case Command::scanOrRefresh: return true;
        case Command::primaryAction: return selectedCount() > 0 && !isCleaning();
    }
    return false;
}

void AIHubViewModel::selectAll(bool select) {
    if (selection::setShown(m_items, filteredItems(), select)) emit itemsChanged();
}

void AIHubViewModel::selectAll() {
    selectAll(true);
    play(Theme::SoundName::pop);
}

void AIHubViewModel::deselectAll() {
    selectAll(false);
    play(Theme::SoundName::pop);
}

bool AIHubViewModel::isAllSelected() const { return selection::allSelected(filteredItems()); }

void AIHubViewModel::revealInFileManager(const QString& path) const { m_deps.services.reveal(path); }
