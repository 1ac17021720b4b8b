// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/BrowserCleanerService.h"

#include "tools/cleaners/GeckoProfiles.h"

#include <QHash>

#include <QFile>
#include <QSet>
#include <algorithm>

#include "platform/Symbols.h"
#include "platform/files/OutsideFile.h"
#include "toolkit/NestedPaths.h"

BrowserCleanerService::BrowserCleanerService(QString home, catalogue::AdmissionSource admits, catalogue::SizeFunction size,
                                             QString ownCacheFolder)
    : m_home(std::move(home)),
      m_admits(std::move(admits)),
      m_size(std::move(size)),
      m_ownCacheFolder(std::move(ownCacheFolder)) {}

const QStringList& BrowserCleanerService::userCacheFolders() {
    static const QStringList folders{"Library/Caches", ".cache"};
    return folders;
}

const QList<BrowserCleanerService::CatalogueRow>& BrowserCleanerService::catalogue() {
    static const QString chromeProfile = "Library/Application Support/Google/Chrome/Default/";
    static const QString arcProfile = "Library/Application Support/Arc/User Data/Default/";
    static const QString braveProfile = "Library/Application Support/BraveSoftware/Brave-Browser/Default/";
    static const QString edgeProfile = "Library/Application Support/Microsoft Edge/Default/";
    static const QList<CatalogueRow> rows = {
        {"Safari", "Web Cache & History Buffers", "Library/Caches/com.apple.Safari", "safari.fill"_sym, {}},
        {"Safari", "WebKit Data & Favicons", "Library/Containers/com.apple.Safari/Data/Library/Caches", "safari.fill"_sym, {}},
        {"Safari", "Safari WebKit Cache", "Library/WebKit/com.apple.Safari", "safari.fill"_sym, {}},
        {"Safari Technology Preview", "Preview Cache & WebKit Buffers",
         "Library/Caches/com.apple.SafariTechnologyPreview", "safari.fill"_sym, {}},
        {"Safari Technology Preview", "Preview Container Cache",
         "Library/Containers/com.apple.SafariTechnologyPreview/Data/Library/Caches", "safari.fill"_sym, {}},
        {"Google Chrome", "Web Assets & Media Cache", "Library/Caches/Google/Chrome", "globe"_sym, {".cache/google-chrome", ".var/app/com.google.Chrome/cache/google-chrome"}},
        {"Google Chrome", "Service Worker Storage", chromeProfile + "Service Worker/CacheStorage", "network"_sym, {".config/google-chrome/*/Service Worker/CacheStorage", ".var/app/com.google.Chrome/config/google-chrome/*/Service Worker/CacheStorage"}},
        {"Google Chrome", "Shader & GPU Cache", chromeProfile + "GPUCache", "cpu"_sym, {".config/google-chrome/*/GPUCache", ".var/app/com.google.Chrome/config/google-chrome/*/GPUCache"}},
        {"Google Chrome", "Code & V8 Cache", chromeProfile + "Code Cache", "curlybraces"_sym, {".config/google-chrome/*/Code Cache", ".var/app/com.google.Chrome/config/google-chrome/*/Code Cache"}},
        {"Google Chrome Canary", "Canary Web Cache", "Library/Caches/Google/Chrome Canary", "globe"_sym, {".cache/google-chrome-unstable", ".cache/google-chrome-beta"}},
        {"Chromium", "Chromium Cache", "Library/Caches/Chromium", "globe"_sym, {".cache/chromium", ".config/chromium/*/Service Worker/CacheStorage", ".config/chromium/*/GPUCache", ".config/chromium/*/Code Cache", ".var/app/org.chromium.Chromium/cache/chromium", ".var/app/org.chromium.Chromium/config/chromium/*/GPUCache", ".var/app/org.chromium.Chromium/config/chromium/*/Code Cache", "snap/chromium/common/.cache/chromium", "snap/chromium/common/chromium/*/GPUCache", "snap/chromium/common/chromium/*/Code Cache"}},
        {"Firefox", "HTTP Network Cache", "Library/Caches/Firefox", "flame.fill"_sym, {".cache/mozilla/firefox/*/cache2", ".var/app/org.mozilla.firefox/cache/mozilla/firefox/*/cache2", "snap/firefox/common/.cache/mozilla/firefox/*/cache2"}},
        {"Firefox", "Mozilla Profile Cache", "Library/Caches/Mozilla/Firefox", "flame.fill"_sym, {".cache/mozilla/firefox/*/startupCache", ".var/app/org.mozilla.firefox/cache/mozilla/firefox/*/startupCache", "snap/firefox/common/.cache/mozilla/firefox/*/startupCache"}},
        {"Firefox Developer Edition", "Dev Edition Cache", "Library/Caches/Firefox Developer Edition", "flame.fill"_sym, {}},
        {"Firefox Nightly", "Nightly Web Cache", "Library/Caches/Firefox Nightly", "flame.fill"_sym, {}},
        {"Zen Browser", "HTTP Network Cache", "Library/Caches/zen", "sparkles"_sym, {".cache/zen/*/cache2"}},
        {"Zen Browser", "Zen Profile Cache", "Library/Caches/org.mozilla.zen", "sparkles"_sym, {".cache/zen/*/startupCache"}},
        {"Zen Browser", "Zen Application Caches", "Library/Application Support/zen/Profiles", "sparkles"_sym, {}},
        {"Arc Browser", "Tab & Web Resource Cache", "Library/Caches/company.thebrowser.Arc", "circle.hexagongrid.fill"_sym, {}},
        {"Arc Browser", "User Data Cache", arcProfile + "Cache", "circle.hexagongrid.fill"_sym, {}},
        {"Arc Browser", "Arc Service Worker Cache", arcProfile + "Service Worker/CacheStorage", "network"_sym, {}},
        {"Arc Browser", "Arc GPU Cache", arcProfile + "GPUCache", "cpu"_sym, {}},
        {"Brave Browser", "Web Asset & Tracker Shield Cache", "Library/Caches/BraveSoftware/Brave-Browser", "shield.fill"_sym, {".cache/BraveSoftware/Brave-Browser", ".var/app/com.brave.Browser/cache/BraveSoftware/Brave-Browser"}},
        {"Brave Browser", "Service Worker Storage", braveProfile + "Service Worker/CacheStorage", "network"_sym, {".config/BraveSoftware/Brave-Browser/*/Service Worker/CacheStorage"}},
        {"Brave Browser", "GPU & Shader Cache", braveProfile + "GPUCache", "cpu"_sym, {".config/BraveSoftware/Brave-Browser/*/GPUCache"}},
        {"Brave Browser", "Code Cache", braveProfile + "Code Cache", "curlybraces"_sym, {".config/BraveSoftware/Brave-Browser/*/Code Cache"}},
        {"Microsoft Edge", "Browser Cache & Buffers", "Library/Caches/Microsoft Edge", "globe"_sym, {".cache/microsoft-edge", ".var/app/com.microsoft.Edge/cache/microsoft-edge"}},
        {"Microsoft Edge", "Service Worker Cache", edgeProfile + "Service Worker/CacheStorage", "network"_sym, {".config/microsoft-edge/*/Service Worker/CacheStorage"}},
        {"Microsoft Edge", "GPU Cache", edgeProfile + "GPUCache", "cpu"_sym, {".config/microsoft-edge/*/GPUCache"}},
        {"Opera", "Web Cache", "Library/Caches/com.operasoftware.Opera", "globe"_sym, {".cache/opera", ".config/opera/GPUCache", ".config/opera/Code Cache"}},
        {"Opera GX", "GX Gaming Browser Cache", "Library/Caches/com.operasoftware.OperaGX", "gamecontroller.fill"_sym, {}},
        {"Opera One", "Opera One Cache", "Library/Caches/com.operasoftware.OperaNext", "globe"_sym, {".cache/opera-developer", ".cache/opera-beta"}},
        {"Vivaldi", "Browser Asset Cache", "Library/Caches/Vivaldi", "globe"_sym, {".cache/vivaldi", ".config/vivaldi/*/GPUCache", ".config/vivaldi/*/Code Cache"}},
        {"Vivaldi", "Service Worker Cache", "Library/Application Support/Vivaldi/Default/Service Worker/CacheStorage", "network"_sym, {".config/vivaldi/*/Service Worker/CacheStorage"}},
        {"Orion Browser", "Web Cache & Assets", "Library/Caches/com.kagi.kagimacOS", "eye.fill"_sym, {}},
        {"Orion Browser", "WebKit Local Cache", "Library/WebKit/com.kagi.kagimacOS", "eye.fill"_sym, {}},
        {"Tor Browser", "Tor Temporary Cache", "Library/Caches/TorBrowser", "lock.shield.fill"_sym, {}},
        {"Tor Browser", "Tor Browser Data Cache", "Library/Application Support/TorBrowser-Data/Browser/Caches", "lock.shield.fill"_sym, {}},
        {"LibreWolf", "LibreWolf Network Cache", "Library/Caches/LibreWolf", "shield.lefthalf.filled"_sym, {".cache/librewolf/*/cache2"}},
        {"Floorp", "Floorp Profile Cache", "Library/Caches/Floorp", "globe"_sym, {".cache/floorp/*/cache2"}},
        {"Waterfox", "Waterfox Web Cache", "Library/Caches/Waterfox", "drop.fill"_sym, {".cache/waterfox/*/cache2"}},
        {"DuckDuckGo", "DuckDuckGo Cache", "Library/Caches/com.duckduckgo.macos.browser", "shield.fill"_sym, {}},
        {"DuckDuckGo", "DuckDuckGo Container Cache",
         "Library/Containers/com.duckduckgo.macos.browser/Data/Library/Caches", "shield.fill"_sym, {}},
        {"SigmaOS", "SigmaOS Tab Cache", "Library/Caches/com.sigmaos.sigmaos.macos", "circle.grid.2x2.fill"_sym, {}},
        {"Mullvad Browser", "Mullvad Web Cache", "Library/Caches/net.mullvad.mullvadbrowser", "lock.fill"_sym, {}},
        {"Dia", "Dia Browser Cache", "Library/Caches/com.diabrowser.app", "globe"_sym, {}},
        {"Sidekick", "Sidekick Productivity Cache", "Library/Caches/Sidekick", "globe"_sym, {}},
    };
    return rows;
}

