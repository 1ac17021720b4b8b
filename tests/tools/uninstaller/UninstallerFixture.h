// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixture machine for the uninstaller: a home with launcher entries, an AppImage, leftovers and
// decoys, a system launcher folder, and recorded answers of dpkg, dpkg-query, flatpak and apt-get
// from a fake command runner that also records every command it was asked to run. A test's desktop
// is a table of places (programs, launchers, home files) that `FixtureMachine::lay` puts down.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "support/TestEnvironment.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/VersionManagerTable.h"

namespace uninstallertest {

inline qint64 fixtureSize(const QString& path, qint64 = 0) {
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile()) return info.size();
    if (!info.isDir()) return 0;
    qint64 sum = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) sum += QFileInfo(it.next()).size();
    return sum;
}

struct FakeTools {
    QHash<QString, QString> owners;             // path -> package
    QString dpkgQuery;                          // recorded dpkg-query output
    QString flatpakList;                        // recorded flatpak list output; empty: flatpak missing
    QHash<QString, QString> aptSimulation;      // packages -> recorded `apt-get -s remove` output
    int removalExitCode = 0;
    bool pkexecPresent = true;
    QString dpkgStates;                         // recorded `dpkg-query -W -f=${db:Status-Abbrev}...`
    int dpkgStatesExitCode = 0;                 // how that query ends: not 0 when dpkg's records cannot be read
    QString snapList;                           // recorded `snap list`; null: snap missing
    QList<platform::CommandRequest> requests;

    platform::CommandResult answer(const platform::CommandRequest& request) {
        requests << request;
        platform::CommandResult result;
        result.started = true;
        result.exitCode = 0;
        const QString program = request.program;
        if (program == platform::apps::kDpkg) {
            QByteArray out;
            for (const QString& path : request.arguments.mid(1))
                if (owners.contains(path)) out += (owners.value(path) + ": " + path + "\n").toUtf8();
            result.output = out;
            result.exitCode = out.isEmpty() ? 1 : 0;
        } else if (program == platform::apps::kDpkgQuery) {
            const bool states = request.arguments.value(1).contains("Status-Abbrev");
            result.output = (states ? dpkgStates : dpkgQuery).toUtf8();
            if (states) result.exitCode = dpkgStatesExitCode;
        } else if (program == platform::apps::kSnap) {
            if (snapList.isNull()) return platform::CommandResult{};
            result.output = snapList.toUtf8();
        } else if (program == platform::apps::kFlatpak) {
            if (request.arguments.value(0) == "list") {
                if (flatpakList.isNull()) return platform::CommandResult{};
                result.output = flatpakList.toUtf8();
            } else {
                result.exitCode = removalExitCode;
            }
        } else if (program == platform::apps::kAptGet) {
            // Keyed by the packages named after "--", blank-separated ("vim-common vim").
            const QStringList named = request.arguments.mid(request.arguments.indexOf("--") + 1);
            result.output = aptSimulation.value(named.join(' ')).toUtf8();
        } else if (program == platform::apps::kPkexec) {
            if (!pkexecPresent) return platform::CommandResult{};
            result.output = request.arguments.join(' ').toUtf8();
            result.exitCode = removalExitCode;
        } else {
            return platform::CommandResult{};
        }
        return result;
    }
};

// The rows of a fixture desktop's table.
namespace desk {

// The launcher folders of the machine: the user's own, the system's, Flatpak's and snap's exports.
enum class Launchers { user, system, flatpak, snap };

struct Place {
    enum class Kind { program, launcher, homeFile, homeFolder, rootFile };
    Kind kind;
    QString where;      // below the machine root (programs, root files), the home, or a launcher's id
    QString text{};     // a launcher's keys or a root file's content; "{root}" and "{home}" are filled in
    qint64 bytes = 0;   // a home file's size
    QString package{};  // the Debian package dpkg names as the owner (programs and launchers)
    Launchers folder = Launchers::system;
};

// An executable below the machine root, owned by `package` when one is named.
inline Place program(const QString& underRoot, const QString& package = {}) {
    return {Place::Kind::program, underRoot, {}, 0, package};
}
// A launcher entry: `keys` follow "[Desktop Entry]" and "Type=Application".
inline Place launcher(Launchers folder, const QString& id, const QString& keys, const QString& package = {}) {
    return {Place::Kind::launcher, id, keys, 0, package, folder};
}
inline Place homeFile(const QString& relative, qint64 bytes) { return {Place::Kind::homeFile, relative, {}, bytes}; }
inline Place homeFolder(const QString& relative) { return {Place::Kind::homeFolder, relative}; }
inline Place rootFile(const QString& underRoot, const QString& text) { return {Place::Kind::rootFile, underRoot, text}; }

}  // namespace desk

class FixtureMachine {
public:
    testenv::ScratchDir root;
    FakeTools tools;
    QList<InstalledAppInfo> quitRequests;
    QList<bool> quitForced;
    bool appQuits = true;  // what the application does when asked politely
    QList<QPair<QStringList, DeletionMode>> deletions;

    QString home() const { return root / "home"; }
    QString systemApps() const { return root / "usr/share/applications"; }
    QString userApps() const { return home() + "/.local/share/applications"; }
    QString flatpakExports() const { return root / "var/lib/flatpak/exports/share/applications"; }
    QString snapApps() const { return root / "var/lib/snapd/desktop/applications"; }

