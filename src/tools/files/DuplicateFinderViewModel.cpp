// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateFinderViewModel.h"


#include <QPointer>

#include "core/PathText.h"
#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/SelectableList.h"
#include "tools/files/DuplicateCleanPlan.h"
#include "tools/files/FilesScreenRules.h"

// Delegates to the main constructor with the standard dependencies.
DuplicateFinderViewModel::DuplicateFinderViewModel(QObject* parent)
    : DuplicateFinderViewModel(Dependencies::standard(), parent) {}

// Keeps Downloads as the default target unless both folderExists and folderOf are provided and
// that folder is missing, in which case the default becomes home.
DuplicateFinderViewModel::DuplicateFinderViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    // The default scope is one this machine has: many homes have no Downloads folder.
    if (m_deps.folderExists && m_deps.folderOf &&
        !m_deps.folderExists(m_deps.folderOf(DuplicateScanTarget::downloads)))
        m_selectedTarget = DuplicateScanTarget::home;
    // Files removed elsewhere in the program leave this list too.
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this,
            &DuplicateFinderViewModel::dropRemovedPaths);
    // When the ignore list changes, every listed path is offered for a new judgement. Each group
    // then applies the verdicts, and one change notice follows if any group changed.
    m_clean.recheckOnIgnoreListChange({[this] {
                                           QStringList paths;
                                           for (const DuplicateGroup& group : m_groups) paths << recheck::pathsOf(group.files);
                                           return paths;
                                       },
                                       m_deps.environment.notListableNow,
                                       [this](const QStringList& judged, const recheck::Refusals& refused, recheck::KeptRows& kept) {
                                           bool any = false;
                                           for (DuplicateGroup& group : m_groups)
                                               any |= recheck::apply(group.files, judged, refused, kept);
                                           if (any) changed();
                                       }});
}

// Notifies only when some listed file was among the removed paths.
void DuplicateFinderViewModel::dropRemovedPaths(const QList<QByteArray>& paths) {
    if (dropGone(paths)) changed();
}

// Drops every file the paths cover. A group left with fewer than two files is then removed, so a
// group of three that loses two goes away. Returns whether anything was dropped.
template <class Paths>
bool DuplicateFinderViewModel::dropGone(const Paths& paths) {
    bool dropped = false;
    for (DuplicateGroup& group : m_groups) dropped |= selection::dropCovered(group.files, paths);
    if (dropped) m_groups.removeIf([](const DuplicateGroup& g) { return g.files.size() < 2; });
    return dropped;
}

// A chosen folder is named by its last path segment, for example "b" for "/a/b". A path ending in
// a slash gives an empty segment, so the whole path is shown instead.
QString DuplicateFinderViewModel::targetName() const {
    if (!m_chosenFolder.isEmpty()) {
        const QString name = m_chosenFolder.section(QLatin1Char('/'), -1);
        return PathText::visibleName(name.isEmpty() ? m_chosenFolder : name);
    }
    return DuplicateScanTargets::rawValue(m_selectedTarget);
}

// False when no isSystemFolder check is provided or no folder has been searched yet.
bool DuplicateFinderViewModel::searchedSystemFolder() const {
    return m_deps.isSystemFolder && !m_searchedFolder.isEmpty() && m_deps.isSystemFolder(m_searchedFolder);
}

// Resolves the pick first. An empty result, or a folder that is not there, leaves the current
// target and its results unchanged.
void DuplicateFinderViewModel::chooseFolder(const QString& folder) {
    const QString resolved = m_deps.resolve ? m_deps.resolve(folder) : folder;
    if (resolved.isEmpty() || (m_deps.folderExists && !m_deps.folderExists(resolved))) {
        // A pick that cannot be searched is said, never dropped in silence.
        m_deps.services.toast(QStringLiteral("Folder Not Searched"),
                              PathText::inSentence(folder) +
                                  QStringLiteral(" was not searched: it is not a folder that is there to read."),
                              false);
        return;
    }
    // A valid pick replaces any preset target and starts a new scan at once.
    m_chosenFolder = resolved;
    emit selectedTargetChanged();
    scanDuplicates();
}

