// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/DeveloperCleanerViewModel.h"

#include "core/RemovalAnnouncer.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/NestedPaths.h"
#include "toolkit/SelectableList.h"

namespace {

// The name the developer cleaner's found caches are reported under.
const QString kCachesSource = QStringLiteral("developerCleaner");
// How a place the clean's admission keeps since the scan says so, as the list's note of what it left out.
const QString kNotOffered = QStringLiteral("Not offered: ");

}  // namespace

// Delegating constructor that takes its scan, clean, services and refusal query from
// Dependencies::standard(), so the screen works on the application's shared engine and services.
DeveloperCleanerViewModel::DeveloperCleanerViewModel(QObject* parent)
    : DeveloperCleanerViewModel(Dependencies::standard(), parent) {}

// Wires two outside sources of change before any scan runs: removals announced by other screens,
// and ignore-list rechecks. Because m_groups starts empty, a recheck that arrives before the first
// scan judges no paths.
DeveloperCleanerViewModel::DeveloperCleanerViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    // Removed paths arrive as bytes. They go through dropGone, which emits the list signals itself
    // and only when a row was really dropped.
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this,
            &DeveloperCleanerViewModel::dropRemovedPaths);
    // The recheck takes three parts in order: a function listing the paths to judge, the refusal
    // query from the dependencies, and a function applying the verdicts to the rows.
    m_clean.recheckOnIgnoreListChange({[this] {
                                           QStringList paths;
                                           // Every group is listed whatever tab is selected, so a
                                           // row hidden by the tab filter is judged as well.
                                           for (const DeveloperCacheGroup& group : m_groups) paths << recheck::pathsOf(group.items);
                                           return paths;
                                       },
                                       m_deps.refusedNow,
                                       [this](const QStringList& judged, const recheck::Refusals& refused, recheck::KeptRows& kept) {
                                           bool any = false;
                                           for (DeveloperCacheGroup& group : m_groups)
                                               any |= recheck::apply(group.items, judged, refused, kept, kNotOffered);
                                           // When no row changed, no signal is sent and no new
                                           // caches figure is reported, so the view does not
                                           // rebuild for a recheck that left every row as it was.
                                           if (!any) return;
                                           emit toolchainGroupsChanged();
                                           emit displayChanged();
                                           // Reported after the signals. The total counts only
                                           // offered rows, so rows that have just been kept lower
                                           // the figure reported under kCachesSource.
                                           m_deps.services.reportCaches(kCachesSource, totalToolchainsSize());
                                       }});
}

// Adapts the announcer's byte paths to dropGone. The returned flag is not needed here because
// dropGone emits on its own.
void DeveloperCleanerViewModel::dropRemovedPaths(const QList<QByteArray>& paths) { dropGone(paths); }

template <class Paths>
bool DeveloperCleanerViewModel::dropGone(const Paths& paths) {
    bool dropped = false;
    // Every group is visited, so a covered row listed in two groups leaves both of them.
    for (DeveloperCacheGroup& g : m_groups) dropped |= selection::dropCovered(g.items, paths);
    if (!dropped) return false;
    // A group is removed only once no row at all is left in it. A group whose rows are all kept
    // still has items and stays listed.
    m_groups.removeIf([](const DeveloperCacheGroup& g) { return g.items.isEmpty(); });
    emit toolchainGroupsChanged();
    emit displayChanged();
    // Returns true so that cleanGroup does not emit the same pair of signals a second time.
    return true;
}

void DeveloperCleanerViewModel::setSelectedTab(DevTabCategory tab) {
    // Choosing the tab that is already selected emits nothing.
    if (tab == m_selectedTab) return;
    m_selectedTab = tab;
    emit selectedTabChanged();
    emit displayChanged();
}

// Merges the rows of every group, keeps only the offered ones, then sizes them with distinctSize.
// A row that has been refused or rechecked as kept therefore never adds to the header, the
// reported figure or the Clean All guard.
qint64 DeveloperCleanerViewModel::totalToolchainsSize() const {
    QList<ScannedItem> all;
    for (const DeveloperCacheGroup& group : m_groups) all += group.items;
    return distinctSize(offered(all));
}

QString DeveloperCleanerViewModel::formattedTotalReclaimableSize() const {
    return Formatters::formatBytes(totalToolchainsSize());
}

