// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/AppDiscoveryRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "platform/files/OutsideFile.h"
#include "tools/uninstaller/InstalledAppInfo.h"

std::pair<QString, std::optional<QString>> appImageNameAndVersion(const QString& fileName) {
    QString base = fileName;
    if (hasAppImageExtension(base)) base.chop(QStringLiteral(".AppImage").size());
    // The first "-" or "_" followed by a digit starts the version; an architecture may follow it.
    static const QRegularExpression versionStart(QStringLiteral("[-_](v?\\d[^-_]*)"));
    const auto match = versionStart.match(base);
    if (!match.hasMatch() || match.capturedStart() == 0) return {base, std::nullopt};
    QString version = match.captured(1);
    if (version.startsWith('v')) version.remove(0, 1);
    return {base.left(match.capturedStart()), version};
}

bool hasAppImageExtension(const QString& path) { return path.endsWith(QLatin1String(".AppImage"), Qt::CaseInsensitive); }

bool startsMissingAppImage(const QString& program) {
    return QDir::isAbsolutePath(program) && hasAppImageExtension(program) && !QFileInfo::exists(program);
}

bool isGoneProgram(const QString& program) { return QDir::isAbsolutePath(program) && platform::files::isAbsent(program); }

bool isInsideFolder(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    return cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + '/');
}

bool isHarborsteadItself(const QString& name, const QString& identifier, const QString& program,
                         const QString& ownExecutable) {
    if (!ownExecutable.isEmpty() && program == ownExecutable) return true;
    if (name.startsWith(QLatin1String("Harborstead"))) return true;
    const QString id = identifier.toLower();
    return id == QLatin1String("ruz.odovuverovu.ver") || id == QLatin1String("com.harborstead") ||
           id.contains(QLatin1String("harborstead"));
}

QList<platform::processes::ProcessInfo> processesOfApplication(const QList<platform::processes::ProcessInfo>& processes,
                                                               const InstalledAppInfo& app, qint64 uid, qint32 ownPid) {
    QList<platform::processes::ProcessInfo> matching;
    QStringList executables;
    if (!app.executablePath.isEmpty()) executables << app.executablePath;
    if (app.kind == InstallKind::appImage) executables << app.bundleURL;
    if (executables.isEmpty()) return matching;
    for (const auto& process : processes) {
        if (process.pid <= 1 || process.pid == ownPid || process.uid != uid) continue;
        if (process.executablePath.isEmpty()) continue;
        if (executables.contains(process.executablePath)) matching << process;
    }
    return matching;
}

namespace {

QList<platform::processes::ProcessInfo> processesOfOneLauncher(
    const QList<platform::processes::ProcessInfo>& processes, const InstalledAppInfo& app, qint64 uid, qint32 ownPid,
    const QList<platform::processes::RunningApplication>& running) {
    QList<platform::processes::ProcessInfo> found = processesOfApplication(processes, app, uid, ownPid);
    // The application's own processes are those the desktop recognised by its id, and an
    // AppImage's own, each with what it started: an AppImage's process only mounts the image and
    // runs its program below it, so quitting that one alone would leave the program running. What
    // it started that is an application of its own (a browser it opened) stays that one's. A
    // package's program is not taken with what it started: that program may be a shell or an
    // interpreter the user's other work runs under.
    QSet<qint32> roots;
    QList<platform::processes::RunningApplication> applications = running;
    for (const auto& process : found) {
        if (app.kind != InstallKind::appImage) break;
        roots.insert(process.pid);
        platform::processes::RunningApplication root;
        root.pid = process.pid;
        root.startTicks = process.startTicks;
        if (!applications.contains(root)) applications << root;
    }
    if (app.bundleIdentifier)
        for (const auto& application : running)
            if (application.bundleIdentifier == app.bundleIdentifier && application.pid != ownPid)
                roots.insert(application.pid);
    if (roots.isEmpty()) return found;
    const QHash<qint32, qint32> owners = platform::processes::applicationOwners(processes, applications);
    for (const auto& process : processes) {
        if (process.pid <= 1 || process.pid == ownPid || process.uid != uid) continue;
        const bool own = roots.contains(process.pid) || roots.contains(owners.value(process.pid));
        if (own && !found.contains(process)) found << process;
    }
    return found;
}

}  // namespace

QList<platform::processes::ProcessInfo> processesOfApplication(
    const QList<platform::processes::ProcessInfo>& processes, const InstalledAppInfo& app, qint64 uid, qint32 ownPid,
    const QList<platform::processes::RunningApplication>& running) {
    QList<platform::processes::ProcessInfo> found = processesOfOneLauncher(processes, app, uid, ownPid, running);
    for (const LauncherProgram& other : app.otherLaunchers) {
        InstalledAppInfo launcher;
        launcher.name = other.name;
        launcher.executablePath = other.executablePath;
        launcher.bundleURL = other.bundleURL;
        launcher.bundleIdentifier = other.bundleIdentifier;
        launcher.kind = other.kind;
        for (const auto& process : processesOfOneLauncher(processes, launcher, uid, ownPid, running))
            if (!found.contains(process)) found << process;
    }
    return found;
}
