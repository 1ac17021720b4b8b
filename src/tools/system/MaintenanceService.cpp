// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/MaintenanceService.h"
#include "toolkit/CleanSentences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "core/PathText.h"
#include "core/RemovalAnnouncer.h"
#include "core/RemovalJournal.h"
#include "core/SafetyGuard.h"
#include "core/SafetyRules.h"
#include "platform/Locations.h"
#include "platform/files/TreeWalk.h"
#include "monitoring/processes/MemoryPurge.h"
#include "style/Formatters.h"

using namespace std::chrono_literals;

namespace {

// Where a user's tools live, in the order they are looked for.
const QStringList kToolFolders = {"/usr/bin", "/bin", "/usr/local/bin", "/usr/sbin", "/sbin"};

// Parts of a path that mark a tool's or a project's own folders: nothing below them is swept.
const QStringList kSweepExclusions = {"/.git", "/.venv", "/node_modules", "/.cargo"};

// Whether a path holds one of the excluded parts. The sweep asks it of each entry's name alone
// ("/" and the name), below a root that holds none: a part starts with "/", so a path holds one
// only where one of its names begins with it.
bool excludedFromSweep(const QString& path) {
    return std::any_of(kSweepExclusions.cbegin(), kSweepExclusions.cend(),
                       [&path](const QString& part) { return path.contains(part); });
}

QString missing(const QString& what) { return MaintenanceService::notAvailableText().chopped(1) + ": " + what + "."; }

// The tool's output shortened to a readable line.
QString summarise(const QByteArray& output) {
    QString text = QString::fromUtf8(output).simplified();
    if (text.size() > 240) text = text.left(237) + "...";
    return text;
}

}  // namespace

MaintenanceService::MaintenanceService(Environment environment) : m_env(std::move(environment)) {}

QString MaintenanceService::notAvailableText() { return QStringLiteral("Not available on this system."); }

MaintenanceOutcome MaintenanceService::executeTask(MaintenanceTaskID task, DeletionMode mode) {
    {
        QMutexLocker lock(&m_mutex);
        if (m_running.contains(task)) return MaintenanceOutcome::failure("This routine is already running.");
        m_running.insert(task);
    }
    const MaintenanceOutcome outcome = runRoutine(task, mode);
    QMutexLocker lock(&m_mutex);
    m_running.remove(task);
    return outcome;
}

MaintenanceOutcome MaintenanceService::runRoutine(MaintenanceTaskID task, DeletionMode mode) {
    switch (task) {
    case MaintenanceTaskID::flushDNS: return flushDNS();
    case MaintenanceTaskID::purgeRAM: return purgeRAM();
    case MaintenanceTaskID::rebuildSpotlight: return rebuildSearchIndex();
    case MaintenanceTaskID::rebuildLaunchServices: return rebuildDesktopDatabases();
    case MaintenanceTaskID::clearQuickLook: return clearThumbnails(mode);
    // The sweep lists what it removes and asks before removing for good: the screen runs it
    // through planSweep, sweepToTrash and sweepForGood, never unasked from here.
    case MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks:
        return MaintenanceOutcome::failure(QStringLiteral("The sweep lists what it removes first: run it from its card."));
    case MaintenanceTaskID::purgeFontCaches: return purgeFontCaches();
    // Simulator runtimes, the Mail envelope index, local backup snapshots and the periodic
    // scripts exist only on the other system; claiming success here would be false.
    case MaintenanceTaskID::cleanupXcodeSimulators:
    case MaintenanceTaskID::speedUpMail:
    case MaintenanceTaskID::purgeTimeMachineSnapshots:
    case MaintenanceTaskID::runPeriodicScripts: return MaintenanceOutcome::failure(notAvailableText());
    }
    return MaintenanceOutcome::failure(notAvailableText());
}

