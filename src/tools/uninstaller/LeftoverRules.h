// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name rules that tie a folder in the user's home to an application: which entries are an
// installed application's leftovers, and which are orphans of an application that is gone.

#include <QHash>
#include <QMultiHash>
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

// One piece of installed software that claims folders, as a question names it.
struct Claimant {
    QString key;    // what it is, the same for every way it is read ("deb:vim", "flatpak:org.example.App")
    QString what;   // "the package ", "the AppImage "
    QString named;  // "vim-runtime", a path, an application's shown name
    bool quoted = false;  // `named` is a path or a shown name, set apart in a sentence
    // "the package vim-runtime", "the Flatpak org.example.App".
    QString description() const;
};

// The key of a claimant: its kind and what identifies it within that kind, lower-cased.
QString claimantKey(const QString& kind, const QString& id);

// The kind of place a leftover lies in, which decides what may claim it there.
enum class LeftoverPlaceKind {
    shared,          // the settings, data, cache and state folders every program writes in
    flatpakSandbox,  // "~/.var/app": one folder per Flatpak id, claimed by that Flatpak alone
    snapData,        // "~/snap": one folder per snap, claimed by that snap alone
};

// What the installed software claims, all lower-cased: identifiers (desktop ids, Flatpak ids,
// bundle identifiers) and names of 4 characters or more, each claiming every entry whose name holds
// it; and installed packages (Debian's, snaps, and what pip, pipx, npm and cargo installed, and
// the user's own programs), whose names are often short ("vim", "mpv", "llm"), each claiming only
// an entry of one of its folder names, one of those followed by a dot ("mpv.conf"), and a
// reverse-domain name with one as a later part ("io.mpv.Mpv", "io.datasette.llm"). A package named
// after a folder followed by "-" claims that folder too: a data service ("foo-server") keeps the
// folder of the client ("foo") whose name it carries.
//
// Each claim may name its claimant, so that one application's leftovers can be told from what
// another keeps (claimantBesides). A channel that could not be read claims whatever it could
// (mayBeClaimedUnread).
struct InstalledClaims {
    QSet<QString> identifiers;
    QSet<QString> names;
    QSet<QString> flatpakIds;
    QSet<QString> packages;
    QList<Claimant> claimants;
    // Whether the claims are kept by claimant, for claimantBesides (an application's own leftovers);
    // else they are kept for claims() (an orphan search asks only whether anything claims).
    bool tracksClaimants = false;
    // Channels that could not be read: Flatpak's installations, and the channels of packages
    // (dpkg, snap, pip, pipx, npm, cargo, the user's program folders), whose names may be any.
    bool flatpaksUnknown = false;
    bool packagesUnknown = false;

    // The index of the claimant of `kind` and `id` (see claimantKey), added once; -1 when claimants
    // are not tracked.
    int addClaimant(const QString& kind, const QString& id, const QString& what, const QString& named,
                    bool quoted = false);
    // `claimant`: the index addClaimant gave, or -1 for a claim no question names.
    void addIdentifier(const QString& identifier, int claimant = -1);
    void addName(const QString& name, int claimant = -1);
    void addPackage(const QString& package, int claimant = -1);
    // A Flatpak claims its id everywhere, and alone its sandbox folder.
    void addFlatpak(const QString& id, int claimant = -1);
    // A snap claims as a package, and alone its data folder.
    void addSnap(const QString& name, int claimant = -1);
    // Whether anything installed claims the entry of this (lower-cased) name.
    bool claims(const QString& lowerName) const;
    // Whether a channel that could not be read may claim the entry of this (lower-cased) name in a
    // place of `kind`: a Flatpak any name of three dotted parts or more and any sandbox folder, a
    // package any name.
    bool mayBeClaimedUnread(const QString& lowerName, LeftoverPlaceKind kind) const;
    // The first claimant, other than those whose keys are `own`, that claims the entry by the
    // rule an application's own leftovers are found by: its identifier exactly or followed by a
    // dot, its name exactly, a package by the rule above; in a sandbox only a Flatpak of that id,
    // in snap data only that snap. Nothing when none does.
    std::optional<Claimant> claimantBesides(const QString& entryName, LeftoverPlaceKind kind,
                                            const QSet<QString>& own) const;

private:
    QHash<QString, int> m_claimantIndex;
    QMultiHash<QString, int> m_byIdentifier, m_byName, m_byPackage, m_byFlatpak, m_bySnap;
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
