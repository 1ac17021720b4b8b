// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is installed, read once for an orphan search: every launcher entry (hidden ones too), the
// AppImages and ".app" bundles with or without a launcher, the Flatpaks, the snaps and the Debian
// packages with or without a launcher. The uninstaller and the smart scan take their claims from
// it, so a folder an installed application keeps is offered as orphaned by neither.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/apps/PackageAnswers.h"
#include "platform/processes/DesktopEntries.h"
#include "tools/uninstaller/InstalledAppInfo.h"
#include "tools/uninstaller/LeftoverRules.h"

struct InstalledSoftware {
    QList<platform::processes::DesktopEntry> launchers;  // every entry of the launcher folders
    QStringList appImages;                               // the AppImage files of the AppImage folders
    QList<InstalledAppInfo> bundles;                     // the ".app" bundles, unmeasured
    // The installed Flatpaks; none when flatpak is there and its list could not be read (nothing
    // then tells which are gone).
    std::optional<QList<platform::apps::FlatpakApp>> flatpaks;
    platform::apps::PackageStates packages;  // dpkg's states of every package it knows
    // The installed snaps; none when snap is not there or its list could not be read.
    std::optional<QList<platform::apps::SnapPackage>> snaps;
};

// What the installed software claims: launchers by their ids and shown names (not one whose
// AppImage is gone: its application is not installed), AppImages by their names, bundles by their
// identifiers and names, Flatpaks by their ids, Debian packages and snaps by their names.
InstalledClaims claimsOf(const InstalledSoftware& installed);

// Adds what one application of the uninstaller's list claims: its id, name, package and its
// program's AppImage name.
void addClaimsOf(InstalledClaims& claims, const InstalledAppInfo& app);
