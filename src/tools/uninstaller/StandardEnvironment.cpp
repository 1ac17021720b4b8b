// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own wiring of the uninstaller engine: the user's home and launcher folders,
// the package tools through the platform's command runner, the size scanner, the shared safety
// guard, the running applications, the processes never quit, verified process signals and the
// deletion engine.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>

#include "core/PathText.h"
#include "core/SizeScanner.h"
#include "core/TrashEngine.h"
#include "monitoring/processes/ProcessEngine.h"
#include "platform/Locations.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/RunningApplications.h"
#include "platform/processes/SessionProcesses.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/VersionManagerTable.h"

namespace pp = platform::processes;

namespace {

// The application's own processes, as the running applications of this pass recognise them.
QList<pp::ProcessInfo> applicationProcesses(const InstalledAppInfo& app) {
    const auto all = pp::readAllProcesses();
    return processesOfApplication(all, app, pp::currentUserId(), pp::currentProcessId(), pp::runningApplications(all));
}

// Asks each of the application's processes to end, with the user's yes to the uninstall, and waits
// up to two seconds for them. Forces those still there only with the user's further yes to that.
// Every signal goes to a verified process (its start time checked again). True when none is left.
bool quitApplicationProcesses(const InstalledAppInfo& app, const platform::Consent& yes,
                              const std::optional<platform::Consent>& forceYes) {
    const auto processes = applicationProcesses(app);
    if (processes.isEmpty()) return true;
    auto stillThere = [&] {
        QList<pp::ProcessInfo> alive;
        for (const auto& process : processes)
            if (pp::processStartTicks(process.pid) == process.startTicks) alive << process;
        return alive;
    };
    for (const auto& process : processes) ProcessEngine::shared().quitProcess(process.pid, false, process.startTicks, yes);
    for (int i = 0; i < 20 && !stillThere().isEmpty(); ++i) QThread::msleep(100);
    if (!forceYes) return stillThere().isEmpty();
    for (const auto& process : stillThere())
        ProcessEngine::shared().quitProcess(process.pid, true, process.startTicks, *forceYes);
    for (int i = 0; i < 20 && !stillThere().isEmpty(); ++i) QThread::msleep(100);
    return stillThere().isEmpty();
}

}  // namespace

