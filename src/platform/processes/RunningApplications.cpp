// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/RunningApplications.h"

#include "platform/apps/AppIconLookup.h"
#include "platform/apps/PackageAnswers.h"
#include "platform/machine/KernelFiles.h"
#include "platform/processes/Shells.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <sys/stat.h>
#include <utility>

namespace platform::processes {

namespace {

// Programs that start other programs: an entry whose Exec is one of them says nothing about
// which process is the application, so it never claims a process.
bool isGenericLauncher(const QString& path) {
    static const QSet<QString> launchers = {
        QStringLiteral("env"),        QStringLiteral("flatpak"), QStringLiteral("snap"), QStringLiteral("xdg-open"),
        QStringLiteral("gtk-launch"), QStringLiteral("sudo"),    QStringLiteral("pkexec"),
    };
    return isShellProgram(path) || launchers.contains(QFileInfo(path).fileName());
}

}  // namespace

DesktopProgramIndex indexDesktopPrograms(const QList<DesktopEntry>& entries, const QStringList& searchFolders) {
    DesktopProgramIndex index;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DesktopEntry& entry = entries[i];
        if (entry.isApplication && !entry.hidden && !index.byId.contains(entry.id)) index.byId.insert(entry.id, i);
        // A terminal's launcher counts as any other: its program runs whatever window draws it.
        if (!entry.isApplication || entry.hidden) continue;
        const QString resolved = resolveProgram(entry.program, searchFolders);
        if (resolved.isEmpty()) continue;
        QString canonical = QFileInfo(resolved).canonicalFilePath();
        if (canonical.isEmpty()) canonical = resolved;
        if (isGenericLauncher(canonical) || isGenericLauncher(resolved)) continue;
        if (!index.byProgram.contains(canonical)) index.byProgram.insert(canonical, i);
    }
    return index;
}

QList<RunningApplication> findRunningApplications(const QList<ProcessInfo>& processes,
                                                  const QList<DesktopEntry>& entries, qint64 uid,
                                                  qint32 ownPid, const QStringList& searchFolders,
                                                  const DesktopIdOfProcess& desktopIdOf,
                                                  const ProgramOfProcess& programOf) {
    return findRunningApplications(processes, entries, indexDesktopPrograms(entries, searchFolders), uid, ownPid,
                                   desktopIdOf, programOf);
}

