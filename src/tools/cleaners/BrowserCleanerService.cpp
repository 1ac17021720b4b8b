#include "tools/cleaners/BrowserCleanerService.h"

#include <QSet>
#include <algorithm>

#include "platform/Symbols.h"

BrowserCleanerService::BrowserCleanerService(QString home, catalogue::Admission admits, catalogue::SizeFunction size)
    : m_home(std::move(home)), m_admits(std::move(admits)), m_size(std::move(size)) {}

const QList<BrowserCleanerService::CatalogueRow>& BrowserCleanerService::catalogue() {
    static const QString chromeProfile = "Library/Application Support/Google/Chrome/Default/";
    static const QString arcProfile = "Library/Application Support/Arc/User Data/Default/";
    static const QString braveProfile = "Library/Application Support/BraveSoftware/Brave-Browser/Default/";
    static const QString edgeProfile = "Library/Application Support/Microsoft Edge/Default/";
    static const QList<CatalogueRow> rows = {
        {"Safari", "Web Cache & History Buffers", "Library/Caches/com.apple.Safari", "safari.fill"_sym},
        {"Safari", "WebKit Data & Favicons", "Library/Containers/com.apple.Safari/Data/Library/Caches",
         "safari.fill"_sym},
        {"Safari", "Safari WebKit Cache", "Library/WebKit/com.apple.Safari", "safari.fill"_sym},
        {"Safari Technology Preview", "Preview Cache & WebKit Buffers",
         "Library/Caches/com.apple.SafariTechnologyPreview", "safari.fill"_sym},
        {"Safari Technology Preview", "Preview Container Cache",
         "Library/Containers/com.apple.SafariTechnologyPreview/Data/Library/Caches", "safari.fill"_sym},
        {"Google Chrome", "Web Assets & Media Cache", "Library/Caches/Google/Chrome", "globe"_sym},
        {"Google Chrome", "Service Worker Storage", chromeProfile + "Service Worker/CacheStorage", "network"_sym},
        {"Google Chrome", "Shader & GPU Cache", chromeProfile + "GPUCache", "cpu"_sym},
        {"Google Chrome", "Code & V8 Cache", chromeProfile + "Code Cache", "curlybraces"_sym},
        {"Google Chrome Canary", "Canary Web Cache", "Library/Caches/Google/Chrome Canary", "globe"_sym},
        {"Chromium", "Chromium Cache", "Library/Caches/Chromium", "globe"_sym},
        {"Firefox", "HTTP Network Cache", "Library/Caches/Firefox", "flame.fill"_sym},
        {"Firefox", "Mozilla Profile Cache", "Library/Caches/Mozilla/Firefox", "flame.fill"_sym},
        {"Firefox Developer Edition", "Dev Edition Cache", "Library/Caches/Firefox Developer Edition",
         "flame.fill"_sym},
        {"Firefox Nightly", "Nightly Web Cache", "Library/Caches/Firefox Nightly", "flame.fill"_sym},
        {"Zen Browser", "HTTP Network Cache", "Library/Caches/zen", "sparkles"_sym},
        {"Zen Browser", "Zen Profile Cache", "Library/Caches/org.mozilla.zen", "sparkles"_sym},
        {"Zen Browser", "Zen Application Caches", "Library/Application Support/zen/Profiles", "sparkles"_sym},
        {"Arc Browser", "Tab & Web Resource Cache", "Library/Caches/company.thebrowser.Arc",
         "circle.hexagongrid.fill"_sym},
        {"Arc Browser", "User Data Cache", arcProfile + "Cache", "circle.hexagongrid.fill"_sym},
        {"Arc Browser", "Arc Service Worker Cache", arcProfile + "Service Worker/CacheStorage", "network"_sym},
        {"Arc Browser", "Arc GPU Cache", arcProfile + "GPUCache", "cpu"_sym},
        {"Brave Browser", "Web Asset & Tracker Shield Cache", "Library/Caches/BraveSoftware/Brave-Browser",
         "shield.fill"_sym},
        {"Brave Browser", "Service Worker Storage", braveProfile + "Service Worker/CacheStorage", "network"_sym},
        {"Brave Browser", "GPU & Shader Cache", braveProfile + "GPUCache", "cpu"_sym},
        {"Brave Browser", "Code Cache", braveProfile + "Code Cache", "curlybraces"_sym},
        {"Microsoft Edge", "Browser Cache & Buffers", "Library/Caches/Microsoft Edge", "globe"_sym},
        {"Microsoft Edge", "Service Worker Cache", edgeProfile + "Service Worker/CacheStorage", "network"_sym},
        {"Microsoft Edge", "GPU Cache", edgeProfile + "GPUCache", "cpu"_sym},
        {"Opera", "Web Cache", "Library/Caches/com.operasoftware.Opera", "globe"_sym},
        {"Opera GX", "GX Gaming Browser Cache", "Library/Caches/com.operasoftware.OperaGX",
         "gamecontroller.fill"_sym},
        {"Opera One", "Opera One Cache", "Library/Caches/com.operasoftware.OperaNext", "globe"_sym},
        {"Vivaldi", "Browser Asset Cache", "Library/Caches/Vivaldi", "globe"_sym},
        {"Vivaldi", "Service Worker Cache", "Library/Application Support/Vivaldi/Default/Service Worker/CacheStorage",
         "network"_sym},
        {"Orion Browser", "Web Cache & Assets", "Library/Caches/com.kagi.kagimacOS", "eye.fill"_sym},
        {"Orion Browser", "WebKit Local Cache", "Library/WebKit/com.kagi.kagimacOS", "eye.fill"_sym},
        {"Tor Browser", "Tor Temporary Cache", "Library/Caches/TorBrowser", "lock.shield.fill"_sym},
        {"Tor Browser", "Tor Browser Data Cache", "Library/Application Support/TorBrowser-Data/Browser/Caches",
         "lock.shield.fill"_sym},
        {"LibreWolf", "LibreWolf Network Cache", "Library/Caches/LibreWolf", "shield.lefthalf.filled"_sym},
        {"Floorp", "Floorp Profile Cache", "Library/Caches/Floorp", "globe"_sym},
        {"Waterfox", "Waterfox Web Cache", "Library/Caches/Waterfox", "drop.fill"_sym},
        {"DuckDuckGo", "DuckDuckGo Cache", "Library/Caches/com.duckduckgo.macos.browser", "shield.fill"_sym},
        {"DuckDuckGo", "DuckDuckGo Container Cache",
         "Library/Containers/com.duckduckgo.macos.browser/Data/Library/Caches", "shield.fill"_sym},
        {"SigmaOS", "SigmaOS Tab Cache", "Library/Caches/com.sigmaos.sigmaos.macos", "circle.grid.2x2.fill"_sym},
        {"Mullvad Browser", "Mullvad Web Cache", "Library/Caches/net.mullvad.mullvadbrowser", "lock.fill"_sym},
        {"Dia", "Dia Browser Cache", "Library/Caches/com.diabrowser.app", "globe"_sym},
        {"Sidekick", "Sidekick Productivity Cache", "Library/Caches/Sidekick", "globe"_sym},
    };
    return rows;
}