UninstallerEnvironment UninstallerEnvironment::standard() {
    UninstallerEnvironment env;
    env.home = platform::homeDirectory();
    env.baseFolders = platform::baseFolders(env.home);
    const QString dataHome = env.baseFolders.data;
    env.userApplicationsFolder = dataHome + "/applications";
    env.flatpakExportFolders = {dataHome + "/flatpak/exports/share/applications",
                                QStringLiteral("/var/lib/flatpak/exports/share/applications")};
    env.applicationFolders = pp::applicationFolders();
    for (const QString& folder : {env.userApplicationsFolder, QStringLiteral("/usr/local/share/applications"),
                                  QStringLiteral("/usr/share/applications")})
        if (!env.applicationFolders.contains(folder)) env.applicationFolders << folder;
    for (const QString& folder : env.flatpakExportFolders)
        if (!env.applicationFolders.contains(folder)) env.applicationFolders << folder;
    env.snapDesktopFolders = {QStringLiteral("/var/lib/snapd/desktop/applications")};
    for (const QString& folder : env.snapDesktopFolders)
        if (!env.applicationFolders.contains(folder)) env.applicationFolders << folder;
    env.appImageFolders = {env.home + "/Applications", env.home + "/.local/bin"};
    env.bundleRoots = {QStringLiteral("/Applications"), env.home + "/Applications"};
    env.programSearchFolders = pp::programSearchFolders();
    // The records of the other channels software comes by, where each tool keeps them unless its
    // own variable moves them.
    const auto variable = [](const char* name, const QString& otherwise) {
        const QString set = qEnvironmentVariable(name);
        return set.isEmpty() ? otherwise : set;
    };
    env.flatpakInstallations = {variable("FLATPAK_USER_DIR", dataHome + "/flatpak"),
                                variable("FLATPAK_SYSTEM_DIR", QStringLiteral("/var/lib/flatpak"))};
    env.flatpakInstallationsConfig = variable("FLATPAK_CONFIG_DIR", QStringLiteral("/etc/flatpak")) + "/installations.d";
    env.pythonLibFolders = {variable("PYTHONUSERBASE", env.home + "/.local") + "/lib"};
    env.pythonToolEnvironments = {variable("PIPX_HOME", dataHome + "/pipx") + "/venvs", env.home + "/.local/pipx/venvs",
                                  variable("UV_TOOL_DIR", dataHome + "/uv/tools")};
    // npm's prefix: its variable, else the user's .npmrc, else where npm installs globally by default.
    env.npmPrefix = variable("NPM_CONFIG_PREFIX", QString());
    env.npmUserConfig = env.npmPrefix.isEmpty() ? variable("NPM_CONFIG_USERCONFIG", env.home + "/.npmrc") : QString();
    if (env.npmPrefix.isEmpty()) env.npmPrefix = QStringLiteral("/usr/local");
    const QString cargoHome = variable("CARGO_HOME", env.home + "/.cargo");
    env.cargoPlaces.roots = {cargoHome, qEnvironmentVariable("CARGO_INSTALL_ROOT")};
    env.cargoPlaces.configFiles = {cargoHome + "/config.toml", cargoHome + "/config"};
    env.pnpmHomes = {variable("PNPM_HOME", dataHome + "/pnpm")};
    // The session's PATH: environment.d's folders (the user's first, each masking the next) and
    // the login shells' profiles, read from this program's own environment on.
    env.sessionFiles.environmentFolders = {env.baseFolders.config + "/environment.d", QStringLiteral("/etc/environment.d"),
                                           QStringLiteral("/run/environment.d"), QStringLiteral("/usr/local/lib/environment.d"),
                                           QStringLiteral("/usr/lib/environment.d")};
    env.sessionFiles.profiles = {env.home + "/.profile", env.home + "/.bash_profile", env.home + "/.bash_login",
                                 env.home + "/.zprofile"};
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    for (const QString& name : own.keys()) env.sessionStart.insert(name, own.value(name));
    env.sessionStart.insert(QStringLiteral("PATH"), env.programSearchFolders.join(u':'));
    // The base folders as this program settled them, whatever the environment held.
    for (const auto& [name, folder] : {std::pair{"XDG_CONFIG_HOME", env.baseFolders.config},
                                       std::pair{"XDG_DATA_HOME", env.baseFolders.data},
                                       std::pair{"XDG_CACHE_HOME", env.baseFolders.cache}})
        env.sessionStart.insert(QLatin1String(name), folder);
    const QString goPath = variable("GOPATH", env.home + "/go").section(':', 0, 0);
    env.userProgramFolders = {env.home + "/.local/bin", cargoHome + "/bin", variable("GOBIN", goPath + "/bin")};
    env.versionManagers = versionManagerTable(env.baseFolders, [](const char* name) { return qEnvironmentVariable(name); });
    env.optFolders = {env.home + "/opt", QStringLiteral("/opt")};
    env.ownExecutable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    env.run = platform::apps::systemCommandRunner();
    env.measure = [](const QString& path, qint64 maxItems) {
        return SizeScanner::shared().measureForRemoval(PathText::exactBytes(path), maxItems);
    };
    // Listed and ticked by the rule the removal applies, so nothing ticked is kept unsaid.
    env.admitLeftover = catalogue::AdmissionSource::leftoverRemoval();
    env.admitOwnFile = catalogue::AdmissionSource::chosenRemoval();
    env.runningApplications = [](const QList<InstalledAppInfo>& apps) {
        QHash<QString, RunningAppSample> samples;
        const auto all = pp::readAllProcesses();
        const auto running = pp::runningApplications(all);
        for (const InstalledAppInfo& app : apps) {
            RunningAppSample sample;
            for (const auto& process :
                 processesOfApplication(all, app, pp::currentUserId(), pp::currentProcessId(), running)) {
                ++sample.processes;
                sample.residentBytes += process.residentBytes;
            }
            if (sample.processes > 0) samples.insert(app.id, sample);
        }
        return samples;
    };
    env.quitApplication = quitApplicationProcesses;
    env.runsNow = [](const InstalledAppInfo& app) { return !applicationProcesses(app).isEmpty(); };
    env.runsSession = [](const InstalledAppInfo& app) {
        const auto processes = applicationProcesses(app);
        return std::any_of(processes.cbegin(), processes.cend(), [](const pp::ProcessInfo& process) {
            return pp::sessionProcessFinder().isProtected(process.pid);
        });
    };
    // The uninstall itself is what the user asked for, so the deletion engine applies only its
    // protected-place test; the engine has already passed each leftover through the guard as an
    // uninstall, and does so again just before handing it over.
    env.deleteItems = [](const QList<ScannedItem>& items, DeletionMode mode) {
        return TrashEngine::shared().cleanItems(items, mode, /*allowUserOverride=*/true, /*dryRun=*/false);
    };
    return env;
}
