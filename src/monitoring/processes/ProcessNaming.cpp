// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/ProcessNaming.h"

#include <array>

namespace process_naming {

namespace {

struct PrefixName {
    const char* prefix;
    const char* name;
};

// The first row whose prefix starts the bundle id wins, so a prefix must not be placed after a
// shorter one that it begins with. The declared count of 24 must equal the number of rows: more
// rows fail to compile, and fewer leave null rows at the end.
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

// The order matters in case-sensitive mode, where each suffix is removed in turn wherever it
// occurs. The longer " Helper (…)" forms come before " Helper", so "Foo Helper (GPU)" becomes
// "Foo". Removing " Helper" first would leave "Foo (GPU)".
constexpr std::array<const char*, 8> kHelperSuffixes = {
    " Helper (Renderer)", " Helper (GPU)", " Helper (Plugin)", " Helper",
    " Web Content",       " Networking",   " Privileged Content", " WebExtensions",
};

// An application known by the whole name of its executable (lower case, a macOS helper suffix
// removed): "dockerd", "zenity" or "unicode-server" merely contain a known word and keep their own
// names.
struct NameRule {
    // These names are compared for equality with an executable name that has already been
    // lower-cased, so a name written here with any capital letter can never match.
    std::initializer_list<const char*> executables;
    const char* cleanName;
    // Returned as the CanonicalName's bundle id. Several rules may give the same id, as the
    // language-server row does.
    const char* bundleId;
};

// Rules are checked in order and the first equal name wins, so a name listed in two rules belongs
// to the earlier one.
const NameRule kNameRules[] = {
    {{"zen", "zen-bin", "zen-browser", "zencp", "plugin-container"}, "Zen Browser", "app.zen-browser.zen"},
    {{"firefox", "firefox-esr", "firefox-bin"}, "Firefox", "org.mozilla.firefox"},
    {{"chrome", "google chrome", "google-chrome", "google-chrome-stable"}, "Google Chrome", "com.google.Chrome"},
    {{"safari", "com.apple.webkit.webcontent"}, "Safari", "com.apple.Safari"},
    {{"cursor"}, "Cursor", "com.todesktop.230313mzl4w4u92"},
    {{"windsurf"}, "Windsurf", "com.exafunction.windsurf"},
    {{"xcode", "sourcekit-lsp", "sourcekitservice", "swift-frontend"}, "Xcode", "com.apple.dt.Xcode"},
    {{"code", "code-insiders"}, "Visual Studio Code", "com.microsoft.VSCode"},
    {{"slack"}, "Slack", "com.tinyspeck.slackmacgap"},
    {{"docker desktop", "docker-desktop", "com.docker.backend"}, "Docker Desktop", "com.docker.docker"},
    {{"discord"}, "Discord", "com.discord"},
    {{"spotify"}, "Spotify", "com.spotify.client"},
    {{"figma", "figma-linux"}, "Figma", "com.figma.Desktop"},
    {{"notion", "notion-app"}, "Notion", "notion.id"},
    {{"rust-analyzer", "language_server", "languageserver"}, "Language Server (IDE)", "com.microsoft.VSCode"},
    {{"windowserver"}, "WindowServer (macOS)", "com.apple.WindowManager"},
    {{"finder"}, "Finder", "com.apple.finder"},
    // Apple's Terminal only: a Linux terminal keeps its own name and a shell is never an
    // application, so shells of different terminals are never grouped as one.
    {{"terminal"}, "Terminal", "com.apple.Terminal"},
    {{"mail"}, "Apple Mail", "com.apple.mail"},
    {{"music"}, "Apple Music", "com.apple.Music"},
    {{"raycast"}, "Raycast", "com.raycast.macos"},
    {{"harborstead"}, "Harborstead", "com.harborstead"},
};

// The two modes differ. Case-sensitive mode removes every occurrence of each suffix anywhere in
// the name, so "A Helper B" becomes "A B". Case-insensitive mode only chops suffixes at the end,
// repeatedly, so "X helper Helper" becomes "X".
QString withoutHelperSuffixes(QString name, Qt::CaseSensitivity sensitivity) {
    for (const char* suffix : kHelperSuffixes) {
        const QLatin1String text(suffix);
        if (sensitivity == Qt::CaseSensitive) {
            name.remove(text, Qt::CaseSensitive);
        } else {
            while (name.endsWith(text, Qt::CaseInsensitive)) name.chop(text.size());
        }
    }
    return name;
}

}  // namespace

// A matching bundle prefix beats the localized name. Whichever name is chosen then loses its
// helper suffixes case-sensitively, so a localized "Foo Helper (GPU)" with no bundle id gives
// "Foo".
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
    // An empty localized name counts as absent.
    if (name.isEmpty()) {
        name = localizedName && !localizedName->isEmpty() ? *localizedName : QStringLiteral("System Process");
    }
    name = withoutHelperSuffixes(name, Qt::CaseSensitive);
    const QString lower = name.toLower();
    // Only these two exact names are rewritten, compared in lower case after the suffixes are
    // gone.
    if (lower == QLatin1String("zen") || lower == QLatin1String("zencp")) return QStringLiteral("Zen Browser");
    return name;
}

// The executable is the last path component with trailing suffixes stripped in any case, then
// lower-cased. For example, "/opt/x/Code Helper (Renderer)" becomes "Code", then "code", which
// equals a listed name.
CanonicalName canonicalizeProcessName(const QString& processName) {
    const QString executable = withoutHelperSuffixes(lastPathComponent(processName), Qt::CaseInsensitive).toLower();
    for (const NameRule& rule : kNameRules) {
        for (const char* name : rule.executables) {
            if (executable == QLatin1String(name)) {
                return {QString::fromLatin1(rule.cleanName), QString::fromLatin1(rule.bundleId)};
            }
        }
    }
    // The fallback starts from the unstripped component, so suffixes stay. "/usr/bin/dockerd"
    // gives "Dockerd" and "my tool Helper" gives "My Tool Helper", both with no bundle id.
    return {capitalizedWords(lastPathComponent(processName)), std::nullopt};
}

// Only space, tab, CR and LF start a new word, so "foo-bar baz" becomes "Foo-bar Baz". The length
// is unchanged because each character is replaced in place.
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

// Trailing slashes are dropped while more than one character is left. "/usr/bin/" gives "bin", "/"
// and "///" give "/", and "" or "name" come back unchanged.
QString lastPathComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    if (slash < 0 || trimmed == QLatin1String("/")) return trimmed;
    return trimmed.mid(slash + 1);
}

}  // namespace process_naming
