// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyRules.h"


#include "core/PathText.h"
#include "core/ProtectedFamilies.h"
#include "core/holdings/SecretNames.h"
#include "platform/Locations.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"
#include "platform/shred/ChosenPath.h"

namespace SafetyRules {

// Absolute system prefixes, built once on first call as a function-local static and returned by
// reference, so every caller shares the one list. "/Library/Preferences/com.apple." ends in a dot,
// not a slash, so read as a string prefix it covers every entry in that folder whose name begins
// with it.
const QStringList& forbiddenPrefixes() {
    static const QStringList table{
        "/System", "/usr", "/bin", "/sbin", "/etc", "/var/db", "/private/var/db", "/Library/Apple",
        "/Library/Extensions", "/Library/Keychains", "/Library/Preferences/com.apple.", "/Library/SystemConfiguration",
    };
    return table;
}

namespace {

// Places relative to the home folder, written without a leading slash. When matched through
// namesPlace, an entry ending in a dot, such as "Library/Group Containers/group.com.apple.",
// matches every sibling whose name starts with it, e.g. "group.com.apple.notes".
const QStringList& catalogueProtectedUserRelatives() {
    static const QStringList table{
        ".ssh",
        ".gnupg",
        ".zshrc",
        ".bashrc",
        ".bash_profile",
        ".profile",
        ".gitconfig",
        ".config/gh",
        ".config/gcloud",
        ".aws",
        ".azure",
        ".kube",
        ".docker/config.json",
        ".docker/daemon.json",
        ".android/avd",
        "Library/Android/sdk/platform-tools",
        ".gradle/wrapper",
        ".gradle/daemon",
        ".gradle/init.d",
        ".nvm/versions",
        ".fnm/current",
        ".volta/tools",
        ".asdf/shims",
        ".rbenv/versions",
        ".pyenv/versions",
        ".cargo/bin",
        ".cargo/env",
        ".rustup/settings.toml",
        ".sdkman/candidates",
        ".jenv/versions",
        ".flutter/bin",
        "Library/Java/JavaVirtualMachines",
        "Library/Application Support/Google/AndroidStudio",
        "Library/Application Support/AndroidStudio",
        "Library/Application Support/JetBrains",
        "Library/Application Support/IntelliJ",
        "Library/Application Support/PyCharm",
        "Library/Application Support/WebStorm",
        "Library/Application Support/CLion",
        "Library/Application Support/Rider",
        "Library/Application Support/Code/User",
        "Library/Application Support/Cursor/User",
        "Library/Developer/Xcode/UserData",
        "Library/Developer/CommandLineTools",
        "Library/MobileDevice/Provisioning Profiles",
        "Library/Application Support/Blackmagic Design",
        "Library/Application Support/Adobe",
        "Library/Application Support/Final Cut Pro",
        "Library/Application Support/Blender",
        "Library/Application Support/Unity",
        "Library/Application Support/Epic",
        "Movies/DaVinci Resolve Project Backups",
        "Movies/Motion Templates",
        "Library/Keychains",
        "Library/Mobile Documents",
        "Library/Group Containers/group.com.apple.",
        "Library/IdentityServices",
        "Library/Accounts",
        "Library/PersonalizationPortrait",
    };
    return table;
}

}  // namespace

// The Linux part already leaves out anything this catalogue or linuxCredentialUserRelatives names,
// so the join adds no duplicate from that side. Catalogue entries come first, and the first call
// builds both parts.
const QStringList& protectedUserRelatives() {
    static const QStringList table = catalogueProtectedUserRelatives() + linuxProtectedUserRelatives();
    return table;
}

// Each entry here also appears in the catalogue table. The Linux credential places live in
// linuxCredentialUserRelatives and are not merged into this list.
const QStringList& credentialUserRelatives() {
    static const QStringList table{
        ".ssh", ".gnupg", ".zshrc", ".bashrc", ".bash_profile", ".gitconfig",
        ".aws", ".azure", ".kube", "Library/Keychains", "Library/Mobile Documents",
    };
    return table;
}

const QSet<QString>& securityAndSigningExtensions() {
    // The same list judges what a folder holds: one list, one answer.
    return secret_names::guardedExtensions();
}

// Every name is lowercase, even ones usually capitalised such as "androidmanifest.xml" and
// "cmakelists.txt". A QSet lookup is case-sensitive, so a file name matches only once it has been
// lowercased.
const QSet<QString>& projectManifestFilenames() {
    static const QSet<QString> table{
        "build.gradle", "build.gradle.kts", "settings.gradle", "settings.gradle.kts", "gradlew", "gradlew.bat",
        "gradle.properties", "gradle-wrapper.properties", "gradle-wrapper.jar", "androidmanifest.xml",
        "proguard-rules.pro", "consumer-rules.pro", "google-services.json", "package.swift", "package.resolved",
        "podfile", "podfile.lock", "cartfile", "cartfile.resolved", "project.pbxproj", "contents.xcworkspacedata",
        "googleservice-info.plist", "info.plist", "entitlements.plist", "package.json", "package-lock.json",
        "yarn.lock", "pnpm-lock.yaml", "bun.lockb", "tsconfig.json", "jsconfig.json", "vite.config.ts",
        "vite.config.js", "next.config.js", "next.config.mjs", "next.config.ts", "nuxt.config.ts",
        "svelte.config.js", "astro.config.mjs", "webpack.config.js", "tailwind.config.js", "tailwind.config.ts",
        "cargo.toml", "cargo.lock", "go.mod", "go.sum", "go.work", "requirements.txt", "pyproject.toml",
        "poetry.lock", "pipfile", "pipfile.lock", "setup.py", "setup.cfg", "gemfile", "gemfile.lock",
        "composer.json", "composer.lock", "pubspec.yaml", "pubspec.lock", "cmakelists.txt", "makefile",
        "gnumakefile", "meson.build", "pom.xml", "build.xml", "conanfile.txt", "vcpkg.json", "uproject",
        "uplugin", "dockerfile", "docker-compose.yml", "docker-compose.yaml", ".gitignore", ".gitattributes",
        ".gitmodules", ".editorconfig",
    };
    return table;
}

// Extensions are stored lowercase and without the leading dot: "cpp", not ".cpp".
const QSet<QString>& sourceCodeExtensions() {
    static const QSet<QString> table{
        "swift", "kt", "kts", "java", "ts", "tsx", "js", "jsx", "py", "rs", "go", "c", "cpp", "cc",
        "cxx", "h", "hpp", "m", "mm", "dart", "rb", "php", "cs", "scala", "sh", "bash", "zsh", "sql",
        "graphql", "proto", "vue", "svelte", "html", "css", "scss", "sass", "less", "json", "yaml", "yml",
        "toml", "xml", "plist", "storyboard", "xib", "metal", "gradle", "unity", "mat", "prefab", "asset",
        "meta", "csproj", "fsproj", "sln",
    };
    return table;
}

namespace {

// Fragments framed by slashes. A path containing one lies inside that folder at some depth,
// whatever comes before it. The folder's own path lacks the trailing slash and does not contain
// it: "/home/u/.cache/pip/wheels" contains "/.cache/pip/", but "/home/u/.cache/pip" does not.
const QStringList& catalogueSafeToCleanMarkers() {
    static const QStringList table{
        "/Library/Caches/",
        "/Library/Logs/",
        "/.Trash/",
        "/Library/Developer/Xcode/DerivedData/",
        "/Library/Developer/CoreSimulator/Caches/",
        "/Library/Developer/Xcode/DocumentationCache/",
        "/Library/Developer/Xcode/iOS Device Logs/",
        "/.npm/_cacache/",
        "/.pnpm-store/",
        "/.yarn/cache/",
        "/.bun/install/cache/",
        "/.nvm/.cache/",
        "/.turbo/",
        "/.cache/pip/",
        "/.cache/uv/",
        "/.cache/pipenv/",
        "/.pyenv/cache/",
        "/.swiftpm/cache/",
        "/.cocoapods/cache/",
        "/.cargo/registry/cache/",
        "/.rustup/downloads/",
        "/go/pkg/mod/cache/",
        "/.gradle/caches/",
        "/.android/cache/",
        "/.android/build-cache/",
        "/.build/debug/",
        "/.build/release/",
        "/build/intermediates/",
        "/build/outputs/",
        "/target/debug/",
        "/target/release/",
        "/.next/cache/",
        "/.ollama/models/",
        "/.cache/lm-studio/models/",
        "/.lmstudio/models/",
        "/.cache/huggingface/hub/",
        "/.cache/mlx/",
        "/Service Worker/CacheStorage/",
        "/Code Cache/",
        "/GPUCache/",
        "/cache2/",
    };
    return table;
}

}  // namespace

// Some markers nest rather than repeat: every path containing "/.npm/_cacache/" also contains the
// Linux "/.npm/".
const QStringList& safeToCleanMarkers() {
    static const QStringList table = catalogueSafeToCleanMarkers() + linuxSafeToCleanMarkers();
    return table;
}

// These carry no trailing slash, and the first carries no leading one, so as substrings they also
// match the folders themselves. The first eight entries are shared with buildArtifactMarkers; only
// the last two differ.
const QStringList& compilerOutputMarkers() {
    static const QStringList table{
        "Library/Developer/Xcode/DerivedData", "/.build/arm64", "/.build/debug", "/.build/release",
        "/build/intermediates", "/build/outputs", "/target/debug", "/target/release", "/.next/cache",
        "/.turbo/cache",
    };
    return table;
}

const QStringList& buildArtifactMarkers() {
    static const QStringList table{
        "Library/Developer/Xcode/DerivedData", "/.build/arm64", "/.build/debug", "/.build/release",
        "/build/intermediates", "/build/outputs", "/target/debug", "/target/release", ".cocoapods/repos",
        ".cargo/registry",
    };
    return table;
}

// "/run" is a string prefix of the removable root "/run/media", so every path under that root also
// starts with a prefix listed here.
const QStringList& linuxForbiddenPrefixes() {
    static const QStringList table{"/boot", "/dev", "/proc", "/sys", "/run", "/lib", "/lib64", "/var/lib"};
    return table;
}

const QStringList& removableMediaRoots() {
    static const QStringList table{"/media", "/run/media"};
    return table;
}

// True only when the path lies at least two components below a removable root. For
// "/media/user/USB", the part below is "user/USB": it holds a slash and does not begin with one,
// so the answer is true. "/media/USB" leaves "USB", which has no slash, so false. "/run/media//x"
// leaves "/x", which begins with a slash, so false.
bool isOnRemovableMedia(const QString& path) {
    for (const QString& root : removableMediaRoots()) {
        // The appended slash stops a sibling such as "/mediafiles/x" from passing as being under
        // "/media".
        if (!path.startsWith(root + '/')) continue;
        const QString below = path.mid(root.size() + 1);
        if (below.contains('/') && !below.startsWith('/')) return true;
    }
    return false;
}

const QStringList& linuxSafeToCleanMarkers() {
    static const QStringList table{
        // The cache home: a container like Library/Caches, its folder itself never deleted.
        "/.cache/",
        // Gecko's start-up cache inside a profile's cache folder.
        "/startupCache/",
        // Package managers and toolchains whose own cache folder sits outside the cache home.
        "/.npm/",
        "/.local/share/pnpm/store/",
        "/.yarn/berry/cache/",
        "/.conda/pkgs/",
        "/.orbstack/cache/",
        // Xcode's device symbol folders.
        "/Library/Developer/Xcode/iOS DeviceSupport/",
        "/Library/Developer/Xcode/watchOS DeviceSupport/",
        "/Library/Developer/Xcode/tvOS DeviceSupport/",
        // Electron editors' caches: beside their settings folder (User), which stays protected.
        "/Library/Application Support/Code/Cache/",
        "/Library/Application Support/Code/CachedData/",
        "/Library/Application Support/Cursor/Cache/",
        "/Library/Application Support/Cursor/CachedData/",
        "/.config/Code/Cache/",
        "/.config/Code/CachedData/",
        "/.config/VSCodium/Cache/",
        "/.config/VSCodium/CachedData/",
        "/.var/app/com.visualstudio.code/config/Code/Cache/",
        "/.var/app/com.visualstudio.code/config/Code/CachedData/",
        "/.var/app/com.vscodium.codium/config/VSCodium/Cache/",
        "/.var/app/com.vscodium.codium/config/VSCodium/CachedData/",
        "/.config/Cursor/Cache/",
        "/.config/Cursor/CachedData/",
        "/.config/Windsurf/Cache/",
        "/.config/Windsurf/CachedData/",
        "/.config/Trae/Cache/",
        "/.config/Trae/CachedData/",
        // Browsers' cache folders outside Library/Caches.
        "/Data/Library/Caches/",
        "/Library/WebKit/com.apple.Safari/",
        "/Library/WebKit/com.kagi.kagimacOS/",
        "/Arc/User Data/Default/Cache/",
        "/TorBrowser-Data/Browser/Caches/",
        // Local AI model stores: downloaded weights, fetched again on demand.
        "/ComfyUI/models/",
        "/stable-diffusion-webui/models/",
        "/Fooocus/models/",
        "/jan/models/",
        "/.jan/models/",
        "/Jan/data/models/",
        // Coding assistants' logs, telemetry and caches beside their sign-in (which stays).
        "/.config/github-copilot/",
        // Crash reports the system's crash handler (apport) writes; a user may remove their own.
        "/var/crash/",
    };
    return table;
}

// Home-relative credential places. holdsProtectedPlace checks this list whatever table it is
// given. linuxProtectedUserRelatives drops these entries so they are not listed twice.
const QStringList& linuxCredentialUserRelatives() {
    static const QStringList table{
        ".cache/huggingface/token",
        ".cache/huggingface/stored_tokens",
        ".huggingface/token",
        ".local/share/keyrings",
        ".config/github-copilot/hosts.json",
        ".config/github-copilot/apps.json",
        // The JetBrains plug-in's own settings: its MCP servers (whose tokens it passes on) and
        // the instructions the user wrote for it.
        ".config/github-copilot/intellij",
        // Coding assistants' API keys and the MCP server settings that carry them.
        ".codeium/config.json",
        ".codeium/windsurf/mcp_config.json",
        ".cursor/mcp.json",
        // Git's stored passwords and tokens (the "store" helper writes either file) and its
        // settings in the XDG place, the twin of ~/.gitconfig.
        ".git-credentials",
        ".config/git/credentials",
        ".config/git/config",
    };
    return table;
}

const QStringList& linuxProtectedUserRelatives() {
    // The protected families' Linux places the catalogue's own tables do not already name.
    static const QStringList table = [] {
        QStringList places;
        for (const ProtectedFamily& family : protectedFamilies())
            for (const QString& place : family.linuxPlaces)
                if (!catalogueProtectedUserRelatives().contains(place) && !linuxCredentialUserRelatives().contains(place) &&
                    !places.contains(place))
                    places << place;
        return places;
    }();
    return table;
}

namespace {

// A version after a place's name: an optional word of letters (a channel: "Preview", "EAP") and
// then digits and dots, starting with a digit ("2024.1", "Preview2024.2", "4.2").
bool isVersionSuffix(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && ((text[at] >= u'a' && text[at] <= u'z') || (text[at] >= u'A' && text[at] <= u'Z'))) ++at;
    // Leading letters must be ASCII a–z or A–Z, and the first non-letter must be a digit. Empty
    // text, letters alone ("Beta") and text opening with a dot all fail here.
    if (at == text.size() || !text[at].isDigit()) return false;
    // From the first digit to the end, only ASCII digits and dots may follow. "2024.1" passes and
    // "2024-1" fails at the dash. A non-ASCII digit passes isDigit above but fails here.
    for (; at < text.size(); ++at)
        if (!(text[at] >= u'0' && text[at] <= u'9') && text[at] != u'.') return false;
    return true;
}

}  // namespace