// One notice for list contents and one for everything derived from them, such as totals and the
// bottom bar.
void DuplicateFinderViewModel::changed() {
    emit groupsChanged();
    emit displayChanged();
}

DeletionMode DuplicateFinderViewModel::deletionMode() const { return m_deps.services.mode(); }

void DuplicateFinderViewModel::setSelectedTarget(DuplicateScanTarget target) {
    // Re-picking the current preset does nothing, unless a chosen folder was active; then the pick
    // clears the folder and rescans.
    if (target == m_selectedTarget && m_chosenFolder.isEmpty()) return;
    m_selectedTarget = target;
    m_chosenFolder.clear();
    emit selectedTargetChanged();
    scanDuplicates();
}

// Only the display changes; the groups, and the ticks in groups now hidden, stay as they are.
void DuplicateFinderViewModel::setSelectedTypeFilter(DuplicateFileTypeFilter filter) {
    if (filter == m_selectedTypeFilter) return;
    m_selectedTypeFilter = filter;
    emit selectedTypeFilterChanged();
    emit displayChanged();
}

// A group is judged by its first file's name only. An empty group is never shown.
QList<DuplicateGroup> DuplicateFinderViewModel::filteredGroups() const {
    QList<DuplicateGroup> shown;
    for (const DuplicateGroup& group : m_groups) {
        if (group.files.isEmpty()) continue;
        if (!DuplicateFileTypeFilters::matches(m_selectedTypeFilter, group.files.first().name)) continue;
        shown << group;
    }
    return shown;
}

QString DuplicateFinderViewModel::keptOutNote() const {
    return FilesScreenRules::duplicateKeptOutNote(m_ignoredCopies, m_linksUnread, m_secretSets, m_keptSets);
}

// Counts ticks in shown groups only, so ticks in groups hidden by the filter are not part of the
// total or the clean.
int DuplicateFinderViewModel::totalDuplicatesCount() const {
    int count = 0;
    for (const DuplicateGroup& group : filteredGroups())
        for (const ScannedItem& file : group.files)
            if (file.isSelected) ++count;
    return count;
}

qint64 DuplicateFinderViewModel::totalReclaimableBytes() const {
    qint64 total = 0;
    for (const DuplicateGroup& group : filteredGroups()) total += group.reclaimableBytes();
    return total;
}

// Sets ticks in every group, shown or not. Kept copies are never ticked whatever the rule.
void DuplicateFinderViewModel::applySmartSelectionRule(SmartSelectRule rule) {
    for (DuplicateGroup& group : m_groups) {
        const qsizetype n = group.files.size();
        // The copies come oldest first, and among equal dates the user's filed copy first: the
        // newest kept is the first of the copies as new as the last, so a tie keeps the filed one.
        qsizetype newest = n - 1;
        while (newest > 0 && group.files[newest - 1].dateModified == group.files[n - 1].dateModified) --newest;
        for (qsizetype j = 0; j < n; ++j) {
            bool select = false;
            switch (rule) {
                case SmartSelectRule::selectDuplicatesExceptOldest:
                // Select All shares Keep Oldest's rule: the first copy always stays unticked.
                case SmartSelectRule::selectAll: select = j != 0; break;
                case SmartSelectRule::selectDuplicatesExceptNewest: select = j != newest; break;
                case SmartSelectRule::deselectAll: select = false; break;
            }
            group.files[j].isSelected = select && !group.files[j].isKept();
        }
    }
    m_deps.services.play(Theme::SoundName::pop);
    changed();
}

// Flips one file's tick, found by group id and then file id. A kept copy can only end unticked.
void DuplicateFinderViewModel::toggleItemSelection(const QString& groupId, const QString& itemId) {
    for (DuplicateGroup& group : m_groups) {
        if (group.id != groupId) continue;
        for (ScannedItem& file : group.files) {
            if (file.id != itemId) continue;
            file.isSelected = !file.isSelected && !file.isKept();
            m_deps.services.play(Theme::SoundName::pop);
            changed();
            return;
        }
        // The search ends at the first group with the id, even when the file is not in it.
        return;
    }
}

void DuplicateFinderViewModel::revealInFileManager(const QString& path) const { m_deps.services.reveal(path); }

