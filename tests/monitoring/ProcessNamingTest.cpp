// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "monitoring/processes/ProcessNaming.h"

namespace {

using process_naming::canonicalizeProcessName;
using process_naming::cleanAppName;

// Each case gives an optional bundle id and an optional localized name, and the display name
// cleanAppName must return for them. The cases show that helper suffixes such as "Helper (GPU)",
// even when repeated, and trailing words like "Web Content Networking" are cut back to the
// application's own name. A bundle-id prefix can pick the name, as a Chrome Canary bundle gives
// "Google Chrome".
TEST(ProcessNaming, DisplayNamesOfRunningApplications) {
    struct Case {
        // Both inputs are optional so a case can leave either one absent. std::nullopt stands for
        // a source that supplied nothing.
        std::optional<QString> bundleId, localizedName;
        QString expected;
    };
    const Case cases[] = {
        {"com.google.Chrome.canary", "Chrome Canary", "Google Chrome"},  // prefix match
        {"com.google.chrome", "chrome", "chrome"},                       // case-sensitive
        {"org.mozilla.firefox", std::nullopt, "Firefox"},
        {"com.harborstead.app", "x", "Harborstead"},
        {std::nullopt, std::nullopt, "System Process"},
        {"org.gnome.TextEditor", QString(), "System Process"},
        {"x.y", "Slack Helper (GPU)", "Slack"},
        {"x.y", "Foo Helper (Renderer) Helper", "Foo"},
        {"x.y", "Safari Web Content Networking", "Safari"},
        {std::nullopt, "Zen", "Zen Browser"},
        {std::nullopt, "zencp", "Zen Browser"},
        {std::nullopt, "Zenith Editor", "Zenith Editor"},  // a name that merely begins with zen
        {std::nullopt, "Text Editor", "Text Editor"},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing case's inputs, with "-" for an absent one, because a
        // Case has no label of its own.
        EXPECT_EQ(cleanAppName(c.bundleId, c.localizedName), c.expected)
            << c.bundleId.value_or("-").toStdString() << " / " << c.localizedName.value_or("-").toStdString();
    }
}

// A process string, whether a bare name or a full path, must map to both a clean display name and
// an optional bundle id. A nullopt bundle means no known application claimed it, and the name is
// only recapitalized: "/usr/libexec/my daemon" becomes "My Daemon", and "pipeWIRE-pulse" becomes
// "Pipewire-pulse" because only a blank starts a new capital.
TEST(ProcessNaming, CanonicalNamesOfProcesses) {
    struct Case {
        // name is the expected cleanName and bundle the expected bundleId for the process string.
        QString process, name;
        std::optional<QString> bundle;
    };
    const Case cases[] = {
        {"Google Chrome Helper (Renderer)", "Google Chrome", "com.google.Chrome"},
        {"chrome", "Google Chrome", "com.google.Chrome"},
        {"Xcode", "Xcode", "com.apple.dt.Xcode"},
        {"Code Helper (Renderer)", "Visual Studio Code", "com.microsoft.VSCode"},
        {"code", "Visual Studio Code", "com.microsoft.VSCode"},
        {"/usr/share/code/code", "Visual Studio Code", "com.microsoft.VSCode"},
        // Never by a fragment of the name: these are other programs that merely contain a word.
        {"/usr/bin/electron", "Electron", std::nullopt},
        {"unicode-server", "Unicode-server", std::nullopt},
        {"dockerd", "Dockerd", std::nullopt},
        {"zenity", "Zenity", std::nullopt},
        {"chromedriver", "Chromedriver", std::nullopt},
        {"com.docker.backend", "Docker Desktop", "com.docker.docker"},
        // A shell is not an application, and Linux terminals keep their own names.
        {"zsh", "Zsh", std::nullopt},
        {"bash", "Bash", std::nullopt},
        {"gnome-terminal-server", "Gnome-terminal-server", std::nullopt},
        {"xfce4-terminal", "Xfce4-terminal", std::nullopt},
        {"Terminal", "Terminal", "com.apple.Terminal"},
        {"plugin-container", "Zen Browser", "app.zen-browser.zen"},
        {"firefox-esr", "Firefox", "org.mozilla.firefox"},
        {"rust-analyzer", "Language Server (IDE)", "com.microsoft.VSCode"},
        {"sourcekit-lsp", "Xcode", "com.apple.dt.Xcode"},
        {"WindowServer", "WindowServer (macOS)", "com.apple.WindowManager"},
        // Apple's programs only by their whole name: Linux programs that contain the word keep theirs.
        {"Mail", "Apple Mail", "com.apple.mail"},
        {"/System/Applications/Music.app/Contents/MacOS/Music", "Apple Music", "com.apple.Music"},
        {"claws-mail", "Claws-mail", std::nullopt},
        {"/usr/bin/gnome-music", "Gnome-music", std::nullopt},
        {"catfinder", "Catfinder", std::nullopt},
        {"harborstead", "Harborstead", "com.harborstead"},
        {"launchd", "Launchd", std::nullopt},
        {"/usr/libexec/my daemon", "My Daemon", std::nullopt},
        {"pipeWIRE-pulse", "Pipewire-pulse", std::nullopt},  // only blanks split words
        {"docker-code", "Docker-code", std::nullopt},
    };
    // Paths are matched by their last component, so "/usr/share/code/code" maps like "code", while
    // "/usr/bin/gnome-music" keeps its own name.
    for (const Case& c : cases) {
        // Both fields come from one call, so a name and bundle id that disagree fail within the
        // same case.
        const auto canonical = canonicalizeProcessName(c.process);
        EXPECT_EQ(canonical.cleanName, c.name) << c.process.toStdString();
        EXPECT_EQ(canonical.bundleId, c.bundle) << c.process.toStdString();
    }
}

}  // namespace