bool MaintenanceService::isAvailable(MaintenanceTaskID task) const {
    auto anyOf = [this](const QStringList& tools) {
        for (const QString& tool : tools)
            if (!locate(tool).isEmpty()) return true;
        return false;
    };
    switch (task) {
    case MaintenanceTaskID::flushDNS: return anyOf({"resolvectl", "systemd-resolve", "nscd"});
    case MaintenanceTaskID::rebuildSpotlight: return anyOf({"tracker3", "balooctl6", "balooctl"});
    case MaintenanceTaskID::rebuildLaunchServices: return anyOf({"update-desktop-database", "update-mime-database"});
    case MaintenanceTaskID::purgeFontCaches: return anyOf({"fc-cache"});
    case MaintenanceTaskID::purgeRAM:
    case MaintenanceTaskID::clearQuickLook:
    case MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks: return true;
    case MaintenanceTaskID::cleanupXcodeSimulators:
    case MaintenanceTaskID::speedUpMail:
    case MaintenanceTaskID::purgeTimeMachineSnapshots:
    case MaintenanceTaskID::runPeriodicScripts: return false;
    }
    return false;
}

QString MaintenanceService::locate(const QString& tool) const {
    for (const QString& folder : kToolFolders) {
        const QString candidate = folder + "/" + tool;
        if (m_env.programExists && m_env.programExists(candidate)) return candidate;
    }
    return {};
}

QString MaintenanceService::runTool(const QString& program, const QStringList& arguments,
                                    std::chrono::milliseconds timeout) const {
    const QString tool = QFileInfo(program).fileName();
    const platform::CommandResult result =
        m_env.run(platform::CommandRequest{program, arguments, platform::OutputMode::Merged, timeout, {}});
    if (result.timedOut)
        return tool + " did not finish within " +
               Formatters::counted(std::chrono::duration_cast<std::chrono::seconds>(timeout).count(), "second", "seconds") +
               ".";
    if (!result.started) return tool + " could not be started.";
    if (result.exitCode != 0) {
        const QString output = summarise(result.output);
        return QString("%1 failed (exit status %2)").arg(tool).arg(result.exitCode) +
               (output.isEmpty() ? QString(".") : ": " + output);
    }
    return {};
}

MaintenanceOutcome MaintenanceService::flushDNS() {
    // systemd-resolved's own tool, its older name, else the name service cache daemon.
    struct Flush {
        QString tool;
        QStringList arguments;
    };
    const QList<Flush> flushes = {{"resolvectl", {"flush-caches"}},
                                  {"systemd-resolve", {"--flush-caches"}},
                                  {"nscd", {"-i", "hosts"}}};
    for (const Flush& flush : flushes) {
        const QString program = locate(flush.tool);
        if (program.isEmpty()) continue;
        const QString problem = runTool(program, flush.arguments, 10s);
        if (!problem.isEmpty()) return MaintenanceOutcome::failure(problem);
        return MaintenanceOutcome::success("DNS resolver cache flushed successfully.");
    }
    return MaintenanceOutcome::failure(missing("no DNS cache service (resolvectl, systemd-resolve or nscd) is installed"));
}

MaintenanceOutcome MaintenanceService::purgeRAM() {
    // An unprivileged process cannot drop the kernel's caches; the purge only holds memory for a
    // moment so the kernel makes room, and the text says that, not a figure others freed too.
    const qint64 held = m_env.purgeMemory ? m_env.purgeMemory() : 0;
    if (held <= 0) return MaintenanceOutcome::failure(memory_purge::sentence(0));
    return MaintenanceOutcome::success(memory_purge::sentence(held));
}

MaintenanceOutcome MaintenanceService::rebuildSearchIndex() {
    struct Indexer {
        QString tool;
        QStringList arguments;
    };
    // The desktop's own indexer: GNOME's tracker, else KDE's baloo.
    const QList<Indexer> indexers = {{"tracker3", {"reset", "--filesystem"}},
                                     {"balooctl6", {"purge"}},
                                     {"balooctl", {"purge"}}};
    for (const Indexer& indexer : indexers) {
        const QString program = locate(indexer.tool);
        if (program.isEmpty()) continue;
        const QString problem = runTool(program, indexer.arguments, 60s);
        if (!problem.isEmpty()) return MaintenanceOutcome::failure(problem);
        return MaintenanceOutcome::success("Search re-indexing started for your files.");
    }
    return MaintenanceOutcome::failure(missing("no desktop search indexer is installed"));
}