    QString file(const QString& path, qint64 bytes, const QByteArray& text = {}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.isEmpty() ? QByteArray(bytes, 'x') : text);
        return path;
    }
    QString program(const QString& path) {
        file(path, 10);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString homeFile(const QString& relative, qint64 bytes) { return file(home() + "/" + relative, bytes); }
    QString entry(const QString& folder, const QString& id, const QString& body) {
        return file(folder + "/" + id + ".desktop", 0, "[Desktop Entry]\nType=Application\n" + body.toUtf8());
    }

    QString at(const QString& underRoot) const { return root / underRoot; }
    QString inHome(const QString& relative) const { return home() + "/" + relative; }
    QString launchers(desk::Launchers folder) const {
        switch (folder) {
        case desk::Launchers::user: return userApps();
        case desk::Launchers::system: return systemApps();
        case desk::Launchers::flatpak: return flatpakExports();
        case desk::Launchers::snap: return snapApps();
        }
        return {};
    }

    // Puts down every place of the table, in its order, and records the owners dpkg will name.
    void lay(const QList<desk::Place>& table) {
        using K = desk::Place::Kind;
        for (const desk::Place& place : table) {
            const QString text = QString(place.text).replace("{root}", root.path()).replace("{home}", home());
            QString path;
            switch (place.kind) {
            case K::program: path = program(at(place.where)); break;
            case K::launcher: path = entry(launchers(place.folder), place.where, text); break;
            case K::homeFile: path = homeFile(place.where, place.bytes); break;
            case K::homeFolder: QDir().mkpath(inHome(place.where)); break;
            case K::rootFile: path = file(at(place.where), 0, text.toUtf8()); break;
            }
            if (!place.package.isEmpty()) tools.owners.insert(path, place.package);
        }
    }

    UninstallerEnvironment environment() {
        UninstallerEnvironment env;
        env.home = home();
        env.userApplicationsFolder = userApps();
        env.flatpakExportFolders = {flatpakExports()};
        env.snapDesktopFolders = {snapApps()};
        env.snapRoot = root / "snap";
        env.snapFilesFolder = root / "var/lib/snapd/snaps";
        env.dpkgLog = root / "var/log/dpkg.log";
        env.applicationFolders = {userApps(), systemApps(), flatpakExports(), snapApps()};
        env.appImageFolders = {home() + "/Applications", home() + "/.local/bin"};
        env.bundleRoots = {root / "Applications", home() + "/Applications"};
        env.programSearchFolders = {root / "usr/bin"};
        env.flatpakInstallations = {home() + "/.local/share/flatpak", root / "var/lib/flatpak"};
        env.flatpakInstallationsConfig = root / "etc/flatpak/installations.d";
        env.pythonLibFolders = {home() + "/.local/lib"};
        env.pythonToolEnvironments = {home() + "/.local/share/pipx/venvs"};
        env.npmUserConfig = home() + "/.npmrc";
        env.npmPrefix = root / "usr/local";
        env.cargoPlaces = {{home() + "/.cargo"}, {home() + "/.cargo/config.toml", home() + "/.cargo/config"}};
        env.pnpmHomes = {home() + "/.local/share/pnpm"};
        env.sessionFiles = {{home() + "/.config/environment.d", root / "etc/environment.d"},
                            {home() + "/.profile", home() + "/.bash_profile", home() + "/.bash_login", home() + "/.zprofile"}};
        env.sessionStart = {{"PATH", root / "usr/bin"}, {"HOME", home()}};
        env.userProgramFolders = {home() + "/.local/bin", home() + "/.cargo/bin", home() + "/go/bin"};
        // The managers' own places below this home; none of their variables is set here.
        env.versionManagers = versionManagerTable(platform::BaseFolders::under(home()), [](const char*) { return QString(); });
        env.optFolders = {home() + "/opt", root / "opt"};
        env.ownExecutable = root / "usr/bin/harborstead";
        env.run = [this](const platform::CommandRequest& r) { return tools.answer(r); };
        env.measure = fixtureSize;
        env.admitLeftover = [](const QString&) { return true; };
        env.runningApplications = [](const QList<InstalledAppInfo>&) { return QHash<QString, RunningAppSample>{}; };
        env.quitApplication = [this](const InstalledAppInfo& app, const platform::Consent& yes,
                                     const std::optional<platform::Consent>& forceYes) {
            EXPECT_TRUE(yes.covers(platform::IrreversibleAct::uninstall));
            const bool force = forceYes && forceYes->covers(platform::IrreversibleAct::signalProcess);
            quitRequests << app;
            quitForced << force;
            return appQuits || force;
        };
        env.programExists = [this](const QString& program) {
            if (program == platform::apps::kPkexec) return tools.pkexecPresent;
            return program == platform::apps::kFlatpak || program == platform::apps::kSnap;
        };
        env.deleteItems = [this](const QList<ScannedItem>& items, DeletionMode mode) {
            // Stands in for the deletion engine: removes the files and reports what went.
            CleanResult result;
            result.mode = mode;
            QStringList paths;
            for (const ScannedItem& item : items) {
                paths << item.path;
                const bool removed = QFileInfo(item.path).isDir() ? QDir(item.path).removeRecursively()
                                                                  : QFile::remove(item.path);
                if (removed) {
                    result.freedBytes += item.size;
                    ++result.deletedCount;
                } else {
                    result.failedItems << item.path;
                }
            }
            deletions << qMakePair(paths, mode);
            return result;
        };
        env.now = [] { return QDateTime(QDate(2026, 12, 12), QTime(12, 0)); };
        return env;
    }
};

}  // namespace uninstallertest
