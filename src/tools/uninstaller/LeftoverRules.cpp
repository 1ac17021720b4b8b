// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/LeftoverRules.h"

#include "core/PathText.h"
#include "platform/WholeTextGrammar.h"

#include <algorithm>

namespace {

// Top-level domains that start the reverse-domain names applications use.
const QSet<QString>& topLevelDomains() {
    // All entries are lower case; isReverseDomainName lower-cases the first part before it looks
    // it up here.
    static const QSet<QString> domains{"com", "org", "net", "io",  "dev", "app", "de", "fr", "uk", "me", "info",
                                       "edu", "gov", "ch",  "nl",  "eu",  "tv",  "co", "xyz", "page", "im",
                                       "cc",  "us",  "ca",  "it",  "es",  "se",  "at", "be", "pl", "ru", "jp",
                                       "cn",  "in",  "br",  "au",  "fi",  "no",  "dk", "cz", "sh", "so", "one"};
    return domains;
}

// Desktop platforms keep their own services' data under these; never an application's orphan.
const QStringList& platformPrefixes() {
    // These are compared with startsWith against an already lower-cased name, so the lone "."
    // excludes every hidden entry.
    static const QStringList prefixes{"com.apple.", "group.com.apple.", "apple", ".", "org.freedesktop.",
                                      "org.gnome.", "org.kde.", "org.gtk.", "org.flatpak."};
    return prefixes;
}

// These are matched as substrings anywhere in the name: "git" excludes "io.github.foo.Bar", which
// is why the sandbox branch of isOrphanCandidate never consults this list.
const QStringList& orphanKeywords() {
    static const QStringList keywords{
        "google",    "android",   "jetbrains", "intellij",    "pycharm",     "webstorm",     "clion",
        "rider",     "gradle",    "java",      "kotlin",      "xcode",       "apple",        "developer",
        "simulator", "code",      "cursor",    "sublime",     "vscodium",    "windsurf",     "microsoft",
        "docker",    "podman",    "ollama",    "lm-studio",   "huggingface", "git",          "homebrew",
        "node",      "npm",       "pnpm",      "yarn",        "cargo",       "rust",         "go",
        "golang",    "python",    "pip",       "conda",       "flutter",     "dart",         "postgres",
        "mysql",     "redis",     "mongodb",   "1password",   "bitwarden",   "keychain",     "gnupg",
        "ssh",       "icloud",    "clouddocs", "mobile documents", "bird",   "quicklook",    "fontcollections",
        "fonts",     "colorsync", "audio",     "sounds",      "spelling",    "input methods", "screensavers",
        "blackmagic", "davinci",  "adobe",     "blender",     "unity",       "unreal",       "epic",
        "finalcut",  "safari",    "mail",      "photos",      "messages"};
    return keywords;
}

// Folders the desktop itself keeps in the same places; never one application's leftover, whatever
// an application happens to be called.
const QSet<QString>& sharedDesktopFolders() {
    // This is an exact match after lower-casing, so "Trash" and "TRASH" both hit "trash", but
    // "icons-extra" does not match.
    static const QSet<QString> names{"applications", "autostart", "dbus-1", "desktop-directories", "flatpak",
                                     "fontconfig", "fonts", "gtk-3.0", "gtk-4.0", "icons", "keyrings", "menus",
                                     "mime", "pulse", "sounds", "systemd", "themes", "thumbnails", "trash",
                                     "user-dirs.dirs", "dconf", "gnome-shell", "recently-used.xbel"};
    return names;
}

}  // namespace

// The package's own name always comes first. Each suffix it ends with (case-sensitive) adds the
// stripped name, but only when at least 4 characters remain: "slack-desktop" gives "slack", while
// "vim-bin" stays alone because "vim" is 3 characters.
QStringList packageFolderNames(const QString& package) {
    QStringList names{package};
    static const QStringList suffixes{"-desktop", "-stable", "-beta", "-browser", "-bin", "-app", "-client"};
    for (const QString& suffix : suffixes)
        if (package.endsWith(suffix) && package.size() - suffix.size() >= 4) names << package.chopped(suffix.size());
    return names;
}