MaintenanceOutcome MaintenanceService::rebuildDesktopDatabases() {
    struct Step {
        QString tool;
        QString place;  // in the user's data folder
        QString what;
    };
    const QList<Step> steps = {{"update-desktop-database", "applications", "Application database"},
                               {"update-mime-database", "mime", "File type database"}};
    const QString home = QDir::cleanPath(m_env.home);
    const QString data = m_env.dataFolder.isEmpty() ? home + "/.local/share" : m_env.dataFolder;
    int installed = 0;
    int rebuilt = 0;
    QStringList said;
    for (const Step& step : steps) {
        const QString program = locate(step.tool);
        if (program.isEmpty()) {
            said << step.what + " skipped: " + step.tool + " is not installed.";
            continue;
        }
        ++installed;
        const QString folder = data + "/" + step.place;
        if (!QFileInfo(folder).isDir()) {  // nothing of the user's to rebuild
            const QString shown = folder.startsWith(home + "/") ? "~" + folder.mid(home.size()) : folder;
            said << step.what + " skipped: there is no " + shown + " folder.";
            continue;
        }
        const QString problem = runTool(program, {folder}, 60s);
        if (!problem.isEmpty()) return MaintenanceOutcome::failure(problem);
        said << step.what + " rebuilt.";
        ++rebuilt;
    }
    if (installed == 0)
        return MaintenanceOutcome::failure(missing("neither update-desktop-database nor update-mime-database is installed"));
    // Every database skipped: the routine had nothing to rebuild, which is not a rebuild.
    if (rebuilt == 0) return MaintenanceOutcome::nothingToDo(Formatters::sentences(said));
    return MaintenanceOutcome::success(Formatters::sentences(said));
}

