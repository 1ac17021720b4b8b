// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/InstalledSoftware.h"

#include <QFileInfo>

#include "tools/uninstaller/AppDiscoveryRules.h"

namespace {

// The name an AppImage's leftovers go by ("Obsidian" of Obsidian-1.4.16-x86_64.AppImage).
QString appImageName(const QString& path) { return appImageNameAndVersion(QFileInfo(path).fileName()).first; }

}  // namespace

InstalledClaims claimsOf(const InstalledSoftware& installed) {
    InstalledClaims claims;
    // Every launcher entry claims its data, hidden ones (NoDisplay, helpers) too; one starting an
    // AppImage claims by the AppImage's name as well.
    for (const platform::processes::DesktopEntry& entry : installed.launchers) {
        if (startsMissingAppImage(entry.program)) continue;
        claims.addIdentifier(entry.id);
        if (!entry.hidden) claims.addName(entry.name);
        if (hasAppImageExtension(entry.program) && QFileInfo(entry.program).isFile())
            claims.addName(appImageName(entry.program));
    }
    for (const QString& image : installed.appImages) claims.addName(appImageName(image));
    for (const InstalledAppInfo& bundle : installed.bundles) addClaimsOf(claims, bundle);
    if (installed.flatpaks)
        for (const platform::apps::FlatpakApp& flatpak : *installed.flatpaks) {
            claims.flatpakIds.insert(flatpak.id.toLower());
            claims.addIdentifier(flatpak.id);
        }
    for (const QString& package : installed.packages.installed) claims.addPackage(package);
    if (installed.snaps)
        for (const platform::apps::SnapPackage& snap : *installed.snaps) claims.addPackage(snap.name);
    return claims;
}

void addClaimsOf(InstalledClaims& claims, const InstalledAppInfo& app) {
    if (app.kind == InstallKind::userEntry && startsMissingAppImage(app.executablePath)) return;
    if (app.bundleIdentifier) claims.addIdentifier(*app.bundleIdentifier);
    claims.addName(app.name);
    if (app.kind == InstallKind::flatpak && app.bundleIdentifier) claims.flatpakIds.insert(app.bundleIdentifier->toLower());
    if (!app.packageName.isEmpty()) claims.addIdentifier(app.packageName);
    if (!app.programPackageName.isEmpty()) claims.addPackage(app.programPackageName);
    if (app.kind == InstallKind::appImage) claims.addName(appImageName(app.bundleURL));
}