// An empty place name never matches. The prefix test honours cs, and the remainder tests below
// decide the variants.
bool namesPlace(QStringView name, QStringView placeName, Qt::CaseSensitivity cs) {
    if (placeName.isEmpty() || !name.startsWith(placeName, cs)) return false;
    // An exact name matches. A place name ending in a dot matches any name that extends it, e.g.
    // "group.com.apple." against "group.com.apple.notes".
    if (name.size() == placeName.size() || placeName.endsWith(u'.')) return true;
    const QStringView rest = name.mid(placeName.size());
    // Otherwise the remainder decides. ".zshrc.bak" matches ".zshrc" because its rest starts with
    // a dot, and ".zshrc~" matches because its rest is "~". "PyCharmCE2024.1" matches "PyCharm"
    // because "CE2024.1" is a version suffix. ".sshd" does not match ".ssh", since its rest "d"
    // fits none of these.
    return rest.startsWith(u'.') || rest == u"~" || isVersionSuffix(rest);
}

// True when path is the place or lies inside it, and the place's last component may carry any
// variant namesPlace accepts. Take place "/home/u/.ssh": nameStart is 8, just past its last slash.
// For "/home/u/.ssh/id" the name ends at the slash at 12 and is ".ssh", a match. For
// "/home/u/.ssh_old/key" the name is ".ssh_old", whose rest "_old" is rejected.
bool isAtOrInPlace(QStringView path, QStringView place) {
    // Most paths fail here: this runs for every path against every place.
    if (!path.startsWith(place)) return false;
    const qsizetype nameStart = place.lastIndexOf(u'/') + 1;
    const qsizetype nameEnd = path.indexOf(u'/', place.size());
    // With no slash after the place, the name runs to the end of the path, so the place itself or
    // a file like "/home/u/.zshrc.bak" is covered.
    const QStringView name = path.mid(nameStart, (nameEnd < 0 ? path.size() : nameEnd) - nameStart);
    // Uses namesPlace's default case sensitivity, whereas protectedEntryThere matches ignoring
    // case.
    return namesPlace(name, place.mid(nameStart));
}