// The "all" tab returns every group, including one that offers only kept rows, so it can show more
// groups than groupCount counts. For example, with three groups of which one is wholly kept, this
// returns three while groupCount(all) returns two.
QList<DeveloperCacheGroup> DeveloperCleanerViewModel::displayToolchainGroups() const {
    if (m_selectedTab == DevTabCategory::all) return m_groups;
    QList<DeveloperCacheGroup> shown;
    for (const DeveloperCacheGroup& group : m_groups)
        if (group.categoryType == m_selectedTab) shown << group;
    return shown;
}

int DeveloperCleanerViewModel::groupCount(DevTabCategory tab) const {
    // A tab counts what it offers: a group listed only for its kept rows offers nothing to clean.
    return int(std::count_if(m_groups.begin(), m_groups.end(), [tab](const DeveloperCacheGroup& g) {
        // "all" matches every category. A group still needs at least one offered row to count.
        return (tab == DevTabCategory::all || g.categoryType == tab) && !offered(g.items).isEmpty();
    }));
}

void DeveloperCleanerViewModel::loadFullScan() {
    m_refused.clear();  // the user's own scan offers everything again
    // Starts a scan without an afterPublish step.
    startScan();
}

// Static, and keeps the rows in their order. Rows marked kept are left out, and every clean and
// every total passes through this filter.
QList<ScannedItem> DeveloperCleanerViewModel::offered(const QList<ScannedItem>& items) {
    QList<ScannedItem> shown;
    for (const ScannedItem& item : items)
        if (!item.isKept()) shown << item;
    return shown;
}

// Applies m_refused again to every group, using kNotOffered as the note. The `|=` visits every
// group and reports whether any row changed.
bool DeveloperCleanerViewModel::keepRefused() {
    bool changed = false;
    for (DeveloperCacheGroup& group : m_groups)
        changed |= recheck::keepRefused(group.items, m_refused, recheck::scannedItems(kNotOffered));
    return changed;
}

// Replaces the list outright. m_refused is not reapplied and no caches figure is reported, unlike
// the path a scan takes.
void DeveloperCleanerViewModel::setGroups(const QList<DeveloperCacheGroup>& groups) {
    m_groups = groups;
    emit toolchainGroupsChanged();
    emit displayChanged();
}

void DeveloperCleanerViewModel::startScan(std::function<void()> afterPublish) {
    // The worker copies the scan function and never reaches `this`. Only the publish function
    // below touches the view model's state.
    m_scans.run(
        [scan = m_deps.scan] { return scan(); },
        [this](DeveloperScanOutput output) {
            // All three lists are replaced as a whole by the newest scan's results.
            m_groups = std::move(output.toolchainGroups);
            m_keptWhole = std::move(output.keptWhole);
            m_refusedPlaces = std::move(output.refused);
            // What a clean refused since the user's last scan stays kept in the new list.
            keepRefused();
            // Stamped when the result is published, not when the scan started.
            m_lastScannedDate = QDateTime::currentDateTime();
            emit toolchainGroupsChanged();
            emit displayChanged();
            emit lastScannedDateChanged();
            // Reported after keepRefused, so rows refused since the last user scan stay out of the
            // figure.
            m_deps.services.reportCaches(kCachesSource, totalToolchainsSize());
            m_deps.services.play(Theme::SoundName::pop);
        },
        std::move(afterPublish));
}

// Both values are stored before any signal goes out, so a slot reading either one sees the new
// pair. Each signal is emitted only when its own value changed. For example, a second call with
// (true, "Cleaning…") emits nothing.
void DeveloperCleanerViewModel::setPerformingAction(bool performing, const QString& message) {
    const bool flagChanged = performing != m_isPerformingAction;
    const bool messageChanged = message != m_actionMessage;
    m_isPerformingAction = performing;
    m_actionMessage = message;
    if (flagChanged) emit isPerformingActionChanged();
    if (messageChanged) emit actionMessageChanged();
}

