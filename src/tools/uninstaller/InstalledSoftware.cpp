// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/InstalledSoftware.h"

#include <QFileInfo>

#include "core/PathText.h"
#include "tools/uninstaller/AppDiscoveryRules.h"

namespace pa = platform::apps;

namespace {

// The name an AppImage's leftovers go by ("Obsidian" of Obsidian-1.4.16-x86_64.AppImage).
QString appImageName(const QString& path) { return appImageNameAndVersion(QFileInfo(path).fileName()).first; }

// A launcher stands for its Flatpak or snap where one of those exported it, else for itself.
int launcherClaimant(InstalledClaims& claims, const platform::processes::DesktopEntry& entry,
                     const InstalledSoftware& installed) {
    // Without claimant tracking, no claimant is registered and -1 is returned; claimsOf still
    // passes that value on to every add call.
    if (!claims.tracksClaimants) return -1;
    // Flatpak export folders are tried before snap folders, and the first folder holding the entry
    // wins; a Flatpak claimant is keyed by the entry id itself.
    for (const QString& folder : installed.flatpakExportFolders)
        if (isInsideFolder(entry.filePath, folder)) return claims.addClaimant("flatpak", entry.id, "the Flatpak ", entry.id);
    for (const QString& folder : installed.snapDesktopFolders)
        if (isInsideFolder(entry.filePath, folder)) {
            // The snap's name is the id up to its first underscore: an entry id
            // "firefox_firefox.desktop" gives "firefox", so every launcher of one snap shares a
            // claimant.
            const QString snap = entry.id.section('_', 0, 0);
            return claims.addClaimant("snap", snap, "the snap ", snap);
        }
    // A hidden or nameless entry has no shown name to describe it by, so its claimant is described
    // by the entry's file path; both branches key by the entry id.
    if (entry.name.isEmpty() || entry.hidden)
        return claims.addClaimant("launcher", entry.id, "the launcher ", entry.filePath, true);
    return claims.addClaimant("launcher", entry.id, "the application ", entry.name, true);
}

// The names a Python distribution's folders go by: as written, and as pip normalises it ("yt_dlp"
// is also "yt-dlp").
QStringList pythonNames(const QString& name) {
    // The name is lower-cased with underscores and dots made dashes, then that form has its dashes
    // made underscores: "Yt_Dlp" gives Yt_Dlp, yt-dlp and yt_dlp, with the given spelling first.
    QString dashed = name.toLower();
    dashed.replace('_', '-').replace('.', '-');
    QString underscored = dashed;
    underscored.replace('-', '_');
    QStringList names{name, dashed, underscored};
    names.removeDuplicates();
    return names;
}

// The names a program's folders go by: its file name, and that before its first dot ("tool.py").
QStringList programNames(const QString& name) {
    // "tool.py" gives tool.py and tool; a name without a dot gives itself once after duplicates
    // are removed.
    QStringList names{name, name.section('.', 0, 0)};
    names.removeDuplicates();
    return names;
}

void addChannel(InstalledClaims& claims, const pa::ChannelReading& reading, const QString& channel,
                const QString& what, QStringList (*namesOf)(const QString&)) {
    // Each installed name gets a claimant keyed by what installedBy() returns, and every spelling
    // namesOf yields is claimed as a package name for it.
    for (const pa::InstalledName& installed : reading.names) {
        const QString by = installed.installedBy();
        const int who = claims.addClaimant(channel, by, what, by);
        for (const QString& name : namesOf(installed.name)) claims.addPackage(name, who);
    }
}

// Used for npm, pnpm and cargo, whose names are claimed exactly as read.
QStringList asIs(const QString& name) { return {name}; }

}  // namespace

std::optional<QSet<QString>> InstalledSoftware::flatpakIds() const {
    // Returns no set only when neither source is known complete; otherwise it returns the union of
    // the ids in the folders and those flatpak lists.
    if (!flatpakFolders.readWhole() && !flatpakList) return std::nullopt;
    QSet<QString> ids;
    for (const pa::InstalledName& deployed : flatpakFolders.names) ids.insert(deployed.name);
    if (flatpakList)
        for (const pa::FlatpakApp& app : *flatpakList) ids.insert(app.id);
    return ids;
}