// Returns the path where the protected place actually exists, or an empty string. The exact
// spelling is tried first. Failing that, the parent folder is listed and the first entry
// namesPlace accepts, ignoring case, is returned: ".../Application Support/PyCharm" can find
// "PyCharm2024.1".
QString protectedEntryThere(const QString& place) {
    if (platform::entryExists(PathText::exactBytes(place))) return place;
    const qsizetype slash = place.lastIndexOf(u'/');
    // A place with no slash, or whose only slash is the first character ("/x"), has no parent
    // folder to list, so nothing is found.
    if (slash <= 0) return {};
    const QString folder = place.left(slash);
    // The folder is reached as the place would be: links on the way to it are followed.
    const QString real = platform::resolvedPath(folder);
    // A folder that cannot be resolved or read yields an empty result, the same as finding no
    // match.
    if (real.isEmpty()) return {};
    const auto entries = platform::files::readFolder(PathText::exactBytes(real));
    if (!entries) return {};
    const QString placeName = place.mid(slash + 1);
    for (const platform::files::FolderEntry& entry : *entries) {
        const QString name = PathText::exactText(QByteArray::fromStdString(entry.name));
        // The result joins the folder as given, not its resolved form, so links on the way stay in
        // the returned path. When several entries match, the first one readFolder yields wins.
        if (namesPlace(name, placeName, Qt::CaseInsensitive)) return folder + u'/' + name;
    }
    return {};
}

