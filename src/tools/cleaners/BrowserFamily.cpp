// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/BrowserFamily.h"

#include <QStringList>
#include <algorithm>

#include "tools/cleaners/BrowserCleanerService.h"

namespace BrowserFamilies {

// The order here is the order fromRawValue searches and drawnFamilies draws, so all comes first on
// screen; the list is built once, on the first call.
const QList<BrowserFamily>& allCases() {
    static const QList<BrowserFamily> cases = {BrowserFamily::all, BrowserFamily::chromium, BrowserFamily::gecko,
                                               BrowserFamily::webKit};
    return cases;
}

// Every enumerator has its own case; the empty string after the switch is reached only by a value
// outside the four.
QString rawValue(BrowserFamily family) {
    switch (family) {
    case BrowserFamily::all: return "All Browsers";
    case BrowserFamily::chromium: return "Chromium (Arc, Chrome, Brave)";
    case BrowserFamily::gecko: return "Gecko (Firefox, Zen)";
    case BrowserFamily::webKit: return "WebKit (Safari, Orion)";
    }
    return {};
}

// Compares the whole label exactly, so a string that differs in case or spacing gives nullopt
// rather than a nearby family.
std::optional<BrowserFamily> fromRawValue(const QString& raw) {
    for (BrowserFamily f : allCases())
        if (rawValue(f) == raw) return f;
    return std::nullopt;
}

// The three lists are built once, on first use; a name in none of them matches only all.
bool contains(BrowserFamily family, const QString& browserName) {
    static const QStringList chromium = {"Google Chrome", "Google Chrome Canary", "Chromium", "Arc Browser",
                                         "Brave Browser", "Microsoft Edge", "Opera", "Opera GX", "Opera One",
                                         "Vivaldi", "Sidekick", "Dia"};
    static const QStringList gecko = {"Firefox", "Firefox Developer Edition", "Firefox Nightly", "Zen Browser",
                                      "LibreWolf", "Waterfox", "Floorp", "Tor Browser"};
    static const QStringList webKit = {"Safari", "Safari Technology Preview", "Orion Browser", "DuckDuckGo",
                                       "SigmaOS"};
    switch (family) {
    case BrowserFamily::all: return true;
    case BrowserFamily::chromium: return chromium.contains(browserName);
    case BrowserFamily::gecko: return gecko.contains(browserName);
    case BrowserFamily::webKit: return webKit.contains(browserName);
    }
    return false;
}

// Catalogue rows come first, then profile roots; a name met again is skipped, so a browser listed
// in both keeps its catalogue position.
QStringList browsersWithPlaces() {
    QStringList names;
    for (const BrowserCleanerService::CatalogueRow& row : BrowserCleanerService::catalogue())
        if (!row.linuxPaths.isEmpty() && !names.contains(row.browserName)) names << row.browserName;
    for (const BrowserCleanerService::ProfileRoot& root : BrowserCleanerService::geckoProfileRoots())
        if (!root.linuxProfilesFolder.isEmpty() && !names.contains(root.browserName)) names << root.browserName;
    return names;
}

QList<BrowserFamily> drawnFamilies() {
    const QStringList present = browsersWithPlaces();
    QList<BrowserFamily> drawn;
    for (BrowserFamily family : allCases()) {
        // all is drawn even when no browser has a place, so the list is never empty.
        const bool any = family == BrowserFamily::all ||
                         std::any_of(present.begin(), present.end(), [&](const QString& b) { return contains(family, b); });
        if (any) drawn << family;
    }
    return drawn;
}

QString title(BrowserFamily family) {
    if (family == BrowserFamily::all) return rawValue(family);
    // The family's name is its label up to the first space.
    const QString name = rawValue(family).section(QLatin1Char(' '), 0, 0);
    // A browser by its own word: "Google Chrome" is Chrome, "Brave Browser" Brave; a browser whose
    // word one already named holds (Chrome Canary after Chrome), or the family's own, is left out.
    QStringList shown;
    // For example, with family name N and present browsers "X Browser", "X Beta" and "Y", the
    // words are X, X and Y; the second X is skipped as already shown, giving "N (X, Y)".
    for (const QString& browser : browsersWithPlaces()) {
        if (!contains(family, browser)) continue;
        QStringList words = browser.split(QLatin1Char(' '));
        words.removeAll(QStringLiteral("Google"));
        words.removeAll(QStringLiteral("Microsoft"));
        words.removeAll(QStringLiteral("Browser"));
        // value(0) gives an empty string when every word was removed, and such a browser is
        // skipped.
        const QString word = words.value(0);
        if (word.isEmpty() || word == name || shown.contains(word)) continue;
        shown << word;
        if (shown.size() == 2) break;
    }
    // With no browser left to show, the result is the bare name, without empty brackets.
    return shown.isEmpty() ? name : name + " (" + shown.join(QStringLiteral(", ")) + ")";
}

}  // namespace BrowserFamilies
