#include "tools/system/MaintenanceService.h"

#include <QDir>
#include <QFileInfo>

#include "core/SafetyGuard.h"
#include "monitoring/processes/MemoryPurge.h"
#include "style/Formatters.h"

using namespace std::chrono_literals;

namespace {

// Where a user's tools live, in the order they are looked for.
const QStringList kToolFolders = {"/usr/bin", "/bin", "/usr/local/bin", "/usr/sbin", "/sbin"};

// Parts of a path that mark a tool's or a project's own folders: nothing below them is swept.
const QStringList kSweepExclusions = {"/.git", "/.venv", "/node_modules", "/.cargo"};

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

MaintenanceOutcome MaintenanceService::executeTask(MaintenanceTaskID task) {
    {
        QMutexLocker lock(&m_mutex);
        if (m_running.contains(task)) return MaintenanceOutcome::failure("This routine is already running.");
        m_running.insert(task);
    }
    const MaintenanceOutcome outcome = runRoutine(task);
    QMutexLocker lock(&m_mutex);
    m_running.remove(task);
    return outcome;
}

MaintenanceOutcome MaintenanceService::runRoutine(MaintenanceTaskID task) {
    switch (task) {
    case MaintenanceTaskID::flushDNS: return flushDNS();
    case MaintenanceTaskID::purgeRAM: return purgeRAM();
    case MaintenanceTaskID::rebuildSpotlight: return rebuildSearchIndex();
    case MaintenanceTaskID::rebuildLaunchServices: return rebuildDesktopDatabases();
    case MaintenanceTaskID::clearQuickLook: return clearThumbnails();
    case MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks: {
        const SweepResult swept = cleanEmptyFoldersAndBrokenSymlinks();
        return MaintenanceOutcome::success(
            "Cleaned " + Formatters::counted(swept.folders, "empty folder", "empty folders") + " and " +
            Formatters::counted(swept.symlinks, "broken symlink", "broken symlinks") + ".");
    }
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
        QString place;  // below the home folder
        QString what;
    };
    const QList<Step> steps = {{"update-desktop-database", ".local/share/applications", "Application database"},
                               {"update-mime-database", ".local/share/mime", "File type database"}};
    int installed = 0;
    QStringList said;
    for (const Step& step : steps) {
        const QString program = locate(step.tool);
        if (program.isEmpty()) {
            said << step.what + " skipped: " + step.tool + " is not installed.";
            continue;
        }
        ++installed;
        const QString folder = m_env.home + "/" + step.place;
        if (!QFileInfo(folder).isDir()) {  // nothing of the user's to rebuild
            said << step.what + " skipped: there is no ~/" + step.place + " folder.";
            continue;
        }
        const QString problem = runTool(program, {folder}, 60s);
        if (!problem.isEmpty()) return MaintenanceOutcome::failure(problem);
        said << step.what + " rebuilt.";
    }
    if (installed == 0)
        return MaintenanceOutcome::failure(missing("neither update-desktop-database nor update-mime-database is installed"));
    return MaintenanceOutcome::success(said.join(' '));
}

MaintenanceOutcome MaintenanceService::clearThumbnails() {
    const QString& folder = m_env.thumbnailsFolder;
    QList<ScannedItem> items;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        items << ScannedItem(entry.filePath(), 0, entry.isDir() && !entry.isSymLink(), std::nullopt,
                             ScanCategoryID::systemJunk, SafetyLevel::safe, true);
    }
    if (items.isEmpty()) return MaintenanceOutcome::success("Preview thumbnail cache reset.");
    const CleanResult result = m_env.deleteThumbnails(items);
    const qsizetype left = result.failedItems.size() + result.refusedItems.size();
    if (left > 0)
        return MaintenanceOutcome::failure(
            QString("%1 of %2 could not be removed.")
                .arg(left)
                .arg(Formatters::counted(items.size(), "thumbnail folder", "thumbnail folders")));
    return MaintenanceOutcome::success("Preview thumbnail cache reset.");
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
            if (guard.isProtectedSystemPath(path, context)) return false;
            const QString clean = QDir::cleanPath(path);
            for (const QString& form : {clean, context.pathWithResolvedParent(clean)})
                for (const QString& entry : context.ignored)
                    if (form == entry || form.startsWith(entry + '/')) return false;
            return true;
        };
    });
}

SweepResult MaintenanceService::cleanEmptyFoldersAndBrokenSymlinks() const {
    platform::FolderSweepRules rules;
    rules.consider = [](const QString& path) {
        for (const QString& part : kSweepExclusions)
            if (path.contains(part)) return false;
        return true;
    };
    const QString home = QDir::cleanPath(m_env.home);
    QStringList roots;
    for (const QString& root : m_env.sweepRoots) roots << QDir::cleanPath(root);
    // One sweep judges every candidate against the guard's context as it stands when the sweep begins.
    const bool hasRule = m_env.admitSweepCandidate.hasRule();
    const catalogue::AdmissionSource::Admission admits = m_env.admitSweepCandidate.beginRun();
    rules.mayRemove = [hasRule, admits, home, roots](const QString& path) {
        const QString clean = QDir::cleanPath(path);
        if (clean == home || roots.contains(clean)) return false;
        return hasRule && admits(path);
    };
    SweepResult result;
    for (const QString& root : m_env.sweepRoots) {
        if (QDir::cleanPath(root) == home) continue;  // the home folder itself is never swept
        const platform::FolderSweepCounts counts = platform::sweepEmptyFoldersAndBrokenLinks(root, rules);
        result.folders += counts.folders;
        result.symlinks += counts.links;
    }
    return result;
}