const QList<BrowserCleanerService::ProfileRoot>& BrowserCleanerService::geckoProfileRoots() {
    static const QList<ProfileRoot> roots = {
        {"Zen Browser", "Library/Application Support/zen/Profiles", "sparkles"_sym, ".zen", ".cache/zen"},
        {"Firefox", "Library/Application Support/Firefox/Profiles", "flame.fill"_sym, ".mozilla/firefox",
         ".cache/mozilla/firefox"},
        // The same browser installed as a Flatpak and as a snap keeps its profiles in its own home.
        {"Firefox", "Library/Application Support/Firefox/Profiles", "flame.fill"_sym,
         ".var/app/org.mozilla.firefox/.mozilla/firefox", ".var/app/org.mozilla.firefox/cache/mozilla/firefox"},
        {"Firefox", "Library/Application Support/Firefox/Profiles", "flame.fill"_sym, "snap/firefox/common/.mozilla/firefox",
         "snap/firefox/common/.cache/mozilla/firefox"},
        {"LibreWolf", "Library/Application Support/librewolf/Profiles", "shield.lefthalf.filled"_sym, ".librewolf",
         ".cache/librewolf"},
        {"Waterfox", "Library/Application Support/Waterfox/Profiles", "drop.fill"_sym, ".waterfox", ".cache/waterfox"},
        {"Floorp", "Library/Application Support/Floorp/Profiles", "globe"_sym, ".floorp", ".cache/floorp"},
    };
    return roots;
}

