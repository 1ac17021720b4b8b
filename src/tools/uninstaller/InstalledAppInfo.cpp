// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/InstalledAppInfo.h"

#include "style/Formatters.h"

// Every kind is listed; the closing return applies only to a value outside the enum, which is
// treated as taking the program.
bool removalTakesTheProgram(InstallKind kind) {
    switch (kind) {
        case InstallKind::debianPackage:
        case InstallKind::flatpak:
        case InstallKind::snap:
        case InstallKind::appImage:
        case InstallKind::appBundle:
            return true;
        case InstallKind::userEntry:
        case InstallKind::unmanaged:
            return false;
    }
    return true;
}

qint64 InstalledAppInfo::supportFilesSize() const {
    qint64 sum = 0;
    // Counts every leftover, ticked or not, so totalSize and formattedSupportSize stay the same
    // when a leftover is unticked.
    for (const ScannedItem& item : leftovers) sum += item.size;
    return sum;
}

qint64 InstalledAppInfo::selectedLeftoversSize() const {
    qint64 sum = 0;
    for (const ScannedItem& item : leftovers)
        if (item.isSelected) sum += item.size;
    return sum;
}

QString InstalledAppInfo::formattedTotalSize() const { return Formatters::formatBytes(totalSize()); }
QString InstalledAppInfo::formattedFootprint() const { return Formatters::formatBytes(appSize); }
QString InstalledAppInfo::formattedSupportSize() const { return Formatters::formatBytes(supportFilesSize()); }

QString InstalledAppInfo::lastUsedString(const QDateTime& now) const {
    // With no last-used date, neverRan picks between the two texts; a present date wins even when
    // neverRan is set.
    if (!lastUsedDate) return neverRan ? QStringLiteral("Never") : QStringLiteral("Recently installed");
    return "Used " + Formatters::formatRelativeDate(*lastUsedDate, now);
}

QString InstalledAppInfo::sourceDescription() const {
    switch (kind) {
        case InstallKind::debianPackage:
            // The package count goes to nounFor with the singular and plural labels, then the
            // names follow joined by "and": vim-common and vim read "Debian packages vim-common
            // and vim".
            return Formatters::nounFor(debianPackages().size(), QStringLiteral("Debian package "), QStringLiteral("Debian packages ")) +
                   debianPackages().join(" and ");
        case InstallKind::flatpak: return flatpakSystemWide ? "Flatpak (all users)" : "Flatpak (this user)";
        case InstallKind::snap: return "Snap " + packageName;
        case InstallKind::appImage: return QStringLiteral("AppImage (Third-Party)");
        case InstallKind::userEntry: return QStringLiteral("Launcher entry of this user");
        case InstallKind::appBundle: return QStringLiteral("Application bundle (Third-Party)");
        case InstallKind::unmanaged: return QStringLiteral("Installed outside a package manager");
    }
    return {};
}

QString InstalledAppInfo::originName() const {
    switch (kind) {
        case InstallKind::debianPackage: return QStringLiteral("Debian package");
        case InstallKind::flatpak: return QStringLiteral("Flatpak");
        case InstallKind::snap: return QStringLiteral("Snap");
        case InstallKind::appImage: return QStringLiteral("AppImage");
        case InstallKind::userEntry: return QStringLiteral("Launcher");
        case InstallKind::appBundle: return QStringLiteral("Third-Party");
        case InstallKind::unmanaged: return QStringLiteral("Unpackaged");
    }
    return {};
}

bool isUnusedOverSixMonths(const std::optional<QDateTime>& lastUsed, const QDateTime& now) {
    if (!lastUsed) return false;
    // Counts calendar days between the two dates, with time of day ignored: a date 180 days back
    // is not over, and 181 days back is.
    return lastUsed->date().daysTo(now.date()) > 180;
}

QStringList InstalledAppInfo::debianPackages() const {
    QStringList packages;
    // Empty for every other kind.
    if (kind != InstallKind::debianPackage) return packages;
    if (!packageName.isEmpty()) packages << packageName;
    // The launcher's package comes first, then the program's, then morePackages, with empties and
    // repeats dropped: vim-common, vim and {vim, vim-gtk3} give vim-common, vim, vim-gtk3.
    if (!programPackageName.isEmpty() && programPackageName != packageName) packages << programPackageName;
    for (const QString& more : morePackages)
        if (!more.isEmpty() && !packages.contains(more)) packages << more;
    return packages;
}

QString InstalledAppInfo::removalIdentity() const {
    switch (kind) {
        case InstallKind::debianPackage: {
            QStringList packages = debianPackages();
            // Sorted so that the identity does not depend on which launcher named which package
            // first: both orders of vim and vim-common give "deb:vim vim-common".
            packages.sort();
            return "deb:" + packages.join(' ');
        }
        case InstallKind::flatpak:
            // System-wide and per-user installs of one Flatpak id are separate removals.
            return QString("flatpak:") + (flatpakSystemWide ? "system:" : "user:") + bundleIdentifier.value_or(QString());
        case InstallKind::snap: return "snap:" + packageName;
        case InstallKind::appImage:
        case InstallKind::userEntry:
        case InstallKind::appBundle:
        case InstallKind::unmanaged: break;
    }
    // File-based kinds are removed one by one, each keyed by its own id.
    return "file:" + id;
}
