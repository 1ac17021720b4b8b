#include "tools/cleaners/BrowserFamily.h"

#include <QStringList>

namespace BrowserFamilies {

const QList<BrowserFamily>& allCases() {
    static const QList<BrowserFamily> cases = {BrowserFamily::all, BrowserFamily::chromium, BrowserFamily::gecko,
                                               BrowserFamily::webKit};
    return cases;
}

QString rawValue(BrowserFamily family) {
    switch (family) {
    case BrowserFamily::all: return "All Browsers";
    case BrowserFamily::chromium: return "Chromium (Arc, Chrome, Brave)";
    case BrowserFamily::gecko: return "Gecko (Firefox, Zen)";
    case BrowserFamily::webKit: return "WebKit (Safari, Orion)";
    }
    return {};
}

std::optional<BrowserFamily> fromRawValue(const QString& raw) {
    for (BrowserFamily f : allCases())
        if (rawValue(f) == raw) return f;
    return std::nullopt;
}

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

}  // namespace BrowserFamilies
