// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProtectedFamilies.h"

#include <QDir>

#include "core/SafetyRules.h"

namespace SafetyRules {

const QList<ProtectedFamily>& protectedFamilies() {
    static const QList<ProtectedFamily> table{
        {QStringLiteral("Android Studio & SDKs"),
         {QStringLiteral("Android Studio")},
         QStringLiteral("Android Studio"),
         {".android/avd", "Library/Android/sdk/platform-tools", "Library/Application Support/Google/AndroidStudio",
          "Library/Application Support/AndroidStudio"},
         // The SDK where Android Studio installs it, and the IDE's settings and plug-ins (one
         // folder per version: "AndroidStudio2024.1").
         {".android/avd", "Android/Sdk/platform-tools", ".config/Google/AndroidStudio",
          ".local/share/Google/AndroidStudio"}},
        {QStringLiteral("Xcode & DerivedData"),
         {QStringLiteral("Xcode SDKs")},
         QStringLiteral("Xcode"),
         {"Library/Developer/Xcode/UserData", "Library/Developer/CommandLineTools",
          "Library/MobileDevice/Provisioning Profiles"},
         {}},
        {{},
         {QStringLiteral("toolchains")},
         {},
         {".nvm/versions", ".fnm/current", ".volta/tools", ".asdf/shims", ".rbenv/versions", ".pyenv/versions",
          ".cargo/bin", ".cargo/env", ".rustup/settings.toml", ".flutter/bin"},
         // The same folders on Linux; fnm keeps its Node versions in the data home here.
         {".nvm/versions", ".fnm/current", ".local/share/fnm/node-versions", ".volta/tools", ".asdf/shims",
          ".rbenv/versions", ".pyenv/versions", ".cargo/bin", ".cargo/env", ".rustup/settings.toml",
          ".rustup/toolchains", ".flutter/bin"}},
        {QStringLiteral("DaVinci Resolve Backups"),
         {QStringLiteral("DaVinci Resolve")},
         QStringLiteral("DaVinci Resolve"),
         {"Library/Application Support/Blackmagic Design", "Movies/DaVinci Resolve Project Backups"},
         // Resolve on Linux keeps its settings, project library and backups in one data folder.
         {".local/share/DaVinciResolve"}},
        {QStringLiteral("JetBrains IDE Suite"),
         {},
         {},
         {"Library/Application Support/JetBrains", "Library/Application Support/IntelliJ",
          "Library/Application Support/PyCharm", "Library/Application Support/WebStorm",
          "Library/Application Support/CLion", "Library/Application Support/Rider"},
         {".config/JetBrains", ".local/share/JetBrains"}},
        {QStringLiteral("Gradle & Java Runtimes"),
         {},
         {},
         {".gradle/wrapper", ".gradle/daemon", ".gradle/init.d", ".sdkman/candidates", ".jenv/versions",
          "Library/Java/JavaVirtualMachines"},
         // JDKs downloaded by the IDEs land in ~/.jdks.
         {".gradle/wrapper", ".gradle/daemon", ".gradle/init.d", ".sdkman/candidates", ".jenv/versions", ".jdks"}},
        {QStringLiteral("Adobe Creative Cloud"), {}, {}, {"Library/Application Support/Adobe"}, {}},
        {QStringLiteral("Blender & Unreal Engine"),
         {},
         {},
         {"Library/Application Support/Blender", "Library/Application Support/Epic"},
         {".config/blender", ".config/Epic"}},
        {{}, {}, {}, {"Library/Application Support/Unity"}, {".config/unity3d", ".local/share/unity3d", ".config/UnityHub"}},
        {{}, {}, {}, {"Library/Application Support/Final Cut Pro", "Movies/Motion Templates"}, {}},
        {{},
         {},
         {},
         {"Library/Application Support/Code/User", "Library/Application Support/Cursor/User"},
         // Editors' settings, snippets and extension state; their caches sit beside them.
         {".config/Code/User", ".config/VSCodium/User", ".var/app/com.visualstudio.code/config/Code/User",
          ".var/app/com.vscodium.codium/config/VSCodium/User", ".config/Cursor/User", ".config/Windsurf/User",
          ".config/Trae/User"}},
        {{},
         {},
         {},
         {".zshrc", ".bashrc", ".bash_profile", ".profile", ".config/gh", ".config/gcloud", ".aws", ".azure", ".kube",
          ".docker/config.json", ".docker/daemon.json"},
         {".zshrc", ".bashrc", ".bash_profile", ".profile", ".config/gh", ".config/gcloud", ".aws", ".azure", ".kube",
          ".docker/config.json", ".docker/daemon.json"}},
        {QStringLiteral("Git & SSH Keyrings"),
         {QStringLiteral("Git repos"), QStringLiteral("SSH keys")},
         {},
         {".ssh", ".gnupg", ".gitconfig", "Library/Keychains"},
         {".ssh", ".gnupg", ".gitconfig", ".git-credentials", ".config/git/credentials", ".config/git/config",
          ".local/share/keyrings"}},
        {{},
         {},
         {},
         {"Library/Mobile Documents", "Library/Group Containers/group.com.apple.", "Library/IdentityServices",
          "Library/Accounts", "Library/PersonalizationPortrait"},
         {}},
    };
    return table;
}

QList<ProtectedFamily> familiesOnThisSystem() {
    QList<ProtectedFamily> present;
    for (const ProtectedFamily& family : protectedFamilies())
        if (!family.linuxPlaces.isEmpty()) present << family;
    return present;
}

QString listedNames(const QStringList& names) {
    if (names.size() <= 2) return names.join(QStringLiteral(" and "));
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + names.last();
}

QString safeguardSentence() {
    QStringList mentions;
    for (const ProtectedFamily& family : familiesOnThisSystem()) mentions += family.mentions;
    return QStringLiteral("Safeguards ") + listedNames(mentions) + QStringLiteral(".");
}

namespace {

// Whether `home` holds the place, as the guard's rules mean it (see protectedEntryThere).
bool holdsPlace(const QString& home, const QString& relative) {
    return !protectedEntryThere(QDir(home).filePath(relative)).isEmpty();
}

}  // namespace

QString protectedApplicationsIn(const QString& home) {
    QStringList applications;
    for (const ProtectedFamily& family : familiesOnThisSystem()) {
        if (family.application.isEmpty()) continue;
        for (const QString& place : family.linuxPlaces) {
            if (!holdsPlace(home, place)) continue;
            applications << family.application;
            break;
        }
    }
    return listedNames(applications);
}

QString protectedApplicationsListed() {
    QStringList applications;
    for (const ProtectedFamily& family : familiesOnThisSystem())
        if (!family.application.isEmpty()) applications << family.application;
    return listedNames(applications);
}

}  // namespace SafetyRules