// True when some protected place lies strictly below path, i.e. path is one of its ancestors. With
// home "/home/u", path "/home/u/.config" holds ".config/gh", because "/home/u/.config/gh" starts
// with "/home/u/.config/". A path equal to a place does not hold that place. The home folder
// itself always holds one, since the credential list checked last is never empty.
bool holdsProtectedPlace(const QString& path, const QString& home, const QStringList& relatives) {
    const QString prefix = path + "/";
    auto below = [&](const QStringList& table) {
        for (const QString& relative : table)
            if ((home + "/" + relative).startsWith(prefix)) return true;
        return false;
    };
    return below(relatives) || below(linuxCredentialUserRelatives());
}

const QStringList& browserCredentialNames() {
    static const QStringList table{
        // Chromium-based browsers
        "Login Data", "Login Data For Account", "Cookies",
        // ... with what else of a profile is the user's own: history, bookmarks, form data and
        // the open tabs (the browser screen cleans caches only)
        "History", "Bookmarks", "Bookmarks.bak", "Web Data", "Current Session", "Current Tabs", "Last Session",
        "Last Tabs", "Sessions",
        // Gecko-based browsers
        "logins.json", "logins-backup.json", "key4.db", "key3.db", "cookies.sqlite", "signons.sqlite",
        "places.sqlite", "formhistory.sqlite", "sessionstore.jsonlz4", "sessionstore-backups", "cert9.db",
    };
    return table;
}