InstalledClaims claimsOf(const InstalledSoftware& installed, bool namingClaimants) {
    InstalledClaims claims;
    claims.tracksClaimants = namingClaimants;
    // Every launcher entry claims its data, hidden ones (NoDisplay, helpers) too; one starting an
    // AppImage claims by the AppImage's name as well.
    for (const platform::processes::DesktopEntry& entry : installed.launchers) {
        // A launcher whose AppImage is gone stands for no installed application and claims
        // nothing.
        if (startsMissingAppImage(entry.program)) continue;
        const int who = launcherClaimant(claims, entry, installed);
        claims.addIdentifier(entry.id, who);
        // Hidden entries claim by id only; their name is not added.
        if (!entry.hidden) claims.addName(entry.name, who);
        // The AppImage's name is claimed only while the program is an existing file with the
        // AppImage extension.
        if (hasAppImageExtension(entry.program) && QFileInfo(entry.program).isFile())
            claims.addName(appImageName(entry.program), who);
    }
    for (const QString& image : installed.appImages)
        claims.addName(appImageName(image), claims.addClaimant("appimage", image, "the AppImage ", image, true));
    for (const InstalledAppInfo& bundle : installed.bundles) {
        const int who = claims.addClaimant("bundle", bundle.bundleURL, "the application ", bundle.bundleURL, true);
        if (bundle.bundleIdentifier) claims.addIdentifier(*bundle.bundleIdentifier, who);
        claims.addName(bundle.name, who);
    }
    // Skipped entirely when flatpakIds() returns none; an unreadable Flatpak channel is marked
    // below through flatpaksUnknown instead.
    if (const auto flatpaks = installed.flatpakIds())
        for (const QString& id : *flatpaks) claims.addFlatpak(id, claims.addClaimant("flatpak", id, "the Flatpak ", id));
    for (const QString& package : installed.packages.installed)
        claims.addPackage(package, claims.addClaimant("deb", package, "the package ", package));
    if (installed.snaps)
        for (const pa::SnapPackage& snap : *installed.snaps)
            claims.addSnap(snap.name, claims.addClaimant("snap", snap.name, "the snap ", snap.name));
    addChannel(claims, installed.pythonPackages, QStringLiteral("pip"), QStringLiteral("the pip package "), pythonNames);
    addChannel(claims, installed.pythonTools, QStringLiteral("pipx"), QStringLiteral("the pipx application "), pythonNames);
    addChannel(claims, installed.nodeModules, QStringLiteral("npm"), QStringLiteral("the npm package "), asIs);
    addChannel(claims, installed.pnpmModules, QStringLiteral("pnpm"), QStringLiteral("the pnpm package "), asIs);
    addChannel(claims, installed.cargoCrates, QStringLiteral("cargo"), QStringLiteral("the cargo crate "), asIs);
    // A version manager's install is keyed by owner and name joined with a colon, and its name
    // spellings are claimed as packages the way Python names are.
    for (const pa::InstalledName& installs : installed.versionManagers.names) {
        const int who = claims.addClaimant("manager", installs.owner + ':' + installs.name,
                                           "the " + installs.owner + " install ", installs.name);
        for (const QString& name : pythonNames(installs.name)) claims.addPackage(name, who);
    }
    for (const pa::InstalledName& program : installed.userPrograms.names + installed.pathPrograms.names) {
        // A program that is an AppImage (or a link to one) is that AppImage.
        const QFileInfo info(program.place);
        // A link is followed to its target; canonicalFilePath gives an empty string for a dangling
        // link, which then falls to the program claimant.
        const QString real = info.isSymLink() ? info.canonicalFilePath() : program.place;
        const int who = !real.isEmpty() && hasAppImageExtension(real)
                            ? claims.addClaimant("appimage", real, "the AppImage ", real, true)
                            : claims.addClaimant("program", program.place, "the program ", program.place, true);
        for (const QString& name : programNames(program.name)) claims.addPackage(name, who);
    }
    // A channel that could not be read claims whatever it could.
    for (const UnreadChannel& channel : installed.unread) {
        // Only a channel named exactly Flatpak marks Flatpaks unknown; every other unread channel,
        // dpkg or pip alike, marks package names unknown.
        if (channel.channel == QLatin1String("Flatpak")) claims.flatpaksUnknown = true;
        else claims.packagesUnknown = true;
    }
    return claims;
}

void addClaimsOf(InstalledClaims& claims, const InstalledAppInfo& app) {
    // As in claimsOf, a user launcher whose AppImage is missing adds no claim.
    if (app.kind == InstallKind::userEntry && startsMissingAppImage(app.executablePath)) return;
    if (app.bundleIdentifier) claims.addIdentifier(*app.bundleIdentifier);
    claims.addName(app.name);
    if (app.kind == InstallKind::flatpak && app.bundleIdentifier) claims.flatpakIds.insert(app.bundleIdentifier->toLower());
    if (!app.packageName.isEmpty()) claims.addIdentifier(app.packageName);
    if (!app.programPackageName.isEmpty()) claims.addPackage(app.programPackageName);
    // An AppImage also claims the name taken from its file name, as claimsOf does for the
    // AppImages it finds.
    if (app.kind == InstallKind::appImage) claims.addName(appImageName(app.bundleURL));
}

QSet<QString> claimantKeysOf(const InstalledAppInfo& app) {
    // An application without a bundle identifier gets an empty id in its launcher or Flatpak key.
    const QString id = app.bundleIdentifier.value_or(QString());
    QSet<QString> keys;
    switch (app.kind) {
        // Channel names and keys follow the pairs claimsOf passes to addClaimant.
        case InstallKind::flatpak: keys << claimantKey("flatpak", id); break;
        case InstallKind::snap: keys << claimantKey("snap", app.packageName); break;
        case InstallKind::debianPackage:
            keys << claimantKey("launcher", id);
            // A Debian application owns its launcher's claims and those of every package its
            // removal takes, including programPackageName and morePackages.
            for (const QString& package : app.debianPackages()) keys << claimantKey("deb", package);
            break;
        case InstallKind::appImage:
            keys << claimantKey("appimage", app.bundleURL);
            // An AppImage with a launcher also owns what that launcher claims; one without a
            // desktop file owns only the AppImage's claims.
            if (!app.desktopFilePath.isEmpty()) keys << claimantKey("launcher", id);
            break;
        case InstallKind::appBundle: keys << claimantKey("bundle", app.bundleURL); break;
        case InstallKind::userEntry:
        case InstallKind::unmanaged: keys << claimantKey("launcher", id); break;
    }
    return keys;
}