// An index out of range gives 0 files.
int DuplicateFinderViewModel::fileCount(int group) const {
    return group >= 0 && group < m_groups.size() ? int(m_groups[group].files.size()) : 0;
}

// Ignores bad indices and ticks that would not change, so no notice is sent for them.
void DuplicateFinderViewModel::setFileSelected(int group, int file, bool selected) {
    if (group < 0 || group >= m_groups.size()) return;
    QList<ScannedItem>& files = m_groups[group].files;
    if (file < 0 || file >= files.size()) return;
    selected = selected && !files[file].isKept();  // a kept copy is never ticked
    if (files[file].isSelected == selected) return;
    files[file].isSelected = selected;
    changed();
}

// Each scan takes a new ticket and clears the shown progress. A progress report from an older
// ticket is then dropped on arrival.
void DuplicateFinderViewModel::scanDuplicates() {
    const quint64 ticket = ++m_latestScan;
    m_progress = {};
    emit scanProgressChanged();
    m_deps.services.play(Theme::SoundName::pop);

    // A preset folder that is a link (~/Downloads -> /data/Downloads) is resolved here, once; the
    // walk below it follows no link and enters no other mount.
    QString folder = m_chosenFolder;
    if (folder.isEmpty()) {
        folder = m_deps.folderOf(m_selectedTarget);
        if (m_deps.resolve) {
            const QString resolved = m_deps.resolve(folder);
            if (!resolved.isEmpty()) folder = resolved;
        }
    }
    m_searchedFolder = folder;
    // Progress crosses to the main thread and is shown only while this scan is the newest.
    auto onProgress = [self = QPointer<DuplicateFinderViewModel>(this), ticket](const DuplicateScanProgress& progress) {
        postToMainThread(self, [ticket, progress](DuplicateFinderViewModel& vm) {
            // A report equal to the one shown is dropped too, so the screen is not rebuilt for
            // nothing.
            if (ticket != vm.m_latestScan || vm.m_progress == progress) return;
            vm.m_progress = progress;
            emit vm.scanProgressChanged();
        });
    };
    // A system folder holds nothing the finder may offer: it is not walked, and the screen says so.
    const bool systemFolder = searchedSystemFolder();
    m_scans.run([scan = m_deps.scan, folder, onProgress, systemFolder] {
                    // A system folder yields an empty result: no groups and every count zero.
                    return systemFolder ? DuplicatesFound{} : scan(folder, onProgress);
                },
                [this](DuplicatesFound found) {
                    // The result replaces the whole list, ticks included, and every kept-out
                    // count.
                    m_groups = std::move(found.groups);
                    m_ignoredCopies = found.ignoredCopies;
                    m_linksUnread = found.linksUnread;
                    m_secretSets = found.secretSets;
                    m_keptSets = found.keptSets;
                    m_lastScannedDate = QDateTime::currentDateTime();
                    changed();
                    emit lastScannedDateChanged();
                    m_deps.services.play(Theme::SoundName::complete);
                });
}

// Only groups whose every copy is ticked are touched, shown or hidden. In each one the first copy
// is unticked, so each such group leaves one copy in place.
void DuplicateFinderViewModel::keepOneCopyOfEachGroup() {
    // Never every copy: a group whose copies are all ticked keeps its first one.
    bool untickedKeeper = false;
    for (DuplicateGroup& group : m_groups) {
        if (group.files.isEmpty()) continue;
        const bool allSelected =
            std::all_of(group.files.begin(), group.files.end(), [](const ScannedItem& f) { return f.isSelected; });
        if (allSelected) {
            group.files.first().isSelected = false;
            untickedKeeper = true;
        }
    }
    if (untickedKeeper) changed();
}

void DuplicateFinderViewModel::cleanSelectedDuplicates() {
    if (isCleaning()) return;
    keepOneCopyOfEachGroup();
    // After the keepers are unticked, nothing may be left to remove.
    if (totalDuplicatesCount() == 0) return;
    if (deletionMode() == DeletionMode::permanentDelete) {
        // A permanent clean waits for the user's answer, which comes back through
        // cleanSelectedDuplicatesConfirmed.
        requestConfirmation();
        return;
    }
    cleanSelectedDuplicatesConfirmed();
}