// Finds the first "/.var/app/" in the path and splits what follows; 10 is that fragment's length.
bool isFlatpakCacheEntry(const QString& path) {
    const qsizetype at = path.indexOf(QStringLiteral("/.var/app/"));
    if (at < 0) return false;
    // ".../.var/app/org.x/cache" gives two parts and fails. ".../org.x/cache/" gives an empty
    // third part and fails. ".../org.x/cache/fontconfig" passes, as does any deeper path.
    const QStringList rest = path.mid(at + 10).split('/');
    // <application id>/cache/<entry>[/...]: the sandbox's cache home, its folder itself kept.
    return rest.size() >= 3 && !rest[0].isEmpty() && rest[1] == QStringLiteral("cache") && !rest[2].isEmpty() &&
           rest[0] != ".." && rest[2] != "..";
}

// Accepts a dot-named component longer than one character other than "..", or exactly "Library" or
// "snap". "." and ".." are refused, and the test is case-sensitive.
bool isApplicationDataComponent(QStringView component) {
    return (component.size() > 1 && component[0] == u'.' && component != u"..") || component == u"Library" ||
           component == u"snap";
}

// True for a ".log" file at any depth below home's ".local/state", e.g.
// "/home/u/.local/state/app/x.log". A file named just ".log" is refused by the last test, and the
// suffix check is case-sensitive.
bool isStateLogFile(const QString& path, const QString& home) {
    const QString state = home + "/.local/state/";
    return path.startsWith(state) && path.size() > state.size() && path.endsWith(".log") &&
           !path.endsWith("/.log");
}

