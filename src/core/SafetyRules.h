// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constant tables behind the safety guard: the system's own catalogue of forbidden, protected,
// credential, secret, project and disposable locations, and beside it the additions this Linux
// build needs (kept apart so each table can be read against its source on its own).

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace SafetyRules {

// --- The catalogue tables -----------------------------------------------------------------------

const QStringList& forbiddenPrefixes();               // 12 absolute system paths
// The catalogue's 59 home-relative paths followed by `linuxProtectedUserRelatives`.
const QStringList& protectedUserRelatives();
const QStringList& credentialUserRelatives();         // 11 home-relative paths
const QSet<QString>& securityAndSigningExtensions();  // lower-case extensions, secret_names' list
const QSet<QString>& projectManifestFilenames();      // 77 lower-case file names
const QSet<QString>& sourceCodeExtensions();          // 55 lower-case extensions
// The catalogue's 41 fragments followed by `linuxSafeToCleanMarkers`, each ending with "/".
const QStringList& safeToCleanMarkers();
const QStringList& compilerOutputMarkers();           // 10 fragments
const QStringList& buildArtifactMarkers();            // 10 fragments (evaluation only)

// --- Linux additions ----------------------------------------------------------------------------

// System folders of a Linux machine, judged exactly like `forbiddenPrefixes`.
const QStringList& linuxForbiddenPrefixes();
// Where the desktop mounts the user's removable volumes (/media/<user>/<volume>,
// /run/media/<user>/<volume>): what lies on such a volume is the user's, even below a forbidden
// prefix; the folders that hold the volumes are the system's.
const QStringList& removableMediaRoots();
// Whether the path lies on such a volume (below /media/<user>/ or /run/media/<user>/).
bool isOnRemovableMedia(const QString& path);

// Cache places the catalogue does not name: the cache home (a container, like Library/Caches) and
// the caches the cleaners' catalogues list on Linux, plus macOS places of those catalogues that the
// catalogue's own markers left out.
const QStringList& linuxSafeToCleanMarkers();

// Credential stores and settings folders the catalogue does not name: home-relative paths (plain
// character prefix, like the catalogue's own) refused everywhere the credential tables are consulted.
const QStringList& linuxCredentialUserRelatives();

// Settings folders and active SDKs of this platform's tools, judged exactly like the catalogue's
// protected paths (an application's uninstaller may still remove them): the Linux places of the
// protected families (core/ProtectedFamilies.h) that the catalogue's tables do not name.
const QStringList& linuxProtectedUserRelatives();

// Whether a protected place (one of `relatives` or of `linuxCredentialUserRelatives`) lies inside
// `path`: such a folder is never deleted as a whole, since its protected part would go with it.
bool holdsProtectedPlace(const QString& path, const QString& home, const QStringList& relatives);

// Whether the entry name `name` is the place whose last name is `placeName`, as the tables mean a
// place: that name; that name and a version ("AndroidStudio2024.1", "AndroidStudioPreview2024.2"
// for "AndroidStudio"); a copy of it by an extension or a "~" (".zshrc.bak"); any name starting
// so where the place's name ends in "." ("group.com.apple."). A name that only starts the same
// way ("JetBrainsMono-font-src", "blender-addons-dev") is another.
bool namesPlace(QStringView name, QStringView placeName, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Whether `path` is the place `place` (an absolute table entry) or lies inside it, its component
// at the place's last name judged by namesPlace.
bool isAtOrInPlace(QStringView path, QStringView place);

// The entry that makes the protected place `place` (a home-joined table entry) real: the place
// itself when it is there (a link counts, never followed), else the first entry of its folder that
// namesPlace calls it, in any case ("AndroidStudio2024.1"); empty when none is there.
QString protectedEntryThere(const QString& place);

// A log file (name ending in ".log") anywhere below the home folder's `.local/state`: applications
// rewrite their logs, while the rest of that folder is state and history and stays protected.
bool isStateLogFile(const QString& path, const QString& home);

// File or folder names of browsers' saved logins and cookies (with SQLite's "-journal", "-wal"
// and "-shm" companions); a path with a component of such a name below an application-data
// component (see isApplicationDataComponent) is a credential store.
const QStringList& browserCredentialNames();

// Whether the path lies in a Flatpak application's cache home (~/.var/app/<id>/cache/<entry>...),
// the sandbox's own ~/.cache; the cache folder itself is a container and never matches.
bool isFlatpakCacheEntry(const QString& path);

// A path component that starts an application's data, where browsers keep their profiles: a
// dot-folder (~/.config, ~/.mozilla, ~/.var), "Library" (macOS) or "snap" (~/snap/<name>).
bool isApplicationDataComponent(QStringView component);

// Fragments naming the inside of a freedesktop Trash; they count where the catalogue's
// "/.Trash/" marker counts. The user's own Trash folder (which may sit anywhere through
// XDG_DATA_HOME) is added by the guard at call time.
QStringList freedesktopTrashMarkers();

// The catalogue markers that name a whole container of unrelated applications' data (or the Trash)
// rather than one tool's own cache: their folder itself is never deletable, only what is inside.
const QStringList& containerMarkers();

// An application's data folder that holds downloaded models and caches beside the user's own work
// (saved chats, prompts, generated images): only its named entries may go, never the folder whole.
struct AppDataModelStore {
    QString folder;                // path fragment the folder ends with, starting with "/"
    QStringList admittedEntries;   // names of its direct entries that may go; "*.ext" by extension
};
const QList<AppDataModelStore>& appDataModelStores();

// For a path at or inside one of those folders: whether it is (or lies inside) an admitted entry.
// None for a path elsewhere.
std::optional<bool> appDataModelStoreAdmits(const QString& path);

// Whether a rule that admits a place by its path's shape (the disposable and Trash markers, the
// Flatpak and model-store layouts, the state logs) reads this name. Below a folder, a path whose
// names from there on are all unread is admitted by those rules exactly as a name no rule reads
// would be: a name it lacks could not complete any of them.
bool shapeRulesRead(QStringView name);

}  // namespace SafetyRules
