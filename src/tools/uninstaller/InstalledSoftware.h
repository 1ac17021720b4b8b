// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is installed, read once for a search, through every channel software comes by on Linux:
// every launcher entry (hidden ones too), the AppImages and ".app" bundles with or without a
// launcher, the Flatpaks (their installations' folders, and flatpak's list where it runs), the
// snaps, the Debian packages with or without a launcher, and what the user's own package managers
// installed: pip's and pipx's Python packages with their scripts, npm's and pnpm's global modules,
// cargo's crates wherever it installed them, and the programs in the user's program folders and on
// the PATH the desktop session sets. Both orphan searches and every
// application's own leftovers take their claims from it, so a folder an installed application
// keeps is offered as orphaned by neither, and is no other application's leftover.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/apps/ChannelReading.h"
#include "platform/apps/PackageAnswers.h"
#include "platform/processes/DesktopEntries.h"
#include "tools/uninstaller/InstalledAppInfo.h"
#include "tools/uninstaller/LeftoverRules.h"

// A channel whose records are there but could not be read, and where.
struct UnreadChannel {
    QString channel;  // "Flatpak", "dpkg", "pip"...
    QStringList places;
};

struct InstalledSoftware {
    QList<platform::processes::DesktopEntry> launchers;  // every entry of the launcher folders
    QStringList flatpakExportFolders;                    // the launchers there are Flatpaks'
    QStringList snapDesktopFolders;                      // the launchers there are snaps'
    QStringList appImages;                               // the AppImage files of the AppImage folders
    QList<InstalledAppInfo> bundles;                     // the ".app" bundles, unmeasured
    // The Flatpaks flatpak lists; none when flatpak is not there or its list could not be read.
    std::optional<QList<platform::apps::FlatpakApp>> flatpakList;
    // The Flatpaks deployed in the installations' own folders, read whether or not flatpak runs.
    platform::apps::ChannelReading flatpakFolders;
    platform::apps::PackageStates packages;  // dpkg's states of every package it knows
    // The installed snaps; none when snap is not there or its list could not be read.
    std::optional<QList<platform::apps::SnapPackage>> snaps;
    platform::apps::ChannelReading pythonPackages;  // pip's distributions and scripts in the user's site-packages
    platform::apps::ChannelReading pythonTools;     // pipx's (and uv's) tool environments
    platform::apps::ChannelReading nodeModules;     // npm's global modules
    platform::apps::ChannelReading pnpmModules;     // pnpm's global packages
    platform::apps::ChannelReading cargoCrates;     // cargo's installed crates and their programs
    platform::apps::ChannelReading userPrograms;    // the programs in the user's program folders
    platform::apps::ChannelReading versionManagers; // what nvm, pyenv, conda, Homebrew, gem... installed
    platform::apps::ChannelReading pathPrograms;    // the user's own programs on the session's PATH
    // The lines of the session's files whose PATH folders could not be read without running
    // something ("~/.profile:12"): the programs there claim nothing, and the note says so.
    QStringList pathLinesUnread;
    // The channels that could not be read: nothing they could claim is offered as orphaned.
    QList<UnreadChannel> unread;

    // The ids of the installed Flatpaks (folders and list together); none when neither could be read.
    std::optional<QSet<QString>> flatpakIds() const;
};

// What the installed software claims, each claim with its claimant: launchers by their ids and
// shown names (not one whose AppImage is gone: its application is not installed), AppImages by
// their names, bundles by their identifiers and names, Flatpaks by their ids, Debian packages,
// snaps, Python packages and their scripts, npm modules, cargo's crates and programs and the
// user's programs by their names. A channel in `unread` claims whatever it could. With
// `namingClaimants`, each claim names its claimant (what an application's own leftovers are told
// from others' by); an orphan search needs none.
InstalledClaims claimsOf(const InstalledSoftware& installed, bool namingClaimants = false);

// Adds what one application of the uninstaller's list claims: its id, name, package and its
// program's AppImage name.
void addClaimsOf(InstalledClaims& claims, const InstalledAppInfo& app);

// The claimant keys an application of the uninstaller's list stands for (its launcher, its
// packages, its Flatpak or snap, its AppImage or bundle): what it claims is its own.
QSet<QString> claimantKeysOf(const InstalledAppInfo& app);