MaintenanceOutcome MaintenanceService::clearThumbnails(DeletionMode mode) {
    const QString& folder = m_env.thumbnailsFolder;
    QList<ScannedItem> items;
    const QByteArray folderBytes = PathText::exactBytes(QDir::cleanPath(folder));
    for (const platform::files::FolderEntry& entry : platform::files::readFolder(folderBytes).value_or(
             std::vector<platform::files::FolderEntry>{})) {
        const QByteArray native = folderBytes + '/' + QByteArray::fromStdString(entry.name);
        items << ScannedItem(PathText::exactText(native), 0, entry.kind == platform::files::EntryKind::Directory,
                             std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
        items.last().nativePath = native;
    }
    if (items.isEmpty()) return MaintenanceOutcome::nothingToDo(QStringLiteral("There are no preview thumbnails to clear."));
    QStringList paths;
    for (const ScannedItem& item : items) paths << item.path;
    CleanOutcome removal;
    removal.mode = mode;
    removal.take(paths, m_env.deleteThumbnails(items, mode));
    // Named after: what went where and how much, and what stayed.
    const QString cleared = clearedSentence(removal, QStringLiteral("preview thumbnails"));
    const int left = removal.leftCount();
    if (left > 0)
        return {false,
                Formatters::withSentences(cleared, {QString("%1 of %2 could not be removed: %3")
                                                        .arg(left)
                                                        .arg(Formatters::counted(items.size(), "thumbnail folder",
                                                                                 "thumbnail folders"),
                                                             namedLeft(removal))}),
                removal};
    return {true, cleared, removal};
}

MaintenanceOutcome MaintenanceService::purgeFontCaches() {
    const QString fcCache = locate("fc-cache");
    if (fcCache.isEmpty()) return MaintenanceOutcome::failure(missing("fc-cache is not installed"));
    const QString problem = runTool(fcCache, {"-r"}, 120s);
    if (!problem.isEmpty()) return MaintenanceOutcome::failure(problem);
    return MaintenanceOutcome::success("User font databases purged successfully.");
}

catalogue::AdmissionSource MaintenanceService::sweepAdmission(const SafetyGuard& guard) {
    return catalogue::AdmissionSource::perRun([&guard]() -> catalogue::AdmissionSource::Admission {
        return [&guard, context = guard.snapshot()](const QString& path) {
            // Only what the cleaning rules call disposable: an empty folder of the user's own (a
            // project not begun, a folder made for later) is theirs and stays.
            return !guard.isProtectedSystemPath(path, context) && guard.isSafeToDelete(path, context, false);
        };
    });
}

void MaintenanceService::judgeSweepBy(Environment& environment, const SafetyGuard& guard) {
    environment.admitSweepCandidate = sweepAdmission(guard);
    environment.beginRefusesUnreadBelow = [&guard]() -> std::function<bool(const QString&)> {
        return [&guard, context = guard.snapshot()](const QString& folder) {
            return guard.refusesUnreadNamesBelow(folder, context);
        };
    };
}

MaintenanceService::SweepVerdicts MaintenanceService::beginSweep() const {
    SweepVerdicts verdicts{m_env.admitSweepCandidate.beginRun(), {}};
    if (m_env.beginRefusesUnreadBelow) verdicts.refusesUnreadBelow = m_env.beginRefusesUnreadBelow();
    return verdicts;
}

namespace {

QString whatText(int folders, int links) {
    QStringList parts;
    if (folders > 0) parts << Formatters::counted(folders, QStringLiteral("empty folder"), QStringLiteral("empty folders"));
    if (links > 0) parts << Formatters::counted(links, QStringLiteral("broken link"), QStringLiteral("broken links"));
    return parts.join(QStringLiteral(" and "));
}

// A path short enough for a sentence: one deeper than a sentence holds keeps its first folders
// and its own name, with "…" for the folders between.
QByteArray sentencePath(const QByteArray& path) {
    constexpr qsizetype kHead = 64, kLong = 160;
    if (path.size() <= kLong) return path;
    const qsizetype headEnd = path.lastIndexOf('/', kHead);
    const qsizetype nameStart = path.lastIndexOf('/');
    if (headEnd <= 0 || nameStart <= headEnd) return path;
    return path.left(headEnd) + "/\xE2\x80\xA6" + path.mid(nameStart);
}

// A listing of entries as the card, the question and the result show them: each from its exact
// bytes (a name that is not UTF-8 shows the bytes it has, never a replacement character), made
// visible and isolated in the sentence, home-relative, at most a few; a folder that goes whole
// with what it holds is one entry, its top, with what goes with it counted.
QString namedPaths(const QList<platform::SweptEntry>& entries, const QString& home) {
    constexpr int kShown = 6;
    const QByteArray homeBytes = PathText::exactBytes(home) + '/';
    QStringList shown;
    for (const platform::SweptEntry& entry : entries.mid(0, kShown)) {
        const QByteArray path = entry.exactPath();
        QString named = PathText::inSentence(
            sentencePath(path.startsWith(homeBytes) ? QByteArray("~/") + path.mid(homeBytes.size()) : path));
        if (entry.foldersBelow + entry.linksBelow > 0)
            named += QStringLiteral(" (with the %1 in it)").arg(whatText(entry.foldersBelow, entry.linksBelow));
        shown << named;
    }
    QString text = shown.join(QStringLiteral(", "));
    if (entries.size() > kShown) text += QStringLiteral(" and %1 more").arg(entries.size() - kShown);
    return text;
}

QString missingText(const QList<MissingSweepFolder>& missing) {
    QString text;
    for (const MissingSweepFolder& folder : missing)
        text += folder.setTo.isEmpty()
                    ? QStringLiteral(" No %1 folder: it is set to your home folder, which is never swept.").arg(folder.name)
                    : QStringLiteral(" No %1 folder: it is set to %2, a folder that holds your home folder, which is "
                                     "never swept.")
                          .arg(folder.name, PathText::inSentence(folder.setTo));
    return text;
}

}  // namespace

platform::FolderSweepCounts MaintenanceService::sweepRoots(bool listOnly,
                                                        const std::function<bool(const QByteArray&)>& listed,
                                                        const SweepVerdicts& verdicts) const {
    platform::FolderSweepRules rules;
    rules.listOnly = listOnly;
    rules.wasListed = listed;
    rules.consider = [](const QString& name) { return !excludedFromSweep(QLatin1Char('/') + name); };
    // What goes is written down entry by entry in the record of the removal this sweep is part of
    // (which ends once the ledger holds its result), so a sweep cut short is still recorded.
    if (!listOnly) rules.progress = RemovalJournal::Clean::current();
    const QString home = QDir::cleanPath(m_env.home);
    QStringList roots;
    for (const QString& root : m_env.sweepRoots) roots << QDir::cleanPath(root);
    const bool hasRule = m_env.admitSweepCandidate.hasRule();
    rules.mayRemove = [hasRule, &admits = verdicts.admits, home, roots](const QString& path) {
        const QString clean = QDir::cleanPath(path);
        if (clean == home || roots.contains(clean)) return false;
        return hasRule && admits(path);
    };
    // Below a folder refused, what is reached through names no rule reads is refused unasked: the
    // home and the roots are above every such entry, and the guard answers for the rest.
    if (hasRule && verdicts.refusesUnreadBelow) {
        rules.refusesUnreadBelow = verdicts.refusesUnreadBelow;
        rules.readsName = [](const QString& name) { return SafetyRules::shapeRulesRead(name); };
    }
    platform::FolderSweepCounts all;
    for (const QString& root : std::as_const(roots)) {
        // The home folder, or a folder holding it, is never swept (a user folder set to the home
        // folder, or linked to it, is no user folder).
        if (platform::isHomeOrAboveIt(root, home) || excludedFromSweep(root)) continue;
        const platform::FolderSweepCounts counts = platform::sweepEmptyFoldersAndBrokenLinks(root, rules);
        all.folders += counts.folders;
        all.links += counts.links;
        all.entries += counts.entries;
        all.freedBytes += counts.freedBytes;
    }
    return all;
}

SweepPlan MaintenanceService::planSweep() const {
    // One sweep judges every candidate against the guard's context as it stands when the sweep begins.
    return {sweepRoots(true, {}, beginSweep()).entries, m_env.missingSweepFolders};
}

namespace {

// The empty folders and broken links the entries stand for.
int countOf(const QList<platform::SweptEntry>& entries) {
    int count = 0;
    for (const platform::SweptEntry& entry : entries) count += entry.count();
    return count;
}

}  // namespace

SweepResult MaintenanceService::sweepForGood(const SweepPlan& plan, const platform::Consent& yes) const {
    SweepResult result;
    if (!yes.covers(platform::IrreversibleAct::permanentDelete)) {
        result.stayed = plan.entries;
        result.left = countOf(plan.entries);
        return result;
    }
    // One admission run for the measure and the removal, judged against one context.
    const SweepVerdicts verdicts = beginSweep();
    // The entries shown, by their exact bytes, that stand now for what they were shown with: only
    // they go, a folder shown whole with what it holds.
    QSet<QByteArray> listed;
    qsizetype longestListed = 0;
    for (const platform::SweptEntry& now : sweepRoots(true, {}, verdicts).entries)
        if (plan.entries.contains(now)) {
            listed.insert(now.exactPath());
            longestListed = std::max(longestListed, now.exactPath().size());
        }
    // A path longer than every one listed is none of them: told without reading it whole, so the
    // removal's descent through a deep tree costs a comparison per folder, not a path.
    const platform::FolderSweepCounts counts = sweepRoots(
        false,
        [&listed, longestListed](const QByteArray& path) { return path.size() <= longestListed && listed.contains(path); },
        verdicts);
    result.folders = counts.folders;
    result.symlinks = counts.links;
    result.freedBytes = counts.freedBytes;
    QList<QByteArray> gone;
    for (const platform::SweptEntry& entry : counts.entries) {
        result.removed << entry;
        gone << entry.exactPath();
    }
    RemovalAnnouncer::shared().announce(gone);
    const QSet<QByteArray> went(gone.begin(), gone.end());
    for (const platform::SweptEntry& entry : plan.entries)
        if (!went.contains(entry.exactPath())) result.stayed << entry;
    result.left = std::max(0, countOf(plan.entries) - counts.folders - counts.links);
    return result;
}

SweepResult MaintenanceService::sweepToTrash(const SweepPlan& plan) const {
    SweepResult result;
    QList<ScannedItem> items;
    // Each entry is told apart by its exact bytes: two names that are not UTF-8 and read as one
    // text are two entries, each answered for itself.
    for (const platform::SweptEntry& entry : plan.entries) {
        items << ScannedItem(PathText::exactText(entry.exactPath()), 0, entry.isFolder, std::nullopt,
                             ScanCategoryID::systemJunk, SafetyLevel::safe, true);
        items.last().nativePath = entry.exactPath();
    }
    if (items.isEmpty()) return result;
    if (!m_env.trashSweepEntries) {
        result.stayed = plan.entries;
        result.left = countOf(plan.entries);
        return result;
    }
    const CleanResult cleaned = m_env.trashSweepEntries(items);
    result.freedBytes = cleaned.freedBytes;
    for (const platform::SweptEntry& entry : plan.entries) {
        const QString exact = PathText::exactText(entry.exactPath());
        const auto it = std::find_if(cleaned.itemResults.begin(), cleaned.itemResults.end(),
                                     [&](const CleanItemResult& r) { return r.path == exact; });
        const bool went = it != cleaned.itemResults.end() &&
                          (it->status == CleanItemStatus::removed || it->status == CleanItemStatus::removedWithFolder);
        if (!went) {
            result.stayed << entry;
            result.left += entry.count();
            continue;
        }
        // A folder listed whole went whole, with what it held.
        result.folders += entry.folders();
        result.symlinks += entry.links();
        result.removed << entry;
    }
    return result;
}

namespace {

// "2 empty folders and 1 broken link: ~/Downloads/a, …" for the entries of a plan.
QString listedText(const SweepPlan& plan) {
    int folders = 0;
    int links = 0;
    for (const platform::SweptEntry& entry : plan.entries) {
        folders += entry.folders();
        links += entry.links();
    }
    return whatText(folders, links) + QStringLiteral(": ") +
           namedPaths(plan.entries, platform::homeDirectory());
}

}  // namespace

QString MaintenanceService::planText(const SweepPlan& plan) {
    const QString text = plan.entries.isEmpty() ? QStringLiteral("Nothing to remove now.")
                                                : QStringLiteral("A run removes ") + listedText(plan) + QLatin1Char('.');
    return text + missingText(plan.missingFolders);
}

QString MaintenanceService::foundSinceShownText(int count) {
    return Formatters::counted(count, QStringLiteral("entry"), QStringLiteral("entries")) +
           QStringLiteral(" found since the list was shown %1 listed now and not removed: run the sweep again to remove %2.")
               .arg(Formatters::nounFor(count, QStringLiteral("is"), QStringLiteral("are")),
                    Formatters::nounFor(count, QStringLiteral("it"), QStringLiteral("them")));
}

QString MaintenanceService::questionTitle(const SweepPlan& plan) {
    int folders = 0;
    int links = 0;
    for (const platform::SweptEntry& entry : plan.entries) {
        folders += entry.folders();
        links += entry.links();
    }
    if (links == 0) return folders == 1 ? QStringLiteral("Delete Empty Folder?") : QStringLiteral("Delete Empty Folders?");
    if (folders == 0) return links == 1 ? QStringLiteral("Delete Broken Link?") : QStringLiteral("Delete Broken Links?");
    return QStringLiteral("Delete Empty Folders and Broken Links?");
}

QString MaintenanceService::declinedText() { return QStringLiteral("Kept at your answer: nothing was removed."); }

QString MaintenanceService::questionText(const SweepPlan& plan) {
    // What a link pointed to is lost with it; that is said only where a link goes.
    const bool links = std::any_of(plan.entries.begin(), plan.entries.end(),
                                   [](const platform::SweptEntry& entry) { return entry.links() > 0; });
    return Formatters::sentences({QStringLiteral("The sweep deletes permanently ") + listedText(plan),
                                  links ? QStringLiteral("A broken link cannot be made again once it is gone") : QString(),
                                  QStringLiteral("This cannot be undone")});
}

MaintenanceOutcome MaintenanceService::sweepOutcome(const SweepResult& result, bool toTrash) {
    const QString home = platform::homeDirectory();
    QString text = result.removed.isEmpty()
                       ? QStringLiteral("Nothing was removed.")
                       : (toTrash ? QStringLiteral("Moved to the Trash ") : QStringLiteral("Deleted permanently ")) +
                             whatText(result.folders, result.symlinks) + QStringLiteral(": ") +
                             namedPaths(result.removed, home) + QLatin1Char('.');
    // What stayed is named, as what went is: a sweep that kept some of its list is partly done.
    if (result.left > 0)
        text = Formatters::withSentences(
            text, {Formatters::counted(result.left, QStringLiteral("listed entry"), QStringLiteral("listed entries")) +
                   QStringLiteral(" stayed (changed since it was listed, refused or not removable)") +
                   (result.stayed.isEmpty() ? QString() : QStringLiteral(": ") + namedPaths(result.stayed, home))});
    // What went is in the ledger, with the bytes it held.
    CleanOutcome removal;
    removal.mode = toTrash ? DeletionMode::moveToTrash : DeletionMode::permanentDelete;
    for (const platform::SweptEntry& entry : result.removed) removal.removed << PathText::exactText(entry.exactPath());
    removal.freedBytes = result.freedBytes;
    return {result.left == 0, text, removal, result.removed.isEmpty() && result.left == 0};
}
