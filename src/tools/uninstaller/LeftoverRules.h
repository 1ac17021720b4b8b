// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name rules that tie a folder in the user's home to an application: which entries are an
// installed application's leftovers, and which are orphans of an application that is gone.

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The desktop's own folders in the leftover places ("applications", "icons", "Trash", ...).
bool isSharedDesktopFolder(const QString& entryName);

// The names an application's leftovers go by: its name, the same without blanks ("Notes Vault"
// keeps its settings in "NotesVault"), and the name of the program file that is the application
// itself, an AppImage's ("NotesVault" of NotesVault-2.1-x86_64.AppImage; empty for any other
// kind, since a launcher's program may be another application's, a browser's for a web app).
QStringList leftoverNames(const QString& appName, const QString& ownProgramName);

// An entry belongs to an application when its name equals the identifier or one of its leftover
// names (ignoring case), or starts with the identifier followed by "." (a settings file, an
// autostart entry). A name shorter than 4 characters and an empty identifier match nothing, and
// the desktop's own shared folders ("applications", "icons", "Trash", ...) never match.
bool isLeftoverOf(const QString& entryName, const std::optional<QString>& identifier, const QStringList& names);

// The names a package's data folders may carry: the package's own, and the product name before a
// packaging suffix ("slack-desktop" -> "slack", "brave-browser" -> "brave").
QStringList packageFolderNames(const QString& package);

// What the installed software claims, all lower-cased: identifiers (desktop ids, Flatpak ids,
// bundle identifiers) and names of 4 characters or more, each claiming every entry whose name holds
// it; and installed packages (Debian's, snaps), whose names are often short ("vim", "mpv"), each
// claiming only an entry of one of its folder names, one of those followed by a dot
// ("mpv.conf"), and a reverse-domain name with one as a later part ("io.mpv.Mpv").
struct InstalledClaims {
    QSet<QString> identifiers;
    QSet<QString> names;
    QSet<QString> flatpakIds;
    QSet<QString> packages;
    void addIdentifier(const QString& identifier);
    void addName(const QString& name);
    void addPackage(const QString& package);
    // Whether anything installed claims the entry of this (lower-cased) name.
    bool claims(const QString& lowerName) const;
};

// A reverse-domain name ("com.example.Editor"): three or more dot-separated parts, the first a
// top-level domain; the convention of graphical applications, not of command-line tools.
bool isReverseDomainName(const QString& name);

// The names that are never orphans: system and desktop-platform prefixes, hidden entries, and
// developer tools, runtimes, password stores, system services and creative suites by keyword.
bool isExcludedFromOrphans(const QString& lowerName);

// Whether an entry of an orphan place is an attributable leftover of an application that is no
// longer installed. In a Flatpak sandbox place every folder is an application id, so only the
// installed Flatpaks claim there.
bool isOrphanCandidate(const QString& entryName, bool inFlatpakSandbox, const InstalledClaims& claims);
