// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One installed application as the uninstaller lists it: where it lives, how it was installed,
// its size, the leftovers it keeps in the user's folders and what it used when it was listed.
// A plain value whose identity is its `id`.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/ScannedItem.h"

// How an application came onto the machine, which decides how it is removed.
enum class InstallKind {
    debianPackage,  // owned by a Debian package: removed with apt-get after a simulation
    flatpak,        // removed with flatpak uninstall
    snap,           // removed with snap remove
    appImage,       // one file: removed through the deletion engine
    userEntry,      // a launcher entry of this user (it may start a packaged program, which stays):
                    // the entry and its own icons are removed through the deletion engine
    appBundle,      // an ".app" folder: removed through the deletion engine
    unmanaged,      // a system-wide entry no package owns: not removable from here
};

// Whether removing an application of this kind removes its program (a package, an AppImage, a
// bundle), so that the running program is asked to quit first. A user's launcher is removed as a
// file: the program it starts stays, and keeps running.
bool removalTakesTheProgram(InstallKind kind);

// What finds a launcher's running programs: the program it starts, its AppImage, its desktop id.
struct LauncherProgram {
    QString name;
    QString executablePath;
    QString bundleURL;
    std::optional<QString> bundleIdentifier;
    InstallKind kind = InstallKind::userEntry;
};

// A folder named as an application's leftovers are, which another installed application claims:
// never this application's leftover, and its removal says which and why.
struct HeldBackLeftover {
    QString path;
    QString claimant;  // what claims it: "the AppImage /home/me/Applications/Logseq-0.10.9-x86_64.AppImage"
    bool operator==(const HeldBackLeftover&) const = default;
};

struct InstalledAppInfo {
    QString id;                               // what identifies it: its entry file, AppImage or bundle path
    QString name;
    QString bundleURL;                        // where it lives: executable, AppImage, bundle or Flatpak folder
    std::optional<QString> bundleIdentifier;  // the desktop-entry id or the Flatpak id
    std::optional<QString> version;
    qint64 appSize = 0;                       // bytes its removal frees (package or file size)
    QList<ScannedItem> leftovers;             // each can be unticked before removal
    // The leftover places that are there but could not be listed, each with why ("~/.config is a
    // folder that could not be read (no permission)"): leftovers there were not looked for.
    QStringList unlistedLeftoverPlaces;
    QList<HeldBackLeftover> heldBackLeftovers; // what another installed application claims: never removed with it
    bool isSelected = false;
    std::optional<QDateTime> lastUsedDate;
    bool neverRan = false;  // what it touches was read and nothing says it ever ran
    bool isUnusedOver6Months = false;
    bool isAppStoreApp = false;               // came from a package manager (Debian, Flatpak, snap)
    QString architecture;
    bool isRunning = false;
    int liveProcessCount = 0;  // its processes the scan found running; 0 when it is not running
    qint64 liveMemoryBytes = 0;
    QString activeTime24h = QStringLiteral("N/A");

    InstallKind kind = InstallKind::userEntry;
    QString iconKey;          // the desktop entry's Icon value
    QString packageName;      // the Debian package, for debianPackage; the snap's name, for snap
    // The Debian package of the program the launcher starts, when it is not `packageName` (Vim's
    // launcher is in vim-common, the editor in vim): its size and files are the application's, so
    // it is removed with it.
    QString programPackageName;
    // Further Debian packages its removal takes: a batch removes launchers whose packages overlap
    // (Vim's and GVim's, both starting vim-gtk3) as one removal of all their packages.
    QStringList morePackages;
    // The installed bytes of each Debian package it names, so that a removal of several counts
    // each package once.
    QHash<QString, qint64> packageSizes;
    bool flatpakSystemWide = true;
    QString desktopFilePath;  // the launcher entry, when it has one
    QString executablePath;   // the program it starts, links resolved
    // A launcher whose program is no longer there (an AppImage updated or deleted by hand): only
    // the launcher is left of it.
    bool programGone = false;
    QStringList ownIconFiles; // icons of this user's launcher no other entry uses: they go with it
    // The bytes of each file a removal by the deletion engine takes (an AppImage, its launcher and
    // icons; a user's launcher and icons; a bundle), as measured when listed.
    QHash<QString, qint64> ownFileSizes;
    // The other launchers of the same package, Flatpak or snap: its removal takes their programs
    // too, so they are asked to quit with its own.
    QList<LauncherProgram> otherLaunchers;

    qint64 supportFilesSize() const;
    int supportFilesCount() const { return int(leftovers.size()); }
    qint64 totalSize() const { return appSize + supportFilesSize(); }
    // Only the leftovers still ticked: what a removal takes with the application.
    qint64 selectedLeftoversSize() const;
    QString formattedTotalSize() const;
    QString formattedFootprint() const;
    QString formattedSupportSize() const;
    // "Used 2 hr. ago"; "Never" when what it touches says it never ran; "Recently installed" when
    // there was nothing to read.
    QString lastUsedString(const QDateTime& now = QDateTime::currentDateTime()) const;
    // Where it came from, in words for the overview ("Debian package vim").
    QString sourceDescription() const;
    // Its origin in a word or two for the card ("Debian package", "Flatpak", "Snap", "AppImage").
    QString originName() const;

    // The Debian packages its removal names: the launcher's, then its program's when another.
    QStringList debianPackages() const;
    // What its removal takes, the same for every launcher of one package, Flatpak or snap: such
    // launchers are ticked, counted and removed as one.
    QString removalIdentity() const;

    bool operator==(const InstalledAppInfo& other) const { return id == other.id; }
};

inline size_t qHash(const InstalledAppInfo& app, size_t seed = 0) { return qHash(app.id, seed); }

// More than 180 whole days between `lastUsed` and `now`.
bool isUnusedOverSixMonths(const std::optional<QDateTime>& lastUsed, const QDateTime& now);