bool isSharedDesktopFolder(const QString& entryName) { return sharedDesktopFolders().contains(entryName.toLower()); }

// Names are de-duplicated ignoring case, and any shorter than 4 characters are dropped. For "Notes
// Vault" with program "notesvault", the result is ["Notes Vault", "NotesVault"]. For "Vim" the
// result is empty.
QStringList leftoverNames(const QString& appName, const QString& ownProgramName) {
    QStringList names;
    for (const QString& name : {appName, QString(appName).remove(QLatin1Char(' ')), ownProgramName})
        if (name.size() >= 4 && !names.contains(name, Qt::CaseInsensitive)) names << name;
    return names;
}

// The shared-folder test comes first, so not even an identifier such as "icons" can claim a
// desktop folder. An identifier matches exactly or as a prefix followed by a dot:
// "org.example.App" claims "org.example.App.desktop" but not "org.example.AppHelper".
bool isLeftoverOf(const QString& entryName, const std::optional<QString>& identifier, const QStringList& names) {
    if (isSharedDesktopFolder(entryName)) return false;
    if (identifier && !identifier->isEmpty()) {
        if (entryName.compare(*identifier, Qt::CaseInsensitive) == 0) return true;
        if (entryName.startsWith(*identifier + '.', Qt::CaseInsensitive)) return true;
    }
    // Names must match the whole entry, not a part of it. The length check is repeated so that a
    // list not built by leftoverNames still ignores short names.
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return name.size() >= 4 && entryName.compare(name, Qt::CaseInsensitive) == 0;
    });
}

namespace {

// The folder names a package claims: its own, and the name before each "-" in it ("foo-server"
// claims "foo", "foo-server-data" also "foo-server").
QStringList packageClaimNames(const QString& lowerPackage) {
    // The search starts at index 1, so a leading dash yields no empty prefix. Example:
    // "foo-server-data" gives ["foo-server-data", "foo", "foo-server"], own name first, then
    // shorter prefixes first.
    QStringList names{lowerPackage};
    for (qsizetype dash = lowerPackage.indexOf('-', 1); dash > 0; dash = lowerPackage.indexOf('-', dash + 1))
        names << lowerPackage.left(dash);
    return names;
}

}  // namespace

QString Claimant::description() const { return what + (quoted ? PathText::inSentence(named) : named); }

// Only the id is lower-cased: ("deb", "Vim") gives "deb:vim". Every reading of the same software
// must therefore pass the same kind spelling.
QString claimantKey(const QString& kind, const QString& id) { return kind + u':' + id.toLower(); }

// A repeated key returns the index it got the first time, so the first what and named are the ones
// kept. The index is the claimant's position in claimants and stays valid because claimants is
// only appended to.
int InstalledClaims::addClaimant(const QString& kind, const QString& id, const QString& what, const QString& named,
                                 bool quoted) {
    if (!tracksClaimants) return -1;
    const QString key = claimantKey(kind, id);
    const auto known = m_claimantIndex.constFind(key);
    if (known != m_claimantIndex.cend()) return *known;
    claimants << Claimant{key, what, named, quoted};
    m_claimantIndex.insert(key, int(claimants.size() - 1));
    return int(claimants.size() - 1);
}

// In tracking mode, a claim added with -1 is recorded nowhere. The two modes fill separate
// storage, so claims() sees only untracked data and claimantBesides sees only tracked data.
void InstalledClaims::addIdentifier(const QString& identifier, int claimant) {
    if (identifier.isEmpty()) return;
    if (!tracksClaimants) identifiers.insert(identifier.toLower());
    else if (claimant >= 0) m_byIdentifier.insert(identifier.toLower(), claimant);
}