void DeveloperCleanerViewModel::cleanGroup(const DeveloperCacheGroup& group) {
    // A group that lists only kept rows offers nothing, so cleaning it returns without starting a
    // clean.
    const QList<ScannedItem> items = offered(group.items);
    if (items.isEmpty()) return;
    // The deletion mode is read once, at start, so changing it while the clean runs does not
    // affect this clean.
    const DeletionMode mode = m_deps.services.mode();
    // The worker receives copies of the clean function, the rows and the mode, and does not touch
    // `this`.
    m_clean.start([clean = m_deps.clean, items, mode] { return clean(items, mode); },
                  [this, group](const CleanOutcome& outcome) {
                      // What is gone leaves every group that lists it; what went in part is
                      // listed with what is left of it, so the group, the header and Clean All
                      // follow what was removed.
                      // What the clean refused (a mount inside, the ignore list) stays listed as
                      // kept, saying why, out of its group's figure and what a clean takes.
                      bool lowered = keepRefused();
                      for (DeveloperCacheGroup& g : m_groups)
                          lowered |= selection::lowerByFreedInPart(g.items, outcome.freedInPart);
                      // If dropGone dropped a row, it has already emitted. Only when nothing was
                      // dropped but a row was kept or lowered are the signals sent here, so the
                      // view gets a single pair either way. For example, an outcome that removes
                      // nothing but partly frees one row emits here.
                      if (!dropGone(outcome.removed + outcome.goneWithFolder) && lowered) {
                          emit toolchainGroupsChanged();
                          emit displayChanged();
                      }
                      // A clean that freed no bytes leaves no entry in the history.
                      if (outcome.freedBytes > 0)
                          m_deps.services.record("Developer Cleaner", outcome.freedBytes, outcome.clearedCount(),
                                                 "Purged " + group.title + " build artifacts", "hammer.fill"_sym);
                      // Recording made every figure of found caches stale; what is still listed is
                      // this cleaner's, as a rescan under way would tell again.
                      m_deps.services.reportCaches(kCachesSource, totalToolchainsSize());
                      // The last argument is true only when the clean left nothing behind
                      // (leftCount() is 0).
                      m_deps.services.announce(outcomeTitle(group.title, "Cleaned", outcome),
                                               clearedSentence(outcome, "build artifacts") +
                                                   " Project files remain 100% untouched." + leftBehindSentence(outcome),
                                               outcome.leftCount() == 0);
                      // startScan is passed as the replacement, so a scan that began before this
                      // clean restarts instead of publishing rows the clean has removed.
                      m_scans.replaceStale([this] { startScan(); });
                      // Emitted last, once the list, the totals and the announcement are settled.
                      // The replacing rescan may still be running at this point.
                      emit cleanFinished();
                  });
}

void DeveloperCleanerViewModel::cleanAllDeveloperJunk() {
    // Does nothing when no offered byte is left or a clean is already under way. This is the same
    // test hasWorkFor applies to the primary action.
    if (totalToolchainsSize() < 1 || isCleaning()) return;
    const DeletionMode mode = m_deps.services.mode();
    QList<ScannedItem> all;  // items listed in two groups are cleaned once
    for (const DeveloperCacheGroup& group : m_groups) all += offered(group.items);
    // The busy state is set before the clean and cleared only in the rescan's afterPublish, so it
    // covers both the clean and the rescan that follows.
    setPerformingAction(true, "Cleaning developer build caches and SDK temporary files...");
    m_clean.start([clean = m_deps.clean, all, mode] { return clean(all, mode); },
                  [this](const CleanOutcome& outcome) {
                      if (outcome.freedBytes > 0)
                          m_deps.services.record("Developer Cleaner", outcome.freedBytes, outcome.clearedCount(),
                                                 "Cleaned all developer toolchains & build caches", "hammer.fill"_sym);
                      // Unlike cleanGroup, this does not update the list row by row. The rescan
                      // replaces the list, and its afterPublish runs once the new list is
                      // published.
                      startScan([this, outcome] {
                          // The empty message clears actionMessage together with the flag.
                          setPerformingAction(false, QString());
                          // The list is the rescan's now: what it left out is named in its note, not listed.
                          m_deps.services.announce(outcomeTitle("Developer Caches", "Cleaned", outcome),
                                                   clearedSentence(outcome, "temporary caches") +
                                                       " All project code is untouched." +
                                                       leftBehindSentence(outcome, LeftRows::asRescanned),
                                                   outcome.leftCount() == 0);
                          // Emitted only after the rescan has published, whereas cleanGroup emits
                          // before its replacing scan finishes.
                          emit cleanFinished();
                      });
                  });
}

// Passes the path straight to the tool services.
void DeveloperCleanerViewModel::revealInFileManager(const QString& path) const { m_deps.services.reveal(path); }

// --- The shell's commands ---------------------------------------------------------------------

void DeveloperCleanerViewModel::scanOrRefresh() { loadFullScan(); }
// The mode argument is not used, because cleanAllDeveloperJunk reads the mode from the services
// itself.
void DeveloperCleanerViewModel::primaryAction(DeletionMode) { cleanAllDeveloperJunk(); }
// Every command other than primaryAction always has work. primaryAction has work only with at
// least one offered byte and no clean under way, which mirrors the guard in cleanAllDeveloperJunk.
bool DeveloperCleanerViewModel::hasWorkFor(Command command) const {
    return command != Command::primaryAction || (totalToolchainsSize() >= 1 && !isCleaning());
}