void DuplicateFinderViewModel::cleanSelectedDuplicatesConfirmed(std::optional<platform::Consent> yes) {
    if (isCleaning()) return;
    // The keepers are unticked again here, since this can be reached straight from the
    // confirmation.
    keepOneCopyOfEachGroup();
    const QList<DuplicateGroup> shown = filteredGroups();
    const bool anySelected = std::any_of(shown.begin(), shown.end(), [](const DuplicateGroup& group) {
        return selection::countSelected(group.files) > 0;
    });
    if (!anySelected) return;
    const DeletionMode mode = deletionMode();
    // When forMode gives no way to delete for this mode and consent, no clean starts.
    const std::optional<ChosenDeletion> how = ChosenDeletion::forMode(mode, yes);
    if (!how) return;
    m_clean.start(
        [env = m_deps.environment, shown, mode, how = *how] {
            // The plan re-checks each file with isUnchanged and sameBytes. Files it leaves in
            // place are reported as changed rather than removed.
            const DuplicateCleanPlan plan = planDuplicateClean(shown, env.isUnchanged, env.sameBytes);
            CleanOutcome outcome;
            outcome.mode = mode;
            outcome.changed = plan.leftInPlace;
            env.removeStillListed(plan.toDelete, how, outcome);
            return outcome;
        },
        [this](const CleanOutcome& outcome) { finishClean(outcome); });
}

void DuplicateFinderViewModel::finishClean(const CleanOutcome& outcome) {
    // Removed files leave their groups, and groups left with fewer than two files disappear.
    dropGone(outcome.removed);
    // What a second try would meet the same way stays listed, unticked, saying why.
    const QHash<QString, QString> kept = keptReasons(outcome);
    // Files a retry would fail on the same way stay listed, each with its reason.
    for (DuplicateGroup& group : m_groups) recheck::keepRefused(group.files, kept, recheck::scannedItems());
    changed();
    // Scans that ran beside the clean saw copies it removed: a fresh one replaces them.
    m_scans.replaceStale([this] { scanDuplicates(); });
    m_deps.services.play(Theme::SoundName::hero);

    const int count = outcome.removedCount();
    // History records the clean only when bytes were actually freed.
    if (outcome.freedBytes > 0)
        m_deps.services.record("Duplicate Finder", outcome.freedBytes, count,
                               "Removed " + Formatters::counted(count, "duplicate file", "duplicate files"), "doc.on.doc.fill"_sym);
    const QString message = removedFilesMessage(outcome, "duplicate copy", "duplicate copies");
    // The last argument is true only when the clean left nothing behind.
    m_deps.services.toast(outcomeTitle("Duplicates", "Cleaned", outcome), message, outcome.leftCount() == 0);
    emit cleanFinished();
}

// --- The shell's commands ---------------------------------------------------------------------

// Select-all keeps every group's first file, its oldest copy, and selects the rest.
void DuplicateFinderViewModel::selectAll() {
    // Goes through setFileSelected, so kept copies stay unticked and each real change sends its
    // own notice. It covers every group, including hidden ones.
    for (int g = 0; g < groupCount(); ++g)
        for (int f = 0; f < fileCount(g); ++f) setFileSelected(g, f, f != 0);
}

void DuplicateFinderViewModel::deselectAll() {
    for (int g = 0; g < groupCount(); ++g)
        for (int f = 0; f < fileCount(g); ++f) setFileSelected(g, f, false);
}

void DuplicateFinderViewModel::scanOrRefresh() { scanDuplicates(); }

// The mode argument is not used: cleanSelectedDuplicates reads the mode from the services.
void DuplicateFinderViewModel::primaryAction(DeletionMode) {
    if (totalDuplicatesCount() >= 1) cleanSelectedDuplicates();
}

bool DuplicateFinderViewModel::hasWorkFor(Command command) const {
    switch (command) {
        case Command::selectAll: return !filteredGroups().isEmpty();
        case Command::deselectAll: return totalDuplicatesCount() >= 1;
        case Command::scanOrRefresh: return true;
        // The clean is offered only when something shown is ticked and no clean is already
        // running.
        case Command::primaryAction: return totalDuplicatesCount() >= 1 && !isCleaning();
    }
    return false;
}
