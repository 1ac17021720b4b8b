#include "monitoring/processes/ProcessNaming.h"

#include <array>

namespace process_naming {

namespace {

struct PrefixName {
    const char* prefix;
    const char* name;
};

constexpr std::array<PrefixName, 24> kBundlePrefixes = {{
    {"app.zen-browser", "Zen Browser"},
    {"org.mozilla.firefox", "Firefox"},
    {"com.google.Chrome", "Google Chrome"},
    {"com.apple.Safari", "Safari"},
    {"com.apple.dt.Xcode", "Xcode"},
    {"com.microsoft.VSCode", "Visual Studio Code"},
    {"com.todesktop.230313mzl4w4u92", "Cursor"},
    {"com.exafunction.windsurf", "Windsurf"},
    {"com.tinyspeck.slackmacgap", "Slack"},
    {"com.spotify.client", "Spotify"},
    {"com.brave.Browser", "Brave Browser"},
    {"company.thebrowser.Browser", "Arc Browser"},
    {"com.apple.finder", "Finder"},
    {"com.apple.ActivityMonitor", "Activity Monitor"},
    {"com.apple.Terminal", "Terminal"},
    {"com.apple.mail", "Apple Mail"},
    {"com.apple.Notes", "Notes"},
    {"com.apple.Music", "Apple Music"},
    {"com.harborstead", "Harborstead"},
    {"com.discord", "Discord"},
    {"com.figma.Desktop", "Figma"},
    {"com.docker.docker", "Docker Desktop"},
    {"notion.id", "Notion"},
    {"com.raycast.macos", "Raycast"},
}};

constexpr std::array<const char*, 8> kHelperSuffixes = {
    " Helper (Renderer)", " Helper (GPU)", " Helper (Plugin)", " Helper",
    " Web Content",       " Networking",   " Privileged Content", " WebExtensions",
};

struct NameRule {
    std::initializer_list<const char*> contains;
    const char* cleanName;
    const char* bundleId;
    // Apple's own programs are known by their whole executable name: on Linux "claws-mail" or
    // "gnome-music" merely contain the word and must keep their own names.
    bool wholeName = false;
};

}  // namespace

QString cleanAppName(const std::optional<QString>& bundleId, const std::optional<QString>& localizedName) {
    QString name;
    if (bundleId) {
        for (const PrefixName& row : kBundlePrefixes) {
            if (bundleId->startsWith(QLatin1String(row.prefix), Qt::CaseSensitive)) {
                name = QString::fromLatin1(row.name);
                break;
            }
        }
    }
    if (name.isEmpty()) {
        name = localizedName && !localizedName->isEmpty() ? *localizedName : QStringLiteral("System Process");
    }
    for (const char* suffix : kHelperSuffixes) name.remove(QLatin1String(suffix), Qt::CaseSensitive);
    const QString lower = name.toLower();
    if (lower == QLatin1String("zencp") || lower.startsWith(QLatin1String("zen"))) return QStringLiteral("Zen Browser");
    return name;
}

CanonicalName canonicalizeProcessName(const QString& processName) {
    static const NameRule rules[] = {
        {{"zencp", "zen-browser", "zen"}, "Zen Browser", "app.zen-browser.zen"},
        {{}, nullptr, nullptr},  // plugin-container without safari: handled below
        {{"firefox"}, "Firefox", "org.mozilla.firefox"},
        {{"chrome", "google chrome"}, "Google Chrome", "com.google.Chrome"},
        {{"safari", "webcontent"}, "Safari", "com.apple.Safari"},
        {{"cursor"}, "Cursor", "com.todesktop.230313mzl4w4u92"},
        {{"windsurf"}, "Windsurf", "com.exafunction.windsurf"},
        {{"xcode"}, "Xcode", "com.apple.dt.Xcode"},
        {{"code", "electron"}, "Visual Studio Code", "com.microsoft.VSCode"},
        {{"sourcekit", "swift-frontend"}, "Xcode", "com.apple.dt.Xcode"},
        {{"slack"}, "Slack", "com.tinyspeck.slackmacgap"},
        {{"docker", "com.docker"}, "Docker Desktop", "com.docker.docker"},
        {{"discord"}, "Discord", "com.discord"},
        {{"spotify"}, "Spotify", "com.spotify.client"},
        {{"figma"}, "Figma", "com.figma.Desktop"},
        {{"notion"}, "Notion", "notion.id"},
        {{"language_server", "languageserver", "rust-analyzer"}, "Language Server (IDE)", "com.microsoft.VSCode"},
        {{"windowserver"}, "WindowServer (macOS)", "com.apple.WindowManager", true},
        {{"finder"}, "Finder", "com.apple.finder", true},
        // Apple's Terminal only: a Linux terminal keeps its own name and a shell is never an
        // application, so shells of different terminals are never grouped as one.
        {{"terminal"}, "Terminal", "com.apple.Terminal", true},
        {{"mail"}, "Apple Mail", "com.apple.mail", true},
        {{"music"}, "Apple Music", "com.apple.Music", true},
        {{"raycast"}, "Raycast", "com.raycast.macos"},
        {{"harborstead"}, "Harborstead", "com.harborstead"},
    };
    const QString lower = processName.toLower();
    const QString lowerExecutable = lastPathComponent(lower);
    for (const NameRule& rule : rules) {
        bool hit = false;
        if (rule.cleanName == nullptr) {
            hit = lower.contains(QLatin1String("plugin-container")) && !lower.contains(QLatin1String("safari"));
            if (hit) return {QStringLiteral("Zen Browser"), QStringLiteral("app.zen-browser.zen")};
            continue;
        }
        for (const char* text : rule.contains) {
            const QLatin1String word(text);
            if (rule.wholeName ? lowerExecutable == word : lower.contains(word)) { hit = true; break; }
        }
        if (hit) return {QString::fromLatin1(rule.cleanName), QString::fromLatin1(rule.bundleId)};
    }
    return {capitalizedWords(lastPathComponent(processName)), std::nullopt};
}

QString capitalizedWords(const QString& text) {
    QString result = text;
    bool startOfWord = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            startOfWord = true;
            continue;
        }
        result[i] = startOfWord ? c.toUpper() : c.toLower();
        startOfWord = false;
    }
    return result;
}

QString lastPathComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    if (slash < 0 || trimmed == QLatin1String("/")) return trimmed;
    return trimmed.mid(slash + 1);
}

}  // namespace process_naming