// Not cached: each call asks platform::trashDirectoriesOnMount again, so results may differ
// between calls.
QStringList freedesktopTrashMarkers() {
    QStringList markers{"/.local/share/Trash/files/"};
    // The per-user Trash folders a mount may hold, as fragments: "/.Trash/<uid>" and "/.Trash-<uid>".
    for (const QString& folder : platform::trashDirectoriesOnMount("/")) markers << folder + "/files/";
    return markers;
}

// Each of these six fragments also appears in safeToCleanMarkers.
const QStringList& containerMarkers() {
    static const QStringList table{"/Library/Caches/", "/Library/Logs/", "/.Trash/", "/.cache/", "/var/crash/",
                                   "/.config/github-copilot/"};
    return table;
}

// Each store pairs a folder fragment (leading slash, none trailing) with the entries directly
// inside it that are admitted. Plain names must match exactly. A name starting with "*" matches
// entries ending in the rest, ignoring case.
const QList<AppDataModelStore>& appDataModelStores() {
    static const QList<AppDataModelStore> table{
        // GPT4All keeps its downloaded models as files beside the saved chats and local documents.
        {"/nomic.ai/GPT4All", {"*.gguf", "*.bin", "models", "cache"}},
        // DiffusionBee keeps its downloaded checkpoints apart from the images it generated.
        {"/.diffusionbee", {"downloads", "models", "cache"}},
    };
    return table;
}