bool BrowserCleanerService::looksLikeBrowserCache(const QString& entryName) {
    const QString lower = entryName.toLower();
    for (const char* word : {"browser", "navigator", "webkit", "chromium"})
        if (lower.contains(QLatin1String(word))) return true;
    return false;
}

QString BrowserCleanerService::browserNameForCacheEntry(const QString& entryName) {
    QString name = entryName;
    name.remove("com.").remove("company.").remove("org.");
    // Capitalised the way the desktop capitalises titles: the first letter of every word upper
    // case, the rest lower case.
    QString result;
    result.reserve(name.size());
    bool startOfWord = true;
    for (QChar c : name) {
        if (c.isLetterOrNumber()) {
            result += startOfWord ? c.toUpper() : c.toLower();
            startOfWord = false;
        } else {
            result += c;
            startOfWord = c.isSpace() || c.isPunct() || c.isSymbol();
        }
    }
    return result;
}

QList<BrowserCleanerService::GeckoProfile> BrowserCleanerService::geckoProfiles(const QString& profilesIni) {
    return cleaners::geckoProfiles(profilesIni);
}

QList<QPair<QString, QString>> BrowserCleanerService::linuxGeckoCacheFolders(const ProfileRoot& root,
                                                                              const platform::BaseFolders& baseFolders) const {
    QList<QPair<QString, QString>> folders;
    if (root.linuxProfilesFolder.isEmpty()) return folders;
    const QString profilesFolder = catalogue::join(baseFolders, root.linuxProfilesFolder);
    const auto ini = platform::files::readOutsideFile(profilesFolder + "/profiles.ini", platform::files::OutsideKind::keyFile);
    if (!ini) return folders;
    for (const GeckoProfile& profile : geckoProfiles(QString::fromUtf8(*ini))) {
        if (profile.path.contains("..")) continue;  // a profile is named, never reached by climbing
        const QString name = profile.name.isEmpty() ? profile.path.section('/', -1) : profile.name;
        if (profile.isRelative) {
            // The disk cache of a profile lives under the cache home; older setups keep it inside.
            folders << qMakePair(catalogue::join(baseFolders, root.linuxCacheFolder) + "/" + profile.path + "/cache2", name);
            folders << qMakePair(profilesFolder + "/" + profile.path + "/cache2", name);
        } else if (profile.path.startsWith(m_home + "/")) {
            folders << qMakePair(profile.path + "/cache2", name);
        }
    }
    return folders;
}