const QList<BrowserCleanerService::ProfileRoot>& BrowserCleanerService::geckoProfileRoots() {
    static const QList<ProfileRoot> roots = {
        {"Zen Browser", "Library/Application Support/zen/Profiles", "sparkles"_sym},
        {"Firefox", "Library/Application Support/Firefox/Profiles", "flame.fill"_sym},
        {"LibreWolf", "Library/Application Support/librewolf/Profiles", "shield.lefthalf.filled"_sym},
        {"Waterfox", "Library/Application Support/Waterfox/Profiles", "drop.fill"_sym},
        {"Floorp", "Library/Application Support/Floorp/Profiles", "globe"_sym},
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

QList<BrowserItem> BrowserCleanerService::scanBrowserCaches() const {
    QList<BrowserItem> items;
    QSet<QString> seen;

    for (const CatalogueRow& row : catalogue()) {
        const QString path = catalogue::join(m_home, row.relativePath);
        if (!catalogue::existsAt(path)) continue;
        if (seen.contains(path)) continue;
        seen.insert(path);
        if (!m_admits(path)) continue;
        const qint64 size = m_size(path, catalogueMaxEntries);
        if (size <= catalogueMinimumBytes) continue;
        items << BrowserItem(row.browserName, row.category, path, size, true, row.icon);
    }

    for (const ProfileRoot& root : geckoProfileRoots()) {
        const QString profiles = catalogue::join(m_home, root.relativePath);
        if (!catalogue::existsAt(profiles)) continue;
        bool listed = false;
        const QStringList names = catalogue::listNames(profiles, /*includeHidden=*/true, &listed);
        if (!listed) continue;
        for (const QString& profile : names) {
            const QString path = profiles + "/" + profile + "/cache2";
            if (!catalogue::existsAt(path)) continue;
            if (seen.contains(path)) continue;
            seen.insert(path);
            if (!m_admits(path)) continue;
            const qint64 size = m_size(path, catalogueMaxEntries);
            if (size <= catalogueMinimumBytes) continue;
            items << BrowserItem(root.browserName, "Profile Cache2 (" + profile + ")", path, size, true, root.icon);
        }
    }

    const QString caches = catalogue::join(m_home, "Library/Caches");
    bool listed = false;
    const QStringList entries = catalogue::listNames(caches, /*includeHidden=*/true, &listed);
    if (listed) {
        for (const QString& name : entries) {
            const QString path = caches + "/" + name;
            if (seen.contains(path)) continue;
            if (!looksLikeBrowserCache(name)) continue;
            seen.insert(path);
            if (!m_admits(path)) continue;
            const qint64 size = m_size(path, cachesFolderMaxEntries);
            if (size <= cachesFolderMinimumBytes) continue;
            items << BrowserItem(browserNameForCacheEntry(name), "Browser Cache", path, size, true, "globe"_sym);
        }
    }

    std::stable_sort(items.begin(), items.end(),
                     [](const BrowserItem& a, const BrowserItem& b) { return a.size > b.size; });
    return items;
}