bool shapeRulesRead(QStringView name) {
    // Every component of every fragment those rules look for, taken from their own tables.
    static const QSet<QString> words = [] {
        // The set is built on the first call and kept, so it reflects the trash folders reported
        // then. Splitting on slashes and dropping empty parts turns "/Library/Caches/" into
        // "Library" and "Caches", and keeps "Code Cache" whole.
        QSet<QString> set{".var", "app", "cache", ".local", "state"};  // the Flatpak and state-log layouts
        const auto addComponents = [&set](const QString& fragment) {
            for (const QString& component : fragment.split('/', Qt::SkipEmptyParts)) set.insert(component);
        };
        for (const QStringList* table : {&safeToCleanMarkers(), &containerMarkers()})
            for (const QString& marker : *table) addComponents(marker);
        for (const QString& marker : freedesktopTrashMarkers()) addComponents(marker);
        for (const AppDataModelStore& store : appDataModelStores()) {
            addComponents(store.folder);
            // Wildcard entries are left out of the set and tested as suffixes below.
            for (const QString& entry : store.admittedEntries)
                if (!entry.startsWith('*')) set.insert(entry);
        }
        return set;
    }();
    if (words.contains(name.toString())) return true;
    for (const AppDataModelStore& store : appDataModelStores())
        for (const QString& entry : store.admittedEntries)
            if (entry.startsWith('*') && name.endsWith(QStringView(entry).mid(1), Qt::CaseInsensitive)) return true;
    // This last test is case-sensitive, so "x.LOG" passes only if the set holds it.
    return name.endsWith(u".log");
}

// Returns nullopt when no store's folder appears in the path. Otherwise the first store whose
// folder appears decides alone.
std::optional<bool> appDataModelStoreAdmits(const QString& path) {
    for (const AppDataModelStore& store : appDataModelStores()) {
        // The first occurrence of the folder plus a slash is used. The text after it, up to the
        // next slash, is the entry judged.
        const qsizetype at = path.indexOf(store.folder + "/");
        if (at < 0) {
            // Refuses the folder itself without a slash after it. A path ending in the folder and
            // a slash reaches the entry test with an empty entry and is refused there.
            if (path.endsWith(store.folder)) return false;  // the application's whole folder
            continue;
        }
        const QString rest = path.mid(at + store.folder.size() + 1);
        const QString entry = rest.section('/', 0, 0);
        for (const QString& pattern : store.admittedEntries) {
            // A wildcard needs the entry to be longer than its suffix. For "*.gguf" the suffix
            // ".gguf" has 5 characters, so "Model.GGUF" (10) passes, ignoring case, but an entry
            // named just ".gguf" does not. Plain patterns compare exactly, case included.
            const bool matches = pattern.startsWith('*') ? entry.size() > pattern.size() - 1 &&
                                                               entry.endsWith(pattern.mid(1), Qt::CaseInsensitive)
                                                         : entry == pattern;
            if (matches) return true;
        }
        // Any other entry under a matched store's folder is refused, and later stores are not
        // consulted.
        return false;
    }
    return std::nullopt;
}

}  // namespace SafetyRules
