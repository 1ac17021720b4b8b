// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The uninstaller's engine: finds the installed applications with their leftovers, finds the
// leftovers of applications that are gone (also used by the smart scan), and removes one
// application by the way it was installed, then its ticked leftovers.
//
// Every operation blocks (it reads folders and waits for package tools): call it from a worker
// thread, never from the main thread. The engine keeps no state between calls.

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/CleanResult.h"
#include "core/DeletionMode.h"
#include "core/ScannedItem.h"
#include "core/SizeScanner.h"
#include "platform/Consent.h"
#include "platform/Locations.h"
#include "platform/apps/PackageTools.h"
#include "platform/apps/SessionVariables.h"
#include "platform/apps/UserPackages.h"
#include "platform/apps/VersionManagers.h"
#include "platform/processes/DesktopEntries.h"
#include "toolkit/AdmissionSource.h"
#include "tools/uninstaller/InstalledAppInfo.h"
#include "tools/uninstaller/InstalledSoftware.h"
#include "tools/uninstaller/LeftoverRules.h"
#include "tools/uninstaller/UninstallPlan.h"

// What of one application runs now, as its list row shows it: how many of its processes, and
// their resident memory.
struct RunningAppSample {
    int processes = 0;
    qint64 residentBytes = 0;
};

// What the engine reaches outside itself; the application uses standard(), tests their own.
struct UninstallerEnvironment {
    QString home;
    // Where the user's settings, data, caches and state are; the layout below `home` when its home
    // is empty.
    platform::BaseFolders baseFolders;
    platform::BaseFolders layout() const { return baseFolders.home.isEmpty() ? platform::BaseFolders::under(home) : baseFolders; }
    QStringList applicationFolders;     // launcher-entry folders, most important first
    QString userApplicationsFolder;     // this user's own launcher entries
    QStringList flatpakExportFolders;   // launcher entries Flatpak exports
    QStringList snapDesktopFolders;     // launcher entries snapd writes
    QString snapRoot = QStringLiteral("/snap");                     // /snap/<name>/<revision>
    QString snapFilesFolder = QStringLiteral("/var/lib/snapd/snaps");  // <name>_<revision>.snap
    QString dpkgLog = QStringLiteral("/var/log/dpkg.log");
    QStringList appImageFolders;        // where AppImages are kept
    QStringList bundleRoots;            // where ".app" bundles may be
    QStringList programSearchFolders;   // PATH
    // Where the desktop session sets its PATH (environment.d, the login shell's profiles) and the
    // variables it starts from (this program's own environment): the session's programs claim too.
    platform::apps::SessionFiles sessionFiles;
    QHash<QString, QString> sessionStart;
    // Where the other channels software comes by keep their records, read for what is installed;
    // a place left empty is not read.
    QStringList flatpakInstallations;    // the user's and the system's Flatpak installation folders
    QString flatpakInstallationsConfig;  // installations.d, whose .conf files name further installations
    QStringList pythonLibFolders;        // the user's site-packages: python*/site-packages below these
    QStringList pythonToolEnvironments;  // pipx's venvs and uv's tools, one environment per tool
    QString npmUserConfig;               // ~/.npmrc, which may set npm's global prefix
    QString npmPrefix;                   // npm's global prefix where the user's configuration sets none
    // cargo's install roots (its home, CARGO_INSTALL_ROOT) and configuration files; the folder
    // above each folder on the session's PATH is read as a root too (`cargo install --root`).
    platform::apps::CargoPlaces cargoPlaces;
    QStringList pnpmHomes;               // pnpm's home (PNPM_HOME), whose global folder it installs into
    QStringList userProgramFolders;      // ~/.local/bin, ~/.cargo/bin, ~/go/bin
    QList<platform::apps::VersionManager> versionManagers;  // nvm, pyenv, conda, Homebrew, gem... and their places
    QStringList optFolders;              // where tarballs are unpacked (~/opt, /opt), linked onto the PATH
    QString ownExecutable;              // this program: never listed
    platform::apps::CommandRunnerFunction run;
    // The bytes of a place over at most `maxItems` entries and, from the same walk, the first
    // credential it holds (the size scanner's measureForRemoval): a leftover holding one is listed
    // unticked with why, since removing it whole would take the credential with it.
    std::function<SizeScanner::RemovalMeasure(const QString& path, qint64 maxItems)> measure;
    // The rule leftovers are listed, ticked and removed by (the guard as for an uninstall, and what
    // `deleteItems` admits); one snapshot per scan or removal.
    catalogue::AdmissionSource admitLeftover;
    // The rule the removal's own files (a program, its launcher, its icons) are listed by: the
    // deletion engine's admission for what the user chose, which the removal applies to them; one
    // snapshot per scan or check. A file it keeps (one reached through a link) is never listed,
    // counted or named in the question.
    catalogue::AdmissionSource admitOwnFile;
    // What of each listed application runs now, by application id (absent when none of it runs),
    // from one reading of the process table: its processes found by the one rule the check before
    // the question, the quit and the inspector use too (processesOfApplication).
    std::function<QHash<QString, RunningAppSample>(const QList<InstalledAppInfo>& apps)> runningApplications;
    // Asks the application's own processes to end (verified ids), with the user's yes to the
    // uninstall; with their yes to forcing it too, forces those that did not. True when none of
    // them is left running.
    std::function<bool(const InstalledAppInfo& app, const platform::Consent& yes,
                       const std::optional<platform::Consent>& forceYes)>
        quitApplication;
    // Whether one of the application's processes is one that is never quit: a process the desktop
    // session runs on, this session's display server or an ancestor of this program (the terminal
    // it was started from).
    std::function<bool(const InstalledAppInfo& app)> runsSession;
    // Whether any of the application's own processes runs now (as quitApplication would find
    // them): the check before the question says so.
    std::function<bool(const InstalledAppInfo& app)> runsNow;
    // Whether a program a removal needs (pkexec, flatpak, snap) is there.
    std::function<bool(const QString& program)> programExists = [](const QString& program) {
        return QFileInfo(program).isExecutable();
    };
    // The deletion engine: removes the items in the mode; refused items stay.
    std::function<CleanResult(const QList<ScannedItem>& items, DeletionMode mode)> deleteItems;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    static UninstallerEnvironment standard();
};