QList<BrowserItem> BrowserCleanerService::scanBrowserCaches(QStringList* keptWhole, QStringList* refusedNotes) const {
    QList<BrowserItem> items;
    catalogue::KeptWholePlaces keptPlaces;
    // A folder that holds a credential is never offered: its clean would take the credential with
    // it. It is left out and named with why (its -1 is below every minimum, so no row is made).
    const auto measure = [&](const QString& path, int maxEntries) -> qint64 {
        const SizeScanner::RemovalMeasure found = m_size(path, maxEntries);
        if (!found.holds) return found.bytes;
        keptPlaces.add(path, *found.holds);
        return -1;
    };
    QSet<QString> seen;
    const catalogue::Admission admission = m_admits.beginRun();
    catalogue::RefusedPlaces refused;
    const auto admits = [&](const QString& path) { return refused.admits(admission, path); };
    const platform::BaseFolders baseFolders = catalogue::baseFoldersFrom(m_baseFolders, m_home);

    // The caches of the profiles a Gecko browser's profiles.ini names come first, so that their
    // rows carry the profile's own name.
    QHash<QString, QString> profileNames;  // a profile's cache folder -> the profile's name
    for (const ProfileRoot& root : geckoProfileRoots()) {
        for (const auto& [path, profile] : linuxGeckoCacheFolders(root, baseFolders)) {
            profileNames.insert(path.chopped(int(qstrlen("/cache2"))), profile);
            if (!catalogue::existsAt(path) || seen.contains(path)) continue;
            seen.insert(path);
            if (!admits(path)) continue;
            const qint64 size = measure(path, catalogueMaxEntries);
            if (size <= catalogueMinimumBytes) continue;
            items << BrowserItem(root.browserName, "Profile Cache2 (" + profile + ")", path, size, true, root.icon);
        }
    }

    for (const CatalogueRow& row : catalogue()) {
        for (const QString& path : catalogue::existingLocations(baseFolders, row.places())) {
            if (seen.contains(path)) continue;
            seen.insert(path);
            if (!admits(path)) continue;
            const qint64 size = measure(path, catalogueMaxEntries);
            if (size <= catalogueMinimumBytes) continue;
            QString category = row.category;
            // A Gecko profile's start-up cache says whose it is, as its cache2 row does.
            if (path.endsWith(QLatin1String("/startupCache"))) {
                const QString profileFolder = path.chopped(int(qstrlen("/startupCache")));
                category += " (" + profileNames.value(profileFolder, profileFolder.section('/', -1)) + ")";
            }
            items << BrowserItem(row.browserName, category, path, size, true, row.icon);
        }
    }

    for (const ProfileRoot& root : geckoProfileRoots()) {
        const QString profiles = catalogue::join(baseFolders, root.relativePath);
        if (!catalogue::existsAt(profiles)) continue;
        bool listed = false;
        const QStringList names = catalogue::listNames(profiles, /*includeHidden=*/true, &listed);
        if (!listed) {
            // A folder that is there but could not be listed is said, never taken for an empty one.
            keptPlaces.addUnlisted(profiles);
            continue;
        }
        for (const QString& profile : names) {
            const QString path = profiles + "/" + profile + "/cache2";
            if (!catalogue::existsAt(path)) continue;
            if (seen.contains(path)) continue;
            seen.insert(path);
            if (!admits(path)) continue;
            const qint64 size = measure(path, catalogueMaxEntries);
            if (size <= catalogueMinimumBytes) continue;
            items << BrowserItem(root.browserName, "Profile Cache2 (" + profile + ")", path, size, true, root.icon);
        }
    }

    // The user-caches folders: Library/Caches on macOS and its Linux counterpart, the cache home.
    for (const QString& relative : userCacheFolders()) {
        const QString caches = catalogue::join(baseFolders, relative);
        bool listed = false;
        const QStringList entries = catalogue::listNames(caches, /*includeHidden=*/true, &listed);
        if (!listed) {
            keptPlaces.addUnlisted(caches);
            continue;
        }
        for (const QString& name : entries) {
            const QString path = caches + "/" + name;
            if (seen.contains(path)) continue;
            if (!looksLikeBrowserCache(name)) continue;
            seen.insert(path);
            if (path == m_ownCacheFolder) continue;
            if (!admits(path)) continue;
            const qint64 size = measure(path, cachesFolderMaxEntries);
            if (size <= cachesFolderMinimumBytes) continue;
            items << BrowserItem(browserNameForCacheEntry(name), "Browser Cache", path, size, true, "globe"_sym);
        }
    }

    // A listed place inside another listed place is folded into it: rows never overlap.
    QStringList paths;
    for (const BrowserItem& item : items) paths << item.path;
    QList<BrowserItem> outer;
    for (int index : NestedPaths::outermost(paths)) outer << items[index];
    std::stable_sort(outer.begin(), outer.end(),
                     [](const BrowserItem& a, const BrowserItem& b) { return a.size > b.size; });
    if (keptWhole) *keptWhole = keptPlaces.notes(m_home);
    if (refusedNotes) *refusedNotes = refused.notes(m_home);
    return outer;
}

catalogue::ScanOutput<BrowserItem> BrowserCleanerService::scan() const {
    catalogue::ScanOutput<BrowserItem> output;
    output.items = scanBrowserCaches(&output.keptWhole, &output.refused);
    return output;
}