// Untracked mode keeps only the lower-cased name. Tracked mode also keeps the form without blanks
// ("Notes Vault" gives "notes vault" and "notesvault"), and checks the pair first so the
// multi-hash holds each name–claimant pair once.
void InstalledClaims::addName(const QString& name, int claimant) {
    if (!tracksClaimants) {
        if (name.size() >= 4) names.insert(name.toLower());
        return;
    }
    if (claimant < 0) return;
    // Leftovers go by the name and by the name without blanks ("Notes Vault", "NotesVault").
    for (const QString& form : {name.toLower(), name.toLower().remove(QLatin1Char(' '))})
        if (form.size() >= 4 && !m_byName.contains(form, claimant)) m_byName.insert(form, claimant);
}

// The name is lower-cased before it is split, so the dash prefixes are lower case too. Only an
// empty package yields an empty name, since each prefix ends at a dash past index 0.
void InstalledClaims::addPackage(const QString& package, int claimant) {
    for (const QString& name : packageClaimNames(package.toLower())) {
        if (name.isEmpty()) continue;
        if (!tracksClaimants) packages.insert(name);
        else if (claimant >= 0 && !m_byPackage.contains(name, claimant)) m_byPackage.insert(name, claimant);
    }
}

// The id also goes in as an identifier, so an installed Flatpak claims its id in the shared places
// as well as its sandbox folder.
void InstalledClaims::addFlatpak(const QString& id, int claimant) {
    if (id.isEmpty()) return;
    if (!tracksClaimants) flatpakIds.insert(id.toLower());
    else if (claimant >= 0) m_byFlatpak.insert(id.toLower(), claimant);
    addIdentifier(id, claimant);
}

// Only the whole lower-cased snap name keys m_bySnap. The dash prefixes that addPackage adds claim
// in the shared places, not the snap data folder.
void InstalledClaims::addSnap(const QString& name, int claimant) {
    if (name.isEmpty()) return;
    addPackage(name, claimant);
    if (tracksClaimants && claimant >= 0) m_bySnap.insert(name.toLower(), claimant);
}

// Identifiers and names claim by substring: "org.example.app" claims "org.example.app.savedstate".
// Packages claim only exactly, by the part before the first dot, or as a later part of a
// reverse-domain name: "mpv" claims "mpv", "mpv.conf" and "io.mpv.mpv", but not "mpvthing".
bool InstalledClaims::claims(const QString& lowerName) const {
    for (const QString& identifier : identifiers)
        if (lowerName.contains(identifier)) return true;
    for (const QString& name : names)
        if (lowerName.contains(name)) return true;
    // This returns early so that the split and the pattern match are skipped when no package was
    // recorded.
    if (packages.isEmpty()) return false;
    if (packages.contains(lowerName)) return true;
    const QStringList parts = lowerName.split('.');
    if (parts.size() > 1 && packages.contains(parts.first())) return true;  // "mpv.conf"
    if (isReverseDomainName(lowerName))
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (packages.contains(parts[i])) return true;
    return false;
}

// In a sandbox only unread Flatpaks can claim, and in snap data only unread packages can claim. In
// a shared place an unread package list claims anything, while unread Flatpaks claim only names
// with two or more dots: "org.example.app" yes, "mpv.conf" no.
bool InstalledClaims::mayBeClaimedUnread(const QString& lowerName, LeftoverPlaceKind kind) const {
    switch (kind) {
        case LeftoverPlaceKind::flatpakSandbox: return flatpaksUnknown;
        case LeftoverPlaceKind::snapData: return packagesUnknown;
        case LeftoverPlaceKind::shared: break;
    }
    // A Flatpak id has three dotted parts or more: a name with fewer dots cannot hold one.
    return packagesUnknown || (flatpaksUnknown && lowerName.count(QLatin1Char('.')) >= 2);
}

