// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>

#include "FixtureHome.h"
#include "support/HostileFiles.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "tools/cleaners/BrowserFamily.h"
#include "tools/cleaners/CleanerScreenRules.h"

#include <algorithm>

namespace {

using cleanertest::FixtureHome;

// Strips the home prefix and the separator after it, so with home "/tmp/h" (6 characters) the item
// "/tmp/h/.cache/x" becomes ".cache/x"; this assumes every listed path lies under the fixture
// home.
QStringList paths(const QList<BrowserItem>& items, const FixtureHome& fx) {
    QStringList out;
    for (const auto& i : items) out << i.path.mid(fx.home().size() + 1);
    return out;
}

// Pins the catalogue at 47 rows and 7 Gecko profile roots, so adding or removing a row fails here
// first.
TEST(BrowserCleanerService, CatalogueShape) {
    EXPECT_EQ(BrowserCleanerService::catalogue().size(), 47);
    EXPECT_EQ(BrowserCleanerService::geckoProfileRoots().size(), 7);
}

TEST(BrowserCleanerService, EmptyHomeGivesAnEmptyList) {
    FixtureHome fx;
    BrowserCleanerService service(fx.home(), fx.admission(), fx.sizes());
    EXPECT_TRUE(service.scanBrowserCaches().isEmpty());
}

// The cases straddle each pass's limit: a catalogue place such as Chromium is listed at 51,201
// bytes and left out at 51,200, a browser-like entry of the caches folder needs more than 102,400,
// and a profile's cache2 needs more than 51,200.
TEST(BrowserCleanerService, ThresholdsPerPass) {
    FixtureHome fx;
    fx.folder("Library/Caches/Firefox", 51'200);
    fx.folder("Library/Caches/Chromium", 51'201);
    fx.folder("Library/Caches/SomeBrowserHelper", 102'400);
    fx.folder("Library/Caches/OtherBrowserHelper", 102'401);
    fx.folder("Library/Application Support/Firefox/Profiles/ab12.default/cache2", 51'201);
    fx.folder("Library/Application Support/Firefox/Profiles/cd34.small/cache2", 51'200);
    BrowserCleanerService service(fx.home(), fx.admission(), fx.sizes());
    const auto items = service.scanBrowserCaches();
    // Listed largest first: 102,401 comes before the two 51,201-byte items, which keep the order
    // the passes found them in.
    EXPECT_EQ(paths(items, fx), (QStringList{"Library/Caches/OtherBrowserHelper", "Library/Caches/Chromium",
                                             "Library/Application Support/Firefox/Profiles/ab12.default/cache2"}));
    ASSERT_EQ(items.size(), 3);
    // An entry with no catalogue row is named from its own text: "OtherBrowserHelper" keeps its
    // first capital and lowers the rest, and it gets the generic category and the globe icon.
    EXPECT_EQ(items[0].browserName, "Otherbrowserhelper");
    EXPECT_EQ(items[0].category, "Browser Cache");
    EXPECT_EQ(items[0].iconSystemName, "globe");
    EXPECT_EQ(items[2].browserName, "Firefox");
    // A profile's cache2 is labelled with the profile folder's name in brackets.
    EXPECT_EQ(items[2].category, "Profile Cache2 (ab12.default)");
    EXPECT_EQ(items[2].iconSystemName, "flame.fill");
    for (const auto& i : items) EXPECT_TRUE(i.isSelected);
}

// Two things are checked here: an entry matched both by a catalogue row and by the browser-like
// name test appears once, and a path the admission rule refuses stays out whichever pass meets it.
// "com.example.Unrelated" is also left out despite its 9 MB, because its name does not look like a
// browser's.
TEST(BrowserCleanerService, CacheFolderEntriesSeenOnceAndRefusalsStick) {
    FixtureHome fx;
    fx.folder("Library/Caches/com.duckduckgo.macos.browser", 900'000);
    fx.folder("Library/Caches/com.operasoftware.Opera", 900'000);
    fx.refuse("Library/Caches/com.operasoftware.Opera");
    fx.folder("Library/Caches/com.apple.WebKit.Networking", 800'000);
    fx.folder("Library/Caches/com.example.Unrelated", 9'000'000);
    fx.folder("Library/Caches/org.chromium.Chromium.browser", 700'000);
    fx.refuse("Library/Caches/org.chromium.Chromium.browser");
    BrowserCleanerService service(fx.home(), fx.admission(), fx.sizes());
    const auto items = service.scanBrowserCaches();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].browserName, "DuckDuckGo");
    EXPECT_EQ(items[0].category, "DuckDuckGo Cache");
    // With no catalogue row, "com.apple.WebKit.Networking" loses its leading segment and each
    // remaining segment is capitalised, giving "Apple.Webkit.Networking".
    EXPECT_EQ(items[1].browserName, "Apple.Webkit.Networking");
    EXPECT_EQ(items[1].category, "Browser Cache");
}

TEST(BrowserCleanerService, BrowserNamesOfCacheEntries) {
    // The leading segment is dropped whatever it says ("com", "company", "org"); a name without
    // dots only has its case changed.
    const QList<std::pair<QString, QString>> cases = {
        {"com.brave.Browser", "Brave.Browser"},
        {"company.thebrowser.Browser", "Thebrowser.Browser"},
        {"org.mozilla.navigator", "Mozilla.Navigator"},
        {"ChromiumHelper", "Chromiumhelper"},
    };
    for (const auto& [entry, expected] : cases) {
        EXPECT_TRUE(BrowserCleanerService::looksLikeBrowserCache(entry)) << entry.toStdString();
        EXPECT_EQ(BrowserCleanerService::browserNameForCacheEntry(entry), expected);
    }
    // "com.apple.Safari" does not pass the browser-like name test, so it is never listed by this
    // route.
    EXPECT_FALSE(BrowserCleanerService::looksLikeBrowserCache("com.apple.Safari"));
}

}  // namespace

namespace {

// Only [ProfileN] sections that have a Path count. Install and General sections are ignored even
// though they carry Path or Default keys, and so is a profile with no Path. CRLF line endings are
// accepted, a missing Name reads as empty, and IsRelative=0 reads as false.
TEST(BrowserCleanerService, GeckoProfilesIniNamesEachProfileOnce) {
    const auto profiles = BrowserCleanerService::geckoProfiles(
        "[Install1]\nDefault=zz.default\n\n[Profile0]\nName=a\nIsRelative=1\nPath=ab12.default\n\n"
        "[Profile1]\r\nIsRelative=0\r\nPath=/elsewhere/cd34\r\n\n[Profile2]\nName=no path\n[General]\nPath=bogus\n");
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_EQ(profiles[0].path, "ab12.default");
    EXPECT_EQ(profiles[0].name, "a");
    EXPECT_TRUE(profiles[0].isRelative);
    EXPECT_EQ(profiles[1].name, "");
    EXPECT_EQ(profiles[1].path, "/elsewhere/cd34");
    EXPECT_FALSE(profiles[1].isRelative);
}

// On Linux the cache home and a profile's GPUCache are catalogue places, but a profile's plain
// Cache folder is not.
TEST(BrowserCleanerService, LinuxPlacesProfilesAndTheCacheHomeAreScanned) {
    FixtureHome fx;
    fx.folder(".cache/google-chrome", 60'000);
    fx.folder(".config/google-chrome/Profile 2/GPUCache", 60'000);
    fx.folder(".config/google-chrome/Profile 2/Cache", 60'000);  // not a catalogue place
    // A profile keeping its disk cache inside itself, named only by profiles.ini.
    fx.file(".mozilla/firefox/profiles.ini", 1);
    QFile ini(fx.path(".mozilla/firefox/profiles.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The second profile's relative path leads out of the Firefox folder; ".ssh/cache2" is absent
    // from the expected list, so such a path is not followed.
    ini.write("[Profile0]\nIsRelative=1\nPath=Profiles/ab12.default\n[Profile1]\nIsRelative=1\nPath=../../.ssh\n");
    ini.close();
    fx.folder(".mozilla/firefox/Profiles/ab12.default/cache2", 60'000);
    fx.folder(".ssh/cache2", 60'000);
    fx.folder(".cache/falkon-webkit", 200'000);    // browser-like entry of the cache home
    fx.folder(".cache/Harborstead-browser", 200'000);  // the application's own cache
    // The fourth argument names the application's own cache, which is left out even though its
    // name looks like a browser's.
    BrowserCleanerService service(fx.home(), fx.admission(), fx.sizes(), fx.path(".cache/Harborstead-browser"));
    const auto items = service.scanBrowserCaches();
    // Equal sizes keep the order found: the profiles profiles.ini names come first.
    EXPECT_EQ(paths(items, fx), (QStringList{".cache/falkon-webkit", ".mozilla/firefox/Profiles/ab12.default/cache2",
                                             ".cache/google-chrome", ".config/google-chrome/Profile 2/GPUCache"}));
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1].category, "Profile Cache2 (ab12.default)");
    EXPECT_EQ(items[3].category, "Shader & GPU Cache");
}

}  // namespace

namespace {

// profiles.ini is read where Firefox keeps it; what lies there may be no list at all: a FIFO
// (whose open would wait for a writer for good), a socket, a link to /dev/zero or ten megabytes
// on one line. The scan ends and lists the caches it finds by their places.
TEST(BrowserCleanerService, AProfilesListThatIsNoRegularFileOrTooLongIsPassedOver) {
    // Each case makes profiles.ini a non-regular file or an oversized one, and the scan must still
    // list the Chrome cache found by its place.
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;
    };
    const Case cases[] = {
        {"a FIFO", testenv::makeFifo},
        {"a socket", testenv::makeSocket},
        {"a link to /dev/zero", testenv::makeLinkToZero},
        {"ten megabytes on one line",
         [](const QString& path) { return testenv::writeBytes(path, "[Profile0]\nPath=" + testenv::longLine()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh fixture home, so nothing left over from one case changes the
        // next.
        FixtureHome fx;
        fx.folder(".cache/google-chrome", 60'000);
        fx.folder(".mozilla/firefox/Profiles", 0);
        const QString ini = fx.path(".mozilla/firefox/profiles.ini");
        ASSERT_TRUE(c.make(ini));
        BrowserCleanerService service(fx.home(), fx.admission(), fx.sizes(), fx.path(".cache/Harborstead-browser"));
        QList<BrowserItem> items;
        // The check passes only if the scan returns without blocking on the given path, which
        // matters for the FIFO case.
        ASSERT_TRUE(testenv::endsWithoutWaitingOn({ini}, [&] { items = service.scanBrowserCaches(); }));
        EXPECT_EQ(paths(items, fx), QStringList{".cache/google-chrome"});
    }
}

}  // namespace

// The family chips and their browser names come from the catalogue's place tables: a family, or a
// browser named in a chip, appears only where a row lists a Linux place for it.
TEST(BrowserFamilies, ChipsNameOnlyBrowsersWithAPlaceOnThisSystem) {
    // The present list is drawn from the rows' Linux places, so browsers that have only non-Linux
    // places, such as Safari, are absent.
    const QStringList present = BrowserFamilies::browsersWithPlaces();
    EXPECT_TRUE(present.contains("Google Chrome"));
    EXPECT_TRUE(present.contains("Firefox"));
    EXPECT_FALSE(present.contains("Safari"));
    EXPECT_FALSE(present.contains("Arc Browser"));
    const QList<BrowserFamily> drawn = BrowserFamilies::drawnFamilies();
    for (BrowserFamily family : BrowserFamilies::allCases()) {
        SCOPED_TRACE(BrowserFamilies::rawValue(family).toStdString());
        // The "all" family is always drawn; any other family is drawn only when at least one
        // present browser belongs to it.
        const bool hasPlace = family == BrowserFamily::all ||
                              std::any_of(present.begin(), present.end(),
                                          [&](const QString& b) { return BrowserFamilies::contains(family, b); });
        EXPECT_EQ(drawn.contains(family), hasPlace);
    }
    // WebKit is not drawn, since no browser with a Linux place belongs to it.
    EXPECT_FALSE(drawn.contains(BrowserFamily::webKit));
    EXPECT_EQ(BrowserFamilies::title(BrowserFamily::chromium), "Chromium (Chrome, Brave)");
    EXPECT_EQ(BrowserFamilies::title(BrowserFamily::gecko), "Gecko (Firefox, Zen)");
    EXPECT_EQ(BrowserFamilies::title(BrowserFamily::all), "All Browsers");
}

TEST(BrowserFamilies, TheHeaderNamesOnlyBrowsersWithAPlaceOnThisSystem) {
    const QString header = CleanerScreenRules::browserSubtitle(std::nullopt);
    // The header lists the present browsers in catalogue order, starting with Chrome, Chromium and
    // Firefox.
    EXPECT_TRUE(header.startsWith("Google Chrome, Chromium, Firefox")) << header.toStdString();
    for (const char* absent : {"Safari", "Arc", "Chrome Canary", "Orion"}) EXPECT_FALSE(header.contains(absent)) << absent;
}
