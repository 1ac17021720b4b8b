// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/LeftoverRules.h"

#include "platform/WholeTextGrammar.h"

#include <algorithm>

namespace {

// Top-level domains that start the reverse-domain names applications use.
const QSet<QString>& topLevelDomains() {
    static const QSet<QString> domains{"com", "org", "net", "io",  "dev", "app", "de", "fr", "uk", "me", "info",
                                       "edu", "gov", "ch",  "nl",  "eu",  "tv",  "co", "xyz", "page", "im",
                                       "cc",  "us",  "ca",  "it",  "es",  "se",  "at", "be", "pl", "ru", "jp",
                                       "cn",  "in",  "br",  "au",  "fi",  "no",  "dk", "cz", "sh", "so", "one"};
    return domains;
}

// Desktop platforms keep their own services' data under these; never an application's orphan.
const QStringList& platformPrefixes() {
    static const QStringList prefixes{"com.apple.", "group.com.apple.", "apple", ".", "org.freedesktop.",
                                      "org.gnome.", "org.kde.", "org.gtk.", "org.flatpak."};
    return prefixes;
}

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
    static const QSet<QString> names{"applications", "autostart", "dbus-1", "desktop-directories", "flatpak",
                                     "fontconfig", "fonts", "gtk-3.0", "gtk-4.0", "icons", "keyrings", "menus",
                                     "mime", "pulse", "sounds", "systemd", "themes", "thumbnails", "trash",
                                     "user-dirs.dirs", "dconf", "gnome-shell", "recently-used.xbel"};
    return names;
}

}  // namespace

QStringList packageFolderNames(const QString& package) {
    QStringList names{package};
    static const QStringList suffixes{"-desktop", "-stable", "-beta", "-browser", "-bin", "-app", "-client"};
    for (const QString& suffix : suffixes)
        if (package.endsWith(suffix) && package.size() - suffix.size() >= 4) names << package.chopped(suffix.size());
    return names;
}

bool isSharedDesktopFolder(const QString& entryName) { return sharedDesktopFolders().contains(entryName.toLower()); }

QStringList leftoverNames(const QString& appName, const QString& ownProgramName) {
    QStringList names;
    for (const QString& name : {appName, QString(appName).remove(QLatin1Char(' ')), ownProgramName})
        if (name.size() >= 4 && !names.contains(name, Qt::CaseInsensitive)) names << name;
    return names;
}

bool isLeftoverOf(const QString& entryName, const std::optional<QString>& identifier, const QStringList& names) {
    if (isSharedDesktopFolder(entryName)) return false;
    if (identifier && !identifier->isEmpty()) {
        if (entryName.compare(*identifier, Qt::CaseInsensitive) == 0) return true;
        if (entryName.startsWith(*identifier + '.', Qt::CaseInsensitive)) return true;
    }
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return name.size() >= 4 && entryName.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void InstalledClaims::addIdentifier(const QString& identifier) {
    if (!identifier.isEmpty()) identifiers.insert(identifier.toLower());
}

void InstalledClaims::addName(const QString& name) {
    if (name.size() >= 4) names.insert(name.toLower());
}

void InstalledClaims::addPackage(const QString& package) {
    for (const QString& name : packageFolderNames(package.toLower()))
        if (!name.isEmpty()) packages.insert(name);
}

bool InstalledClaims::claims(const QString& lowerName) const {
    for (const QString& identifier : identifiers)
        if (lowerName.contains(identifier)) return true;
    for (const QString& name : names)
        if (lowerName.contains(name)) return true;
    if (packages.isEmpty()) return false;
    if (packages.contains(lowerName)) return true;
    const QStringList parts = lowerName.split('.');
    if (parts.size() > 1 && packages.contains(parts.first())) return true;  // "mpv.conf"
    if (isReverseDomainName(lowerName))
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (packages.contains(parts[i])) return true;
    return false;
}

bool isReverseDomainName(const QString& name) {
    static const platform::WholeTextGrammar shape(QStringLiteral("[A-Za-z0-9-]+(\\.[A-Za-z0-9_-]+){2,}"));
    if (!shape.matches(name)) return false;
    return topLevelDomains().contains(name.section('.', 0, 0).toLower());
}

bool isExcludedFromOrphans(const QString& lowerName) {
    for (const QString& prefix : platformPrefixes())
        if (lowerName.startsWith(prefix)) return true;
    for (const QString& keyword : orphanKeywords())
        if (lowerName.contains(keyword)) return true;
    return false;
}

bool isOrphanCandidate(const QString& entryName, bool inFlatpakSandbox, const InstalledClaims& claims) {
    const QString lower = entryName.toLower();
    if (inFlatpakSandbox) {
        // Every folder here is the id of a Flatpak that ran, so it is attributed for certain (the
        // keywords would otherwise drop every "io.github." id); it is orphaned once that id is gone.
        return !lower.startsWith('.') && isReverseDomainName(entryName) && !claims.flatpakIds.contains(lower) &&
               !claims.identifiers.contains(lower);
    }
    if (isExcludedFromOrphans(lower)) return false;
    return isReverseDomainName(entryName) && !claims.claims(lower);
}