// Unlike claims(), identifiers here match only whole names or dot-ended prefixes, never
// substrings. Every hit is gathered, then the claimant added first wins.
std::optional<Claimant> InstalledClaims::claimantBesides(const QString& entryName, LeftoverPlaceKind kind,
                                                         const QSet<QString>& own) const {
    const QString lower = entryName.toLower();
    QList<int> found;
    switch (kind) {
        case LeftoverPlaceKind::flatpakSandbox: found = m_byFlatpak.values(lower); break;
        case LeftoverPlaceKind::snapData: found = m_bySnap.values(lower); break;
        case LeftoverPlaceKind::shared: {
            // The desktop's own folders are excluded only in shared places; sandbox and snap
            // folders are looked up as they are.
            if (isSharedDesktopFolder(entryName)) return std::nullopt;
            found << m_byIdentifier.values(lower) << m_byName.values(lower) << m_byPackage.values(lower);
            if (!lower.contains(u'.')) break;
            // An identifier followed by a dot ("org.example.App.json"), a package's first part ("mpv.conf").
            for (qsizetype dot = lower.indexOf('.', 1); dot > 0; dot = lower.indexOf('.', dot + 1))
                found << m_byIdentifier.values(lower.left(dot));
            // This skips the split when no package is tracked, which also leaves the later package
            // lookups out.
            if (m_byPackage.isEmpty()) break;
            const QStringList parts = lower.split('.');
            found << m_byPackage.values(parts.first());
            if (isReverseDomainName(lower))
                for (qsizetype i = 1; i < parts.size(); ++i) found << m_byPackage.values(parts[i]);
            break;
        }
    }
    // Indices follow the order of addClaimant, so sorting makes the result independent of hash
    // order, and the earliest-added claimant not in own is returned. Duplicate indices do no harm.
    std::sort(found.begin(), found.end());
    for (const int index : found)
        if (!own.contains(claimants[index].key)) return claimants[index];
    return std::nullopt;
}

bool isReverseDomainName(const QString& name) {
    // The pattern needs three or more dot-separated parts; the later parts may also hold
    // underscores. "mpv.conf" fails the shape, and "foo.bar.baz" passes the shape but fails
    // because "foo" is not a listed domain.
    static const platform::WholeTextGrammar shape(QStringLiteral("[A-Za-z0-9-]+(\\.[A-Za-z0-9_-]+){2,}"));
    if (!shape.matches(name)) return false;
    return topLevelDomains().contains(name.section('.', 0, 0).toLower());
}

// The caller must pass a lower-cased name, because every prefix and keyword is lower case.
bool isExcludedFromOrphans(const QString& lowerName) {
    for (const QString& prefix : platformPrefixes())
        if (lowerName.startsWith(prefix)) return true;
    for (const QString& keyword : orphanKeywords())
        if (lowerName.contains(keyword)) return true;
    return false;
}

// Only reverse-domain names can be orphans, so a plain folder such as "notesvault" is never
// reported. The claims must be built untracked, since flatpakIds, identifiers and claims() read
// only the untracked sets.
bool isOrphanCandidate(const QString& entryName, bool inFlatpakSandbox, const InstalledClaims& claims) {
    const QString lower = entryName.toLower();
    if (inFlatpakSandbox) {
        // Every folder here is the id of a Flatpak that ran, so it is attributed for certain (the
        // keywords would otherwise drop every "io.github." id); it is orphaned once that id is gone.
        return !lower.startsWith('.') && isReverseDomainName(entryName) && !claims.flatpakIds.contains(lower) &&
               !claims.identifiers.contains(lower);
    }
    // Outside a sandbox, the exclusion list is checked before the claims, so names of platforms
    // and developer tools are never reported even when nothing installed claims them.
    if (isExcludedFromOrphans(lower)) return false;
    return isReverseDomainName(entryName) && !claims.claims(lower);
}