struct UninstallResult {
    bool success = false;
    qint64 freedBytes = 0;
    QString error;  // present only on failure
    // The application did not quit when asked; nothing was removed. Forcing it may lose unsaved
    // work, so it is done only when the user agrees (uninstallApp again with force).
    bool stillRunning = false;
    QString note{};  // what the user should know beside success ("the program stays installed")
    // Ticked leftovers that stayed, each as "~/path (why)"; the note names them too.
    QStringList keptLeftovers{};
};

// What Linux records of software that is gone: packages removed but not purged or removed in
// dpkg's log (and not installed now), Flatpak ids with data but no installation, AppImages whose
// launcher points at a missing file, snaps with data but no installation. Names only.
struct RemovedSoftware {
    QStringList packages;
    QStringList flatpakIds;
    QStringList appImageNames;
    QStringList snapNames;
};

// The leftovers a removal kept (refused or failed), each as "~/path (why)", home shown as "~".
QStringList keptWithReasons(const CleanResult& result, const QString& home);

class AppUninstallerEngine {
public:
    static AppUninstallerEngine& shared();
    explicit AppUninstallerEngine(UninstallerEnvironment environment);

    // The applications a user sees in the launcher, plus AppImages and bundles, largest first.
    QList<InstalledAppInfo> scanInstalledApps() const;

    // Leftovers that belong to no installed application and can be attributed to one that is
    // gone, largest first; unselected. What is installed claims its folders by installedSoftware()
    // with, besides, what the applications of the uninstaller's list claim. `note`, when given,
    // receives what was not offered because a channel of installed software could not be read.
    QList<ScannedItem> scanOrphanedLeftovers(const QList<InstalledAppInfo>& installedApps, QString* note = nullptr) const;
    // The same by installedSoftware() alone: no sizes, no owner queries, no leftovers per
    // application, and the same claims. What the smart scan asks.
    QList<ScannedItem> scanOrphanedLeftovers(QString* note = nullptr) const;

    // What is installed, as both orphan searches and every application's own leftovers take their
    // claims from it: launcher entries, AppImages, bundles, Flatpaks, snaps, Debian packages, pip's
    // and pipx's, npm's and cargo's packages and the user's programs (each channel read once).
    InstalledSoftware installedSoftware() const;

    // The software Linux records as removed (see RemovedSoftware), from one pass over its records.
    RemovedSoftware removedSoftware() const;

    // Why the application cannot be removed from here (kind, owner, name, simulation, the tool),
    // or nothing when its removal can go ahead. Asks nothing that needs a password.
    std::optional<QString> removalObstacle(const InstalledAppInfo& app) const;
    // What removing the application takes and by which tool: what its question says and its
    // removal does.
    UninstallPlan plan(const InstalledAppInfo& app) const;
    // The same with its obstacle found (it asks the package tools): what a screen knows before it
    // asks the question, so an uninstall is never offered, confirmed and then refused.
    UninstallPlan checkedPlan(const InstalledAppInfo& app) const;

    // Plans the removal first; only when it can go ahead, and only when the removal takes the
    // program itself (not a launcher of it), asks the application to quit (forcing it only with the
    // user's further yes to that; never one that runs this session), removes it the way it was
    // installed and, only once it is gone, its ticked leftovers. The bytes are those really
    // removed. Only with the user's yes to the uninstall.
    UninstallResult uninstallApp(const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes,
                                 const std::optional<platform::Consent>& forceQuitYes = std::nullopt) const;

    // Why the leftover at `path` cannot be removed whole: an entry in it that stays for this user
    // (marked immutable or append-only, in a folder they cannot change), a folder of another volume
    // mounted in it, one that cannot be read. Read before the question, so that it is unticked
    // with why, and again just before the removal, so that a leftover goes whole or not at all.
    // Nothing when it can go.
    std::optional<QString> leftoverObstacle(const QString& path) const;

    // Removes leftovers (an application's or orphans) through the deletion engine after the
    // guard's uninstall check and the leftover's own obstacles, read again just before; refused
    // items are reported, not removed.
    CleanResult removeLeftovers(const QList<ScannedItem>& items, DeletionMode mode) const;

    // The leftover search for one application (exposed for the smart scan and tests).
    QList<ScannedItem> findLeftovers(const std::optional<QString>& identifier, const QString& appName) const;
    // The same within a run already begun, judging with that run's admission.
    QList<ScannedItem> findLeftovers(const std::optional<QString>& identifier, const QString& appName,
                                     const catalogue::AdmissionSource::Admission& admits) const;

    const UninstallerEnvironment& environment() const { return m_env; }

private:
    UninstallResult removeApplication(const InstalledAppInfo& app, DeletionMode mode) const;
    RemovedSoftware removedSoftware(const InstalledSoftware& installed) const;
    QList<ScannedItem> orphansFor(const InstalledSoftware& installed, const InstalledClaims& claims, QString* note) const;
    QList<InstalledAppInfo> appBundles() const;

    UninstallerEnvironment m_env;
};