QString programRunBy(const ProcessInfo& process, const QString& procRoot) {
    const QString& executable = process.executablePath;
    if (executable.isEmpty() || !startsAnotherProgram(executable)) return executable;
    QStringList words = commandLine(process.pid, procRoot);
    if (words.isEmpty()) return executable;
    // The executable the kernel ran, not the name the process gave itself.
    words[0] = executable;
    const QString runs = programOfCommand(words);
    if (runs.isEmpty() || runs == executable) return runs;
    QString path = runs;
    if (!QDir::isAbsolutePath(path)) {
        // An interpreter finds a script named without a folder in its working folder.
        const QString folder = QFileInfo(procRoot + '/' + QString::number(process.pid) + "/cwd").symLinkTarget();
        if (folder.isEmpty()) return {};
        path = folder + '/' + path;
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

QList<RunningApplication> findRunningApplications(const QList<ProcessInfo>& processes,
                                                  const QList<DesktopEntry>& entries,
                                                  const DesktopProgramIndex& index, qint64 uid, qint32 ownPid,
                                                  const DesktopIdOfProcess& desktopIdOf,
                                                  const ProgramOfProcess& programOf) {
    const auto entryAt = [&entries](const QHash<QString, qsizetype>& positions, const QString& key) -> const DesktopEntry* {
        const auto found = positions.constFind(key);
        return found == positions.constEnd() || *found >= entries.size() ? nullptr : &entries[*found];
    };
    QHash<qint32, const ProcessInfo*> byPid;
    for (const ProcessInfo& process : processes) byPid.insert(process.pid, &process);
    QHash<qint32, const DesktopEntry*> matched;
    for (const ProcessInfo& process : processes) {
        if (process.uid != uid && process.pid != ownPid) continue;
        // Known by what it runs: an interpreter by its script, not by the interpreter every script shares.
        const QString runs = programOf && process.pid != ownPid ? programOf(process) : process.executablePath;
        if (const DesktopEntry* entry = runs.isEmpty() ? nullptr : entryAt(index.byProgram, runs)) {
            matched.insert(process.pid, entry);
        } else if (desktopIdOf && process.pid != ownPid) {
            if (const auto id = desktopIdOf(process))
                if (const DesktopEntry* named = entryAt(index.byId, *id)) matched.insert(process.pid, named);
        }
    }

    QList<RunningApplication> applications;
    for (const ProcessInfo& process : processes) {
        const DesktopEntry* entry = matched.value(process.pid);
        if (!entry && process.pid != ownPid) continue;
        if (entry) {
            // Belongs to an ancestor running the same entry (a browser's own helper processes)?
            bool nested = false;
            QSet<qint32> visited{process.pid};
            for (qint32 up = process.parentPid; up > 0 && !visited.contains(up); ) {
                visited.insert(up);
                if (matched.value(up) == entry) { nested = true; break; }
                const ProcessInfo* parent = byPid.value(up);
                if (!parent) break;
                up = parent->parentPid;
            }
            if (nested) continue;
        }
        RunningApplication app;
        app.pid = process.pid;
        app.startTicks = process.startTicks;
        if (entry) {
            app.bundleIdentifier = entry->id;
            if (!entry->name.isEmpty()) app.localizedName = entry->name;
            app.iconName = entry->icon;
        } else {
            app.bundleIdentifier = QStringLiteral("com.harborstead");
            app.localizedName = QStringLiteral("Harborstead");
        }
        applications.append(app);
    }
    return applications;
}

QHash<qint32, qint32> applicationOwners(const QList<ProcessInfo>& processes,
                                        const QList<RunningApplication>& applications) {
    QSet<qint32> applicationPids;
    for (const RunningApplication& app : applications) applicationPids.insert(app.pid);
    QHash<qint32, qint32> parentOf;
    for (const ProcessInfo& process : processes) parentOf.insert(process.pid, process.parentPid);

    QHash<qint32, qint32> owners;
    for (const ProcessInfo& process : processes) {
        if (applicationPids.contains(process.pid)) continue;
        QSet<qint32> visited{process.pid};
        for (qint32 up = process.parentPid; up > 0 && !visited.contains(up); up = parentOf.value(up, 0)) {
            visited.insert(up);
            if (applicationPids.contains(up)) {
                owners.insert(process.pid, up);
                break;
            }
        }
    }
    return owners;
}

namespace {

// The applications folders and every folder below them, each with its modification time (0 when
// missing). Adding, removing or renaming an entry (package managers and editors write by renaming)
// changes the time of the folder holding it; a new sub-folder changes its parent's.
using FolderStamps = QList<QPair<QString, qint64>>;

qint64 modifiedNanoseconds(const QString& folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) return 0;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

FolderStamps stampFolders(const QStringList& folders) {
    FolderStamps stamps;
    stamps.reserve(folders.size());
    for (const QString& folder : folders) stamps.append({folder, modifiedNanoseconds(folder)});
    return stamps;
}

QStringList foldersBelow(const QStringList& roots) {
    QStringList all = roots;
    for (const QString& root : roots) {
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) all.append(it.next());
    }
    return all;
}

struct EntrySnapshot {
    QMutex mutex;
    bool built = false;
    QStringList roots;          // the applications folders it was read from
    QStringList watched;        // those and the folders found below them then
    FolderStamps stamps;
    QList<DesktopEntry> entries;
    QHash<QString, QString> iconKeyById;
};

EntrySnapshot& snapshot() {
    static EntrySnapshot instance;
    return instance;
}

}  // namespace

QList<DesktopEntry> installedDesktopEntries() {
    EntrySnapshot& s = snapshot();
    const QStringList roots = applicationFolders();
    QMutexLocker locker(&s.mutex);
    // A few stats per pass; the entries are read again only when a folder changed.
    if (s.built && roots == s.roots && stampFolders(s.watched) == s.stamps) return s.entries;
    s.roots = roots;
    s.watched = foldersBelow(roots);
    s.stamps = stampFolders(s.watched);
    s.entries = readDesktopEntries(roots);
    QHash<QString, QString> keys;
    for (const DesktopEntry& entry : std::as_const(s.entries))
        if (!keys.contains(entry.id)) keys.insert(entry.id, entry.icon);
    s.iconKeyById = std::move(keys);
    s.built = true;
    return s.entries;
}

QString desktopIconKey(const QString& desktopId) {
    EntrySnapshot& s = snapshot();
    QMutexLocker locker(&s.mutex);
    return s.iconKeyById.value(desktopId);
}

std::optional<QString> desktopIdOfProcess(qint32 pid, const QString& procRoot) {
    // Read for every process first seen: plain reads, no file object per file.
    const QString folder = procRoot + '/' + QString::number(pid);
    if (const auto info = platform::machine::readKernelFile(folder + "/root/.flatpak-info", 64 << 10))
        if (auto id = platform::apps::parseFlatpakInfoApplication(*info)) return id;
    if (const auto cgroup = platform::machine::readKernelFile(folder + "/cgroup", 16 << 10))
        return platform::apps::parseCgroupApplicationId(*cgroup);
    return std::nullopt;
}

QList<RunningApplication> runningApplications(const QList<ProcessInfo>& processes) {
    // A process keeps its unit and sandbox for life: read each once per process identity.
    static QMutex mutex;
    static QHash<qint32, QPair<quint64, std::optional<QString>>> known;
    QMutexLocker locker(&mutex);
    QHash<qint32, QPair<quint64, std::optional<QString>>> current;
    const DesktopIdOfProcess idOf = [&](const ProcessInfo& process) {
        auto cached = known.constFind(process.pid);
        std::optional<QString> id;
        if (cached != known.constEnd() && cached->first == process.startTicks) id = cached->second;
        else id = desktopIdOfProcess(process.pid);
        current.insert(process.pid, {process.startTicks, id});
        return id;
    };
    // The entries' programs are resolved again only when the entries were read again (an
    // applications folder changed) or the search path changed, not on every pass.
    static QList<DesktopEntry> indexedEntries;
    static QStringList indexedFolders;
    static DesktopProgramIndex index;
    const QList<DesktopEntry> entries = installedDesktopEntries();
    const QStringList folders = programSearchFolders();
    if (entries.constData() != indexedEntries.constData() || entries.size() != indexedEntries.size() ||
        folders != indexedFolders) {
        index = indexDesktopPrograms(entries, folders);
        indexedEntries = entries;
        indexedFolders = folders;
    }
    // What a process runs is read from its command line only when its executable runs another
    // program, once per process identity and executable (an `exec` keeps the identity).
    struct KnownProgram {
        quint64 startTicks = 0;
        QString executable;
        QString runs;
    };
    static QHash<qint32, KnownProgram> knownPrograms;
    QHash<qint32, KnownProgram> currentPrograms;
    const ProgramOfProcess programOf = [&](const ProcessInfo& process) {
        if (process.executablePath.isEmpty() || !startsAnotherProgram(process.executablePath))
            return process.executablePath;
        auto cached = knownPrograms.constFind(process.pid);
        const bool same = cached != knownPrograms.constEnd() && cached->startTicks == process.startTicks &&
                          cached->executable == process.executablePath;
        const QString runs = same ? cached->runs : programRunBy(process);
        currentPrograms.insert(process.pid, {process.startTicks, process.executablePath, runs});
        return runs;
    };
    const auto found =
        findRunningApplications(processes, entries, index, currentUserId(), currentProcessId(), idOf, programOf);
    known = std::move(current);
    knownPrograms = std::move(currentPrograms);
    return found;
}

QIcon applicationIcon(const QString& desktopId) {
    // The theme, then hicolor and pixmaps by file: many entries name an icon no theme carries.
    const QString key = desktopIconKey(desktopId);
    return key.isEmpty() ? QIcon() : platform::apps::applicationIconForKey(key);
}

}  // namespace platform::processes
